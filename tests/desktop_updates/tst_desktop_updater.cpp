// The desktop updater client: the mechanism of an installation, the host's
// channel as the client drives it (one "init" per address, errors that keep
// the program running, "checkNow" and its failures, one install at a time),
// and the AppImage path against the fake service's release.

#include <qcoro/qcorotask.h>

#include <QTemporaryDir>
#include <QTest>

#include "demo/appimage.h"
#include "support/api_test_support.h"
#include "desktop_updates/desktop_updater.h"
#include "desktop_updates/static_desktop_updates.h"
#include "fake_service.h"
#include "updates/platform_updater.h"
#include "util/async.h"

using namespace tavro;

namespace {

// One request as the updater sent it. The position in the log is the order of sending, so tests
// read calls_[0] as the first request and calls_[1] as the second.
struct Call {
  QString method;
  QVariant arguments;
};

// Stands in for the host side of the channel. Each request is logged first, then waits for hold if
// one is set, then takes its result from answer. With no answer set, the result is true, which the
// updater reads as success.
class ScriptedChannel : public DesktopUpdaterChannel {
 public:
  // Borrowed, not owned: the log belongs to the test class and outlives the channel, which is
  // handed over to the updater. That way the log can be read without reaching into the updater.
  std::vector<Call>* calls;
  std::function<QVariant(const QString&)> answer;
  Wakeup* hold = nullptr;  // when set, answers wait for it

  explicit ScriptedChannel(std::vector<Call>* log) : calls(log) {}
  // Both parameters are taken by value because the coroutine can suspend at hold, and method is
  // still needed after it resumes.
  QCoro::Task<QVariant> invoke(QString method, QVariant arguments) override {
    // Logged before any suspension or throw, so a request counts even while its answer is held
    // back or when it ends in an error.
    calls->push_back({method, arguments});
    if (hold) co_await *hold;
    // An exception thrown by answer leaves through the task and reaches the updater's co_await,
    // which is how the tests play channel errors.
    co_return answer ? answer(method) : QVariant(true);
  }
};

// The fields go platform, APPIMAGE path, Flatpak id, executable path. The two in the middle stay
// empty here because they describe Linux installations.
DesktopUpdaterEnvironment windowsAt(const QString& exe) { return {QStringLiteral("windows"), {}, {}, exe}; }

// "ok", or the text of what the task threw.
QString failureOf(QCoro::Task<> task) {
  const auto outcome = tavro::test::finish(std::move(task));
  // Checked first, since a task that has not ended has neither an error nor a success to report.
  // An ApiException gives just its name, other errors their text.
  if (!outcome.done) return QStringLiteral("not finished");
  if (outcome.otherError) return QString::fromStdString(*outcome.otherError);
  if (outcome.error) return QStringLiteral("ApiException");
  return QStringLiteral("ok");
}

bool completes(QCoro::Task<> task) { return failureOf(std::move(task)) == u"ok"; }

}  // namespace

// QtTest keeps table columns in QVariant, so both types must be declared to the metatype system
// before kind_data() uses them. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(DesktopUpdaterEnvironment)
Q_DECLARE_METATYPE(DesktopUpdaterKind)

class TestDesktopUpdater : public QObject {
  Q_OBJECT

  std::vector<Call> calls_;
  // Points into the channel owned by the updater that updater() made last, so it may be used while
  // that updater is alive.
  ScriptedChannel* channel_ = nullptr;

  // Builds an updater with an empty key, version 1.4.0+10 and a fresh channel on an emptied log.
  // Since log and channel_ are shared by the class, a test should work with one such updater at a
  // time.
  std::unique_ptr<DesktopUpdater> updater(DesktopUpdaterEnvironment environment) {
    calls_.clear();
    auto channel = std::make_unique<ScriptedChannel>(&calls_);
    // Taken before the move below, after which the unique_ptr is empty.
    channel_ = channel.get();
    return std::make_unique<DesktopUpdater>(std::move(environment), std::move(channel), QString(),
                                            QStringLiteral("1.4.0+10"));
  }

 private slots:
  // QtTest runs this once ahead of the other tests, so the setting is already in force when
  // appImage() fetches from its local service.
  void initTestCase() { setUpdateLoopbackHttpAllowed(true); }
  void kind_data() {
    QTest::addColumn<DesktopUpdaterEnvironment>("environment");
    QTest::addColumn<DesktopUpdaterKind>("kind");
    QTest::newRow("windows, direct") << windowsAt(QStringLiteral("C:\\Users\\p\\Tavro\\tavro.exe"))
                                     << DesktopUpdaterKind::winSparkle;
    // Written with forward slashes, while packagedInstallCallsNothing_data() has the same kind of
    // path with backslashes. Both spellings must count as a packaged install.
    QTest::newRow("windows, WindowsApps")
        << windowsAt(QStringLiteral("C:/Program Files/WindowsApps/Brintel.Tavro_1.4.0/tavro.exe"))
        << DesktopUpdaterKind::none;
    QTest::newRow("macos") << DesktopUpdaterEnvironment{QStringLiteral("macos"), {}, {}, QStringLiteral("/Applications/Tavro.app")}
                           << DesktopUpdaterKind::sparkle;
    QTest::newRow("linux AppImage")
        << DesktopUpdaterEnvironment{QStringLiteral("linux"), QStringLiteral("/home/p/Tavro.AppImage"), {},
                                     QStringLiteral("/tmp/.mount_x/usr/bin/tavro")}
        << DesktopUpdaterKind::appImage;
    // A value of blanks counts as no AppImage, so the result is the same as for a plain package.
    QTest::newRow("linux, blank APPIMAGE")
        << DesktopUpdaterEnvironment{QStringLiteral("linux"), QStringLiteral("  "), {}, QStringLiteral("/home/p/tavro")}
        << DesktopUpdaterKind::none;
    // Both the AppImage path and the Flatpak id are set here, and the Flatpak id wins: the kind is
    // none, not appImage.
    QTest::newRow("linux flatpak")
        << DesktopUpdaterEnvironment{QStringLiteral("linux"), QStringLiteral("/a.AppImage"), QStringLiteral("app.tavro"),
                                     QStringLiteral("/app/bin/tavro")}
        << DesktopUpdaterKind::none;
    QTest::newRow("linux package") << DesktopUpdaterEnvironment{QStringLiteral("linux"), {}, {}, QStringLiteral("/usr/bin/tavro")}
                                   << DesktopUpdaterKind::none;
  }
  void kind() {
    QFETCH(DesktopUpdaterEnvironment, environment);
    QFETCH(DesktopUpdaterKind, kind);
    QCOMPARE(detectDesktopUpdaterKind(environment), kind);
  }

  void packagedInstallCallsNothing_data() {
    QTest::addColumn<DesktopUpdaterEnvironment>("environment");
    QTest::newRow("windows, WindowsApps")
        << windowsAt(QStringLiteral("C:\\Program Files\\WindowsApps\\Tavro\\tavro.exe"));
    QTest::newRow("linux flatpak") << DesktopUpdaterEnvironment{QStringLiteral("linux"), QStringLiteral("/a.AppImage"),
                                                                QStringLiteral("app.tavro"), QStringLiteral("/app/bin/tavro")};
    QTest::newRow("linux package")
        << DesktopUpdaterEnvironment{QStringLiteral("linux"), {}, {}, QStringLiteral("/usr/bin/tavro")};
  }
  void packagedInstallCallsNothing() {
    QFETCH(DesktopUpdaterEnvironment, environment);
    auto u = updater(environment);
    // Holds a plain pointer to the updater. As u is declared first, it is destroyed after updates.
    StaticDesktopUpdates updates(u.get());
    QVERIFY(!updates.supported());
    // For an unsupported installation, init and the background check end quietly, while an
    // explicit updateNow reports the refusal as an error.
    QVERIFY(completes(updates.init(QStringLiteral("https://u.example/appcast.xml"),
                                   QStringLiteral("https://u.example/manifest.json"))));
    QVERIFY(completes(updates.checkInBackground()));
    AppUpdateInfo info;
    // A feed is given so that the refusal below comes from the kind of installation and not from a
    // missing address.
    info.feedUrl = QStringLiteral("https://u.example/appcast.xml");
    QCOMPARE(failureOf(updates.updateNow(info)), QStringLiteral("Mise à jour de l'ordinateur non prise en charge."));
    QVERIFY(calls_.empty());
  }

  void initSendsOneInitPerAddress() {
    auto u = updater(windowsAt(QStringLiteral("C:\\Tavro\\tavro.exe")));
    QVERIFY(completes(u->init(QStringLiteral("   "))));
    QVERIFY(calls_.empty());
    QVERIFY(completes(u->init(QStringLiteral(" https://u.example/a.xml "))));
    QVERIFY(completes(u->init(QStringLiteral("https://u.example/a.xml"))));
    QCOMPARE(calls_.size(), std::size_t(1));
    QCOMPARE(calls_[0].method, QStringLiteral("init"));
    const QVariantMap arguments = calls_[0].arguments.toMap();
    QCOMPARE(arguments.value(QStringLiteral("feedUrl")).toString(), QStringLiteral("https://u.example/a.xml"));
    QCOMPARE(arguments.value(QStringLiteral("interval")).toInt(), 21600);
    QVERIFY(u->started());
    QVERIFY(completes(u->init(QStringLiteral("https://u.example/b.xml"))));
    QCOMPARE(calls_.size(), std::size_t(2));
    QVERIFY(u->started());
  }

  // Three ways for init to fail: an error from the channel, no channel at all, and the answer
  // false. Each leaves started() false and lets the task end normally.
  void initErrorsKeepTheProgramRunning() {
    auto u = updater(windowsAt(QStringLiteral("C:\\Tavro\\tavro.exe")));
    channel_->answer = [](const QString&) -> QVariant { throw DesktopChannelError(QStringLiteral("bad_feed"), QStringLiteral("Invalid appcast URL")); };
    QVERIFY(completes(u->init(QStringLiteral("ftp://u.example/a.xml"))));
    QVERIFY(!u->started());
    channel_->answer = [](const QString&) -> QVariant { throw DesktopChannelMissing(); };
    QVERIFY(completes(u->init(QStringLiteral("https://u.example/a.xml"))));
    QVERIFY(!u->started());
    channel_->answer = [](const QString&) { return QVariant(false); };
    // The same address as in the previous attempt. It is sent again because a failed init does not
    // count as done.
    QVERIFY(completes(u->init(QStringLiteral("https://u.example/a.xml"))));
    QVERIFY(!u->started());
    QVERIFY(completes(u->checkInBackground()));
    // Three inits and nothing else: checkInBackground sends no request while the library is not
    // started. The ftp address is among the three, so the client leaves judging the scheme to the
    // host.
    QCOMPARE(calls_.size(), std::size_t(3));
  }

  void updateNowOverTheChannel() {
    auto u = updater(windowsAt(QStringLiteral("C:\\Tavro\\tavro.exe")));
    // Never started, no address anywhere: unavailable, nothing sent.
    QCOMPARE(failureOf(u->updateNow(AppUpdateInfo())), QStringLiteral("DesktopUpdateException(unavailable)"));
    QVERIFY(calls_.empty());
    // The description's feed starts the library first.
    AppUpdateInfo info;
    info.feedUrl = QStringLiteral("https://u.example/a.xml");
    QCOMPARE(failureOf(u->updateNow(info)), QStringLiteral("ok"));
    // An init for the feed of the description, then the checkNow itself.
    QCOMPARE(calls_.size(), std::size_t(2));
    QCOMPARE(calls_[1].method, QStringLiteral("checkNow"));
    // Fails checkNow alone and still answers true to other methods, so the error below can come
    // from no other step. Its code and message both end up in the exception's text.
    channel_->answer = [](const QString& method) -> QVariant {
      if (method == u"checkNow")
        throw DesktopChannelError(QStringLiteral("not_started"), QStringLiteral("WinSparkle is not started"));
      return true;
    };
    QCOMPARE(failureOf(u->updateNow(info)),
             QStringLiteral("DesktopUpdateException(unavailable: not_started WinSparkle is not started)"));
  }

  // A second updateNow made while one is running must join it instead of sending its own checkNow.
  // Holding the channel's answer keeps the first one running long enough to see this.
  void oneInstallAtATime() {
    auto u = updater(windowsAt(QStringLiteral("C:\\Tavro\\tavro.exe")));
    QVERIFY(completes(u->init(QStringLiteral("https://u.example/a.xml"))));
    Wakeup hold;
    channel_->hold = &hold;
    bool firstDone = false;
    bool secondDone = false;
    // The lambda captures nothing and takes pointers as parameters. Parameters are copied into the
    // coroutine frame, whereas captures would live in the temporary closure, which is gone once
    // this statement ends.
    auto first = [](DesktopUpdater* d, bool* done) -> QCoro::Task<> {
      co_await d->updateNow(AppUpdateInfo());
      *done = true;
    }(u.get(), &firstDone);
    auto second = [](DesktopUpdater* d, bool* done) -> QCoro::Task<> {
      co_await d->updateNow(AppUpdateInfo());
      *done = true;
    }(u.get(), &secondDone);
    // One init plus the checkNow of the first call, now waiting on hold.
    QTRY_COMPARE(calls_.size(), std::size_t(2));
    hold.fire();
    QTRY_VERIFY(firstDone && secondDone);
    // Still two after both calls have ended, so the second one shared the first one's request.
    QCOMPARE(calls_.size(), std::size_t(2));
    channel_->hold = nullptr;
    QVERIFY(completes(u->updateNow(AppUpdateInfo())));
    // With the earlier install over, a new updateNow sends its own checkNow: the sharing ends with
    // the running install.
    QCOMPARE(calls_.size(), std::size_t(3));
  }

  // Runs the AppImage path twice on one file: with an updater that fails for want of an address
  // and then on a 404, and with a fresh one that installs. The file starts as "old", so its
  // content shows whether it was replaced.
  void appImage() {
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tavro.AppImage"));
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    calls_.clear();
    auto channel = std::make_unique<ScriptedChannel>(&calls_);
    // Built by hand because updater() passes an empty key, and this path needs the key that
    // belongs to the service's release.
    DesktopUpdater u({QStringLiteral("linux"), file, {}, QStringLiteral("/tmp/.mount_t/usr/bin/tavro")},
                     std::move(channel), QString::fromStdString(fake::appImageDemoPublicKey(svc)),
                     QStringLiteral("1.4.0+10"));
    QStringList relaunched;
    // Records the path instead of starting a program, which would otherwise happen during the
    // test.
    u.setRelaunch([&](const QString& path) { relaunched << path; });
    QCOMPARE(u.kind(), DesktopUpdaterKind::appImage);

    // Nothing to fetch from.
    QCOMPARE(failureOf(u.updateNow(AppUpdateInfo())),
             QStringLiteral("DesktopUpdateException(bad_url: fichier ou manifeste absent)"));
    // The manifest answers 404.
    QVERIFY(completes(u.init(QStringLiteral("https://u.example/feed.xml"),
                             QString::fromStdString(fake::appImageDemoManifestUrl(svc, "404")))));
    QCOMPARE(failureOf(u.updateNow(AppUpdateInfo())),
             QStringLiteral("DesktopUpdateException(download: manifeste : HTTP 404)"));
    // A failed download must leave no progress behind.
    QVERIFY(!u.progress());

    // A ".json" feed is the manifest; the package installs and relaunches.
    DesktopUpdater fresh({QStringLiteral("linux"), file, {}, QStringLiteral("/tmp/.mount_t/usr/bin/tavro")},
                         std::make_unique<ScriptedChannel>(&calls_),
                         QString::fromStdString(fake::appImageDemoPublicKey(svc)), QStringLiteral("1.4.0+10"));
    fresh.setRelaunch([&](const QString& path) { relaunched << path; });
    std::vector<std::optional<double>> progress;
    // The slot reads progress() at the moment of the signal, so the list holds the value belonging
    // to each change.
    connect(&fresh, &DesktopUpdater::progressChanged, this, [&] { progress.push_back(fresh.progress()); });
    AppUpdateInfo info;
    info.feedUrl = QString::fromStdString(fake::appImageDemoManifestUrl(svc));
    QCOMPARE(failureOf(fresh.updateNow(info)), QStringLiteral("ok"));
    // Exactly one entry: the failed attempts of u, which writes to the same list, did not
    // relaunch.
    QCOMPARE(relaunched, QStringList{file});
    QVERIFY(!progress.empty());
    QCOMPARE(progress.front(), std::optional<double>(0.0));
    // The last change clears the progress, so a finished install ends on an empty value, not on
    // 1.0.
    QCOMPARE(progress.back(), std::optional<double>());
    QFile installed(file);
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QVERIFY(installed.readAll().contains("Tavro 9.9.0"));
    // Both updaters log to calls_, so this shows that the AppImage path, its init included, sends
    // nothing over the channel.
    QVERIFY(calls_.empty());
  }
};

// Gives the tests an event loop without a display. The moc file below is included because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDesktopUpdater)
#include "tst_desktop_updater.moc"
