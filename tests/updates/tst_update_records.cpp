// The version check's records as tables (parsing, order, verdicts, offer
// keys) and the update routes: the route table, the allow-list and what each
// route runs.

#include <QTest>

#include "support/api_test_support.h"
#include "updates/app_version_check.h"
#include "updates/fake_desktop_updates.h"
#include "updates/platform_updater.h"

using namespace tavro;

// JSON written as is.
#define UPD_JSON(...) #__VA_ARGS__

namespace {

// The texts come from UPD_JSON, which has to be variadic: commas inside a JSON object would
// otherwise split it into several macro arguments.
Json updParse(const char* text) { return Json::parse(text); }

}  // namespace

// Each slot ending in _data fills the table for the slot of the same name, which then runs once
// per row and reads its cells with QFETCH; column names and types must match on both sides. Enums
// travel as int and missing values as a marker text, turned back inside the test. No service is
// involved: replies are parsed from text, and the updater works on a fake desktop or a lambda.
class TestUpdateRecords : public QObject {
  Q_OBJECT

 private slots:
  void parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("build");  // "-" for none
    QTest::addColumn<QString>("parsed");  // "" for nothing
    QTest::newRow("empty") << "" << "-" << "";
    QTest::newRow("letters") << "abc" << "-" << "";
    QTest::newRow("spaces around pieces") << "1 . 2" << "-" << "1.2+0";
    // The leading V and the label "-beta.3" are dropped, while the build after the plus sign is
    // kept.
    QTest::newRow("label and build") << "V2.0.1-beta.3+7" << "-" << "2.0.1+7";
    QTest::newRow("given build") << "1.4.0" << "12" << "1.4.0+12";
    // A given build that cannot be used gives way to the one in the text, here 5. In the next row
    // the text has none either, so the build becomes 0.
    QTest::newRow("negative build falls back") << "1.4.0+5" << "-3" << "1.4.0+5";
    QTest::newRow("unreadable build falls back") << "1.4.0" << "x" << "1.4.0+0";
    // Parsing ends at "x" and does not skip it: the 3 behind it is lost, and the result is 1, not
    // 1.3.
    QTest::newRow("stops at a piece without digits") << "1.x.3" << "-" << "1+0";
    QTest::newRow("leading digits of a piece") << "1.12rc" << "-" << "1.12+0";
  }
  void parses() {
    QFETCH(QString, text);
    QFETCH(QString, build);
    QFETCH(QString, parsed);
    const auto version = AppVersion::tryParse(text, build == u"-" ? std::nullopt : std::optional<QString>(build));
    // The empty text can stand for "nothing parsed" because a parsed version is never printed
    // empty: even without a build it ends in "+0".
    QCOMPARE(version ? version->toString() : QString(), parsed);
  }

  void orders_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    // Pieces compare as numbers. As text, "1.10" would sort before "1.9", and in the last row
    // "+10" before "+9".
    QTest::newRow("1.10 after 1.9") << "1.10" << "1.9" << 1;
    QTest::newRow("trailing zero") << "1.4" << "1.4.0" << 0;
    QTest::newRow("build decides") << "1.4.0+9" << "1.4.0+10" << -1;
  }
  void orders() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const auto x = AppVersion::tryParse(a);
    const auto y = AppVersion::tryParse(b);
    // The exact values -1, 0 and 1 are expected, not just the sign. Both texts of a row must
    // parse, since neither optional is checked before use.
    QCOMPARE(x->compareTo(*y), order);
    // Equal versions must hash alike to work as keys in a QHash. As 1.4 equals 1.4.0, the hash may
    // not depend on trailing zeros.
    if (order == 0) QCOMPARE(qHash(*x), qHash(*y));
  }

  void verdicts_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("status");
    // Without a "status" the verdict is derived from the versions: 1.4.0+10 lies below 1.4.0 with
    // build 11, so the build alone makes the update required.
    QTest::newRow("below the minimum") << UPD_JSON({"current":"1.4.0+10","minimum":{"version":"1.4.0","build":11}})
                                       << "update_required";
    // A build may come as a number or as text: "10" equals the 10 in the current version, so
    // nothing newer is found.
    QTest::newRow("current is the latest")
        << UPD_JSON({"current":"1.4.0+10","minimum":{"version":"1.3"},"latest":{"version":"1.4.0","build":"10"}}) << "ok";
    // The version pieces decide before the build: 1.4.1 is newer than 1.4.0+10 although it names
    // no build.
    QTest::newRow("newer latest")
        << UPD_JSON({"current":"1.4.0+10","minimum":{"version":"1.3"},"latest":{"version":"1.4.1"}}) << "update_available";
    // A known status wins over the versions, even with 9.0 on offer against 1.0. An unknown one,
    // as in the last row, counts as absent and the versions decide.
    QTest::newRow("ok stays ok") << UPD_JSON({"status":"ok","current":"1.0","latest":{"version":"9.0"}}) << "ok";
    QTest::newRow("latest as a text") << UPD_JSON({"current":"1.0","latest":"9.0"}) << "ok";
    // A reply of the wrong shape ends as "ok", so it neither blocks the user nor offers anything.
    QTest::newRow("not an object") << UPD_JSON([1,2]) << "ok";
    QTest::newRow("unknown status derives") << UPD_JSON({"status":"up_to_date","current":"1.0","latest":{"version":"2"}})
                                            << "update_available";
  }
  void verdicts() {
    QFETCH(QString, reply);
    QFETCH(QString, status);
    const AppVersionCheck check = AppVersionCheck::fromJson(updParse(reply.toUtf8().constData()), QStringLiteral("1.0"));
    QCOMPARE(updateStatusKey(check.status), status);
    // Finds the row whose "latest" is a text and not an object. The search is literal, so such a
    // row must be written without a space after the colon.
    if (reply.contains(u"\"latest\":\"")) QVERIFY(!check.latest);
  }

  void offerKeys_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("key");  // "-" for none
    QTest::newRow("latest with build") << UPD_JSON({"latest":{"version":"1.5.0","build":12}}) << "1.5.0+12";
    // The build is not appended twice: the key stays 1.5.0+12 and does not become 1.5.0+12+12.
    QTest::newRow("build already in version") << UPD_JSON({"latest":{"version":"1.5.0+12","build":"12"}}) << "1.5.0+12";
    // No build is made up here, unlike in AppVersion::toString(), which would print 1.5.0+0.
    QTest::newRow("update without build") << UPD_JSON({"update":{"version":"1.5.0"}}) << "1.5.0";
    QTest::newRow("update with build") << UPD_JSON({"update":{"version":"1.5.0","build":"3"}}) << "1.5.0+3";
    QTest::newRow("nothing") << UPD_JSON({}) << "-";
  }
  void offerKeys() {
    QFETCH(QString, reply);
    QFETCH(QString, key);
    const AppVersionCheck check = AppVersionCheck::fromJson(updParse(reply.toUtf8().constData()), QStringLiteral("1.0"));
    QCOMPARE(check.offerKey().value_or(QStringLiteral("-")), key);
  }

  // The update takes the latest release's version and notes; an unknown
  // method is none; a present size that is not a number reads as 0.
  void updateDescription() {
    // Both objects carry a version and notes, so the test shows which one wins: 2.0 and the
    // trimmed "New" from "latest", not 1.9 and "old" from "update".
    const AppVersionCheck check = AppVersionCheck::fromJson(
        updParse(UPD_JSON({"status":"update_required","latest":{"version":"2.0","notes":"  New  "},
                    "update":{"method":"teleport","version":"1.9","notes":"old","size":"big","url":"https://x.example/p"}})),
        QStringLiteral("1.0"));
    QVERIFY(check.update);
    QCOMPARE(check.update->version, QStringLiteral("2.0"));
    QCOMPARE(check.update->notes, QStringLiteral("New"));
    // An unknown method does not discard the update; its other fields stay usable.
    QVERIFY(!check.update->method);
    QCOMPARE(check.update->size, std::optional<qint64>(0));
    // The "update" object has no such field, so the flag follows from the status of the whole
    // reply.
    QVERIFY(check.update->required);
    QCOMPARE(check.update->uri()->host(), QStringLiteral("x.example"));
  }

  void routes_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("distribution");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<QString>("method");  // "" for none
    QTest::addColumn<int>("route");
    const auto r = [](UpdateRoute route) { return int(route); };
    QTest::newRow("direct winsparkle") << "windows" << "direct" << true << "winsparkle" << r(UpdateRoute::desktop);
    // The same method as in the row above, but without desktop support it falls back to the
    // download. With no method at all, the next row sends msix to the store.
    QTest::newRow("msix winsparkle") << "windows" << "msix" << false << "winsparkle" << r(UpdateRoute::download);
    QTest::newRow("msix none") << "windows" << "msix" << false << "" << r(UpdateRoute::store);
    QTest::newRow("direct reload") << "windows" << "direct" << true << "reload" << r(UpdateRoute::desktop);
    // An explicit store method wins even where the desktop updater is supported.
    QTest::newRow("store method") << "linux" << "appimage" << true << "store" << r(UpdateRoute::store);
    QTest::newRow("deb none") << "linux" << "deb" << false << "" << r(UpdateRoute::download);
    // On Android without a method, the distribution decides between the download and the play
    // route.
    QTest::newRow("android direct") << "android" << "direct" << false << "" << r(UpdateRoute::download);
    QTest::newRow("android store") << "android" << "store" << false << "" << r(UpdateRoute::play);
    // On the web the page is reloaded even though the reply names the download method.
    QTest::newRow("web") << "web" << "" << false << "download" << r(UpdateRoute::reload);
    QTest::newRow("ios") << "ios" << "" << false << "" << r(UpdateRoute::store);
  }
  void routes() {
    QFETCH(QString, platform);
    QFETCH(QString, distribution);
    QFETCH(bool, supported);
    QFETCH(QString, method);
    QFETCH(int, route);
    // An empty cell becomes no method directly, without passing through the parser of method
    // names.
    const std::optional<UpdateMethod> m = method.isEmpty() ? std::nullopt : updateMethodFromJson(toStd(method));
    QCOMPARE(int(updateRouteFor(supported, distribution, m, platform)), route);
  }

  void allowList_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("store on windows") << "ms-windows-store://pdp/?productid=X" << "windows" << true;
    // Store schemes are bound to their platform: the same market address is refused here and
    // accepted in the next row.
    QTest::newRow("market on windows") << "market://details?id=x" << "windows" << false;
    QTest::newRow("market on android") << "market://details?id=x" << "android" << true;
    QTest::newRow("https with host") << "https://tavro.example/download" << "windows" << true;
    // The scheme is not enough, a host is needed too. unsupportedOpensTheAddress() uses this kind
    // of address to make run() fail.
    QTest::newRow("http without host") << "http:///download" << "windows" << false;
    // Host and path are those of the allowed https row, so the scheme alone makes the difference.
    QTest::newRow("plain http elsewhere") << "http://tavro.example/download" << "windows" << false;
    QTest::newRow("file") << "file:///tmp/x" << "windows" << false;
  }
  void allowList() {
    QFETCH(QString, address);
    QFETCH(QString, platform);
    QFETCH(bool, allowed);
    QCOMPARE(isUpdateUriAllowed(QUrl(address), platform), allowed);
  }

  // Not required: a background check, started. Required: "checkNow"; when
  // the host refuses, the address opens, or nothing does without one.
  void desktopRuns_data() {
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("failWith");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("outcome");
    QTest::newRow("background") << false << "" << "https://tavro.example/d" << "checkInBackground"
                                << int(UpdateOutcome::started);
    QTest::newRow("required") << true << "" << "https://tavro.example/d" << "checkNow" << int(UpdateOutcome::started);
    QTest::newRow("host error opens") << true << "unavailable" << "https://tavro.example/d" << "checkNow"
                                      << int(UpdateOutcome::opened);
    // With the address gone the fallback has nothing to open, so the host's error ends as failed.
    QTest::newRow("host error, no address") << true << "unavailable" << "" << "checkNow"
                                            << int(UpdateOutcome::failed);
  }
  void desktopRuns() {
    QFETCH(bool, required);
    QFETCH(QString, failWith);
    QFETCH(QString, url);
    QFETCH(QString, call);
    QFETCH(int, outcome);
    // Shared with the updater, so that the test can still read the recorded calls after the run.
    auto desktop = std::make_shared<test::FakeDesktopUpdates>();
    desktop->failInstallWith = failWith;
    QList<QUrl> opened;
    PlatformUpdater updater(QStringLiteral("windows"), QStringLiteral("direct"), desktop,
                            [&opened](QUrl address) -> QCoro::Task<bool> {
                              opened << address;
                              co_return true;
                            });
    AppUpdateInfo info;
    info.method = UpdateMethod::winsparkle;
    info.feedUrl = QStringLiteral("https://tavro.example/appcast.xml");
    // Left unset for an empty cell, so the updater sees a missing address and not an empty one.
    if (!url.isEmpty()) info.url = url;
    info.required = required;
    // Checked before the run because "opened" could also come from the download route; this way it
    // is known to be the fallback after a refusal.
    QCOMPARE(updater.routeFor(info), UpdateRoute::desktop);
    const auto result = test::finish(updater.run(info));
    QCOMPARE(int(*result.value), outcome);
    // Comparing the whole list also fixes the order: the feed address is set before the check is
    // asked for, and a refused check is not tried again.
    QCOMPARE(desktop->calls, (QStringList{QStringLiteral("init https://tavro.example/appcast.xml"), call}));
    QCOMPARE(opened.size(), outcome == int(UpdateOutcome::opened) ? 1 : 0);
  }

  // One preparation per feed address.
  void preparesOnce() {
    auto desktop = std::make_shared<test::FakeDesktopUpdates>();
    PlatformUpdater updater(QStringLiteral("windows"), QStringLiteral("direct"), desktop);
    AppUpdateInfo info;
    info.feedUrl = QStringLiteral("https://tavro.example/a.xml");
    (void)test::finish(updater.prepare(info));
    (void)test::finish(updater.prepare(info));
    info.feedUrl = QStringLiteral("https://tavro.example/b.xml");
    (void)test::finish(updater.prepare(info));
    // Three preparations with the addresses a, a and b leave two calls: the repeated address adds
    // none, the changed one does.
    QCOMPARE(desktop->calls.size(), 2);
  }

  // The default mechanism: no desktop route, and the download address opens.
  void unsupportedOpensTheAddress() {
    QList<QUrl> opened;
    // Platform, distribution and method are those of desktopRuns(), but no desktop object is
    // given, which takes the desktop route away.
    PlatformUpdater updater(QStringLiteral("windows"), QStringLiteral("direct"), nullptr,
                            [&opened](QUrl address) -> QCoro::Task<bool> {
                              opened << address;
                              co_return true;
                            });
    AppUpdateInfo info;
    info.method = UpdateMethod::winsparkle;
    info.url = QStringLiteral("https://tavro.example/d");
    QCOMPARE(updater.routeFor(info), UpdateRoute::download);
    QCOMPARE(*test::finish(updater.run(info)).value, UpdateOutcome::opened);
    // This address has no host. The opener would report success for any address, so the failure
    // must arise before it is called; the count below stays at 1 for that reason.
    info.url = QStringLiteral("http:///d");
    QCOMPARE(*test::finish(updater.run(info)).value, UpdateOutcome::failed);
    QCOMPARE(opened.size(), 1);
  }
};

QTEST_GUILESS_MAIN(TestUpdateRecords)
#include "tst_update_records.moc"
