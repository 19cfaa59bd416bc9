// The hub, the app screen, the run sheet and the progress screen offscreen
// against the fake service: the hub by gate, the quota bar, two columns of
// apps, the one-time hand-over (to the app screen, or the wizard with its
// prefill), the build button while a build runs, what a start sends and
// when it may, a refusal's blocking checks, a finished build read once,
// polling stopped under the wizard, and a declined cancel. With
// TAVRO_SCREENSHOT_DIR set (under Xvfb), pictures of each screen.
#include <QDateTime>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

#include "demo/store_builds.h"
#include "l10n/app_localizations.h"
#include "models/json.h"
#include "services/locale_controller.h"
#include "store_builds/build_progress_screen_controller.h"
#include "store_builds/build_run_sheet_controller.h"
#include "store_builds/store_build_controller.h"
#include "store_builds/store_build_hub.h"
#include "support/api_test_support.h"
#include "support/manual_clock.h"
#include "support/notice_spy.h"
#include "support/qml_window.h"
#include "support/screen_fixture.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"

using namespace tavro;
using namespace tavro::storebuild;
using namespace std::chrono_literals;

namespace {

// The body of the test window. It refers to the window by the id "window", which the surrounding
// text from themedWindow has to provide. The controller and creation properties are filled by
// HubFixture, and the pages alias is how the C++ side reaches the page stack.
const char* const kHubPages = R"(
    property StoreBuildController controller
    property var creation: ({})
    property alias pages: pages
    StoreBuildPages {
        id: pages
        anchors.fill: parent
        controller: window.controller
        home: Component { StoreBuildScreen { creation: window.creation } }
    }
    SnackBar {}
)";

// Derived values follow the id, so app 2 has the package com.example.app2 and the conversation
// c_2. Without a last build the key is left out altogether instead of being sent as null.
fake::Json hubApp(int id, const char* name, fake::Json lastBuild = nullptr) {
  fake::Json app = {{"id", id},
                    {"name", name},
                    {"android_package", std::string("com.example.app") + std::to_string(id)},
                    {"version_name", "1.4.0"},
                    {"next_build_number", 12},
                    {"conversation_id", "c_" + std::to_string(id)},
                    {"google_account_id", 1},
                    {"stack", "react"},
                    {"theme_color", "#3D4BFF"},
                    {"background_color", "#FFFFFF"}};
  if (!lastBuild.is_null()) app["last_build"] = lastBuild;
  return app;
}

// An enabled and allowed service with one working Google account. Tests vary just the quota and
// the apps, so a gate or a missing account can't be what hides something.
fake::Json hubOverview(int used, int limit, fake::Json apps) {
  return {{"enabled", true},
          {"allowed", true},
          {"quota", {{"used", used}, {"limit", limit}, {"resets_at", "2026-04-01T00:00:00Z"}}},
          {"accounts", {{{"id", 1}, {"kind", "google"}, {"label", "play@example.com"}, {"status", "ok"}}}},
          {"apps", apps}};
}

// One test's world: a fake service, a client, the controller and a window showing the hub. The
// constructor loads the overview at once, and its answer arrives later through the event loop,
// which is why tests wait with QTRY_VERIFY before touching an item. Items are found by object
// name.
struct HubFixture {
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  std::unique_ptr<StoreBuildController> controller;
  std::unique_ptr<test::QmlWindow> w;

  // The order matters. The script runs after the default service is installed, so its routes and
  // state changes take effect over the defaults, and before load(), so that the very first request
  // already meets them. The token doubles as the account type: one that starts with "guest" makes
  // the controller a guest's.
  explicit HubFixture(int width = 1000, int height = 900, const std::function<void(HubFixture&)>& script = {},
                      QVariantMap creation = {}, const QString& token = QStringLiteral("demo-token")) {
    (void)svc.start();
    svc.installService();
    if (script) script(*this);
    client = test::clientFor(test::baseOf(svc));
    client->setToken(token);
    controller = std::make_unique<StoreBuildController>(*client, token.startsWith(QLatin1String("guest")));
    controller->load();
    w = std::make_unique<test::QmlWindow>(test::themedWindow(width, height, kHubPages, "import Tavro.StoreBuilds\n"),
                                          QVariantMap{{"controller", QVariant::fromValue(controller.get())},
                                                      {"creation", creation}});
  }
  // The window goes first because its QML is bound to the controller, and the controller goes
  // before the client it refers to. The settling comes while the client and the service still
  // exist, as both are destroyed only after this body.
  ~HubFixture() {
    w.reset();
    controller.reset();
    test::settle();
  }
  QObject* pages() const { return w->window->property("pages").value<QObject*>(); }
  QQuickItem* top() const { return pages()->property("currentItem").value<QQuickItem*>(); }
  int depth() const { return pages()->property("depth").toInt(); }
  QQuickItem* item(const QString& name) const { return w->item(name); }
  // Visible and wider than zero. It says nothing about being enabled or about opacity, so tests
  // that care check those separately.
  bool shown(const QString& name) const {
    QQuickItem* found = item(name);
    return found && found->isVisible() && found->width() > 0;
  }
  bool click(const QString& name) { return test::clickItem(w->window->contentItem(), name); }
  // A missing item gives an empty string instead of a crash, so a comparison with the expected
  // text fails in the ordinary way.
  QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
  size_t count(const std::string& method, const std::string& path) const {
    return test::countRequests(svc, path, [&](const fake::Request& r) { return r.method == method; });
  }
  void back() { QMetaObject::invokeMethod(pages(), "back"); }
  // Parameters of an untyped QML function are QVariants to invokeMethod, hence Q_ARG(QVariant, …)
  // even for strings. The second argument is passed empty, so no newer creation is offered to the
  // app screen; startSendsTargetsInOrder relies on this when it expects no message_id.
  void pushAppScreen(const QString& appId) {
    QMetaObject::invokeMethod(pages(), "pushAppScreen", Q_ARG(QVariant, appId), Q_ARG(QVariant, QString()));
  }
  /// The run sheet of the app screen on top, opened by its build button.
  BuildRunSheetController* openRunSheet() {
    QQuickItem* screen = top();
    if (!screen || !click(QStringLiteral("compiler-app"))) return nullptr;
    return screen->findChild<BuildRunSheetController*>();
  }
};

}  // namespace

// Whole-screen tests: a test scripts the fake service, builds a HubFixture around it, acts through
// clicks, keys or the page stack, and then checks the items shown or the requests the service
// received. Motion is still, and tests that involve polling add a ManualClock. The warning
// patterns are registered in init() because Qt Test clears them after each test function.
class TestStoreBuildHubScreens : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestStoreBuildHubScreens() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  // A layout that feeds its size back into itself shows as a warning: none here.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Polish loop|Binding loop"))); }

  void hubByGate_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("view");
    QTest::newRow("refused load") << "error" << "build-erreur";
    QTest::newRow("guest") << "guest" << "build-invite";
    QTest::newRow("switched off") << "disabled" << "build-pause";
    QTest::newRow("open") << "open" << "build-quota";
  }
  void hubByGate() {
    QFETCH(QString, script);
    QFETCH(QString, view);
    HubFixture f(
        1000, 900,
        [&](HubFixture& h) {
          // The service's state is locked while the script changes it, since the service may be
          // reading it to answer requests.
          std::lock_guard lock(h.svc.state().lock());
          if (script == QLatin1String("error")) h.svc.on("GET", "/api/build", fake::Response::error(500, "boom", "Down"));
          if (script == QLatin1String("disabled")) h.svc.state().slot<fake::StoreBuildDemo>().enabled = false;
        },
        {}, script == QLatin1String("guest") ? QStringLiteral("guest-token") : QStringLiteral("demo-token"));
    QTRY_VERIFY(f.shown(view));
    // The four views exclude one another, so the three that are not expected must stay hidden. The
    // loop names the offending one when it fails.
    for (const char* other : {"build-erreur", "build-invite", "build-pause", "build-quota"})
      if (view != QLatin1String(other)) QVERIFY2(!f.shown(QString::fromLatin1(other)), other);
    if (script == QLatin1String("error")) {
      // Dropping the scripted 500 answer lets the default service reply again, so the retry button
      // has to lead from the error view to the open hub.
      f.svc.clearRoutes();
      QVERIFY(f.click("reessayer-build"));
      QTRY_VERIFY(f.shown("build-quota"));
    }
  }

  void quotaBar_data() {
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("danger");
    QTest::addColumn<qreal>("fill");
    // Builds used against a limit of 0 still draw an empty bar without the danger colour, the same
    // rule as in the quota summary: there is no ratio to show.
    QTest::newRow("limit 0") << 2 << 0 << "No builds left this month" << false << 0.0;
    QTest::newRow("all used") << 5 << 5 << "No builds left this month" << true << 1.0;
  }
  void quotaBar() {
    QFETCH(int, used);
    QFETCH(int, limit);
    QFETCH(QString, left);
    QFETCH(bool, danger);
    QFETCH(qreal, fill);
    HubFixture f(1000, 900, [&](HubFixture& h) {
      h.svc.on("GET", "/api/build", fake::Response::json(hubOverview(used, limit, fake::Json::array())));
    });
    QTRY_VERIFY(f.shown("build-quota"));
    QCOMPARE(f.text("quota-restant"), left);
    QQuickItem* bar = f.item("quota-barre");
    QCOMPARE(bar->property("danger").toBool(), danger);
    // The fill is measured against its track, so the expected width is the track's width times the
    // ratio: nothing for the first row, the full track for the second. It is retried because the
    // layout may settle after the text is there.
    QTRY_COMPARE(bar->width(), bar->parentItem()->width() * fill);
    // An empty app list shows its placeholder. The invitation to begin with accounts stays away,
    // since the overview holds a connected one.
    QVERIFY(f.shown("apps-vide"));
    QVERIFY(!f.shown("commencer-comptes"));
  }

  // At 900 pixels two cards fit side by side: the first two share a vertical position and the
  // third starts a new row. That lone third card keeps the width of the first instead of
  // stretching over the row.
  void threeAppsMakeTwoRows() {
    HubFixture f(900, 900, [](HubFixture& h) {
      h.svc.on("GET", "/api/build",
               fake::Response::json(hubOverview(1, 10, {hubApp(1, "Alpha"), hubApp(2, "Beta"), hubApp(3, "Gamma")})));
    });
    QTRY_VERIFY(f.shown("app-3"));
    const qreal y1 = f.item("app-1")->mapToScene({0, 0}).y();
    QCOMPARE(f.item("app-2")->mapToScene({0, 0}).y(), y1);
    QVERIFY(f.item("app-3")->mapToScene({0, 0}).y() > y1 + 20);
    QCOMPARE(f.item("app-3")->width(), f.item("app-1")->width());
    QVERIFY(f.click("app-2"));
    QTRY_VERIFY(f.shown("entete-app"));
    // Clicking the second card checks that a card opens its own app and not, for example, the
    // first in the list.
    QCOMPARE(f.top()->property("appId").toString(), QStringLiteral("2"));
  }

  // The creation's conversation c_2 belongs to an app of the default service, so the hub moves
  // straight on to that app's screen. The creation stays set on the window the whole time, so
  // going back and reloading would open the screen again unless the hand-over was remembered as
  // used.
  void handOverOpensTheAppScreenOnce() {
    HubFixture f(1000, 900, {}, {{"messageId", "m_9"}, {"title", "Café Crème"}, {"conversationId", "c_2"}});
    QTRY_VERIFY(f.shown("entete-app"));
    QCOMPARE(f.depth(), 2);
    // Opened for a newer creation: the notice shows.
    QTRY_VERIFY(f.shown("version-plus-recente"));
    f.back();
    QTRY_VERIFY(f.shown("build-quota"));
    f.controller->reload();
    // Request one is the fixture's load and request two the reload. The short wait after it gives
    // a repeated hand-over the chance to happen before the depth is checked.
    QTRY_COMPARE(f.count("GET", "/api/build"), size_t(2));
    QTest::qWait(50);
    QCOMPARE(f.depth(), 1);
  }

  // Without a conversation there is no app to match, so the wizard opens instead. It receives the
  // message id unchanged and the title through the 30-character rule, which drops the final
  // exclamation mark.
  void handOverWithoutAnAppOpensTheWizard() {
    const QString title = QStringLiteral("Les recettes de grand-mère ici!");
    HubFixture f(1000, 900, {}, {{"messageId", "m_9"}, {"title", title}, {"conversationId", ""}});
    QTRY_VERIFY(f.top() && f.top()->objectName() == QLatin1String("assistant-app"));
    QCOMPARE(f.top()->property("initialName").toString(), QStringLiteral("Les recettes de grand-mère ici"));
    QCOMPARE(f.top()->property("messageId").toString(), QStringLiteral("m_9"));
  }

  void buildButtonFollowsTheLastBuild() {
    HubFixture f(1000, 900, [](HubFixture& h) {
      // The quota is fully used (10 of 10) on purpose: it shows that the button is held back by
      // the running build and not by the quota, which is the run sheet's concern.
      h.svc.on("GET", "/api/build",
               fake::Response::json(hubOverview(10, 10, {hubApp(1, "Alpha", {{"id", "b9"}, {"status", "running"}, {"step", "signing"}})})));
    });
    QTRY_VERIFY(f.shown("app-1"));
    f.pushAppScreen(QStringLiteral("1"));
    QTRY_VERIFY(f.shown("compiler-app"));
    QVERIFY(!f.item("compiler-app")->isEnabled());
    QVERIFY(f.shown("compilation-en-cours"));
    // Feeds the controller a newer state of the same build b9 directly, without a request. The
    // app's screen has to follow from the shared controller alone.
    f.controller->noteBuild(StoreBuild::fromJson(*parseJson(std::string_view(R"({"id":"b9","status":"succeeded"})"))),
                            QStringLiteral("1"));
    // No build left this month: still enabled.
    QTRY_VERIFY(f.item("compiler-app")->isEnabled());
    QVERIFY(!f.shown("compilation-en-cours"));
  }

  // Publishing to Google needs the bundle: unticking android_aab turns the switch off and locks
  // it, and ticking it again brings back the earlier choice. After the third click the bundle is
  // off, so the request carries just the APK with google false, although the switch began as on.
  void startSendsTargetsInOrder() {
    HubFixture f;
    QTRY_VERIFY(f.shown("app-7"));
    f.pushAppScreen(QStringLiteral("7"));
    QTRY_VERIFY(f.shown("compiler-app"));
    BuildRunSheetController* run = f.openRunSheet();
    QVERIFY(run);
    QTRY_VERIFY(f.shown("demarrer-compilation"));
    QVERIFY(run->google().value("on").toBool());
    QVERIFY(f.click("cible-android_aab"));
    QTRY_VERIFY(!run->google().value("on").toBool());
    QVERIFY(!run->google().value("enabled").toBool());
    QVERIFY(f.click("cible-android_aab"));
    QTRY_VERIFY(run->google().value("on").toBool());
    QVERIFY(f.click("cible-android_aab"));
    QVERIFY(f.click("demarrer-compilation"));
    // The progress page appears once the start has gone through, so the recorded requests can be
    // read from here on.
    QTRY_VERIFY(f.top()->objectName() == QLatin1String("progression-build"));
    const std::vector<fake::Request> posts = f.svc.requestsTo("/api/build/apps/7/builds");
    QCOMPARE(posts.size(), size_t(1));
    const fake::Json body = fake::Json::parse(posts.front().body);
    QVERIFY(body["targets"] == fake::Json::array({"android_apk"}));
    QVERIFY(body["publish"]["google"] == false);
    // The screen was opened without a newer creation, so the body must leave the key out.
    QVERIFY(!body.contains("message_id"));
  }

  // Started from the run sheet, the build's page takes the keys once the
  // sheet has gone: Escape leads back to the app's page.
  void escapeLeavesTheProgressStartedFromTheSheet() {
    HubFixture f;
    QTRY_VERIFY(f.shown("app-7"));
    f.pushAppScreen(QStringLiteral("7"));
    QTRY_VERIFY(f.shown("compiler-app"));
    // Remembered so that the end of the test can prove Escape uncovers this very page rather than
    // a new one for the same app.
    QQuickItem* appPage = f.top();
    QVERIFY(f.openRunSheet());
    QTRY_VERIFY(f.shown("demarrer-compilation"));
    QQuickItem* start = f.item(QStringLiteral("demarrer-compilation"));
    QTRY_VERIFY(start->isEnabled() && start->opacity() == 1.0);
    // A popup takes the focus once it has opened: the focus moves after that.
    auto sheetOpened = [&] {
      for (QObject* object : f.w->window->findChildren<QObject*>())
        if (QByteArray(object->metaObject()->className()).startsWith("BuildRunSheet") &&
            object->property("opened").toBool())
          return true;
      return false;
    };
    QTRY_VERIFY(sheetOpened());
    // The keys start it, as a person tabbing through the sheet would.
    start->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(start->hasActiveFocus());
    QTest::keyClick(f.w->window.get(), Qt::Key_Space);
    QTRY_VERIFY(f.top()->objectName() == QLatin1String("progression-build"));
    QQuickItem* progress = f.top();
    // Three things have to finish before the keys are tested: the page transition, the removal of
    // the sheet with its button, and the move of the focus into the new page. A key sent earlier
    // could still reach the sheet or the page underneath.
    QTRY_VERIFY(!f.pages()->property("busy").toBool());
    QTRY_VERIFY(!f.item(QStringLiteral("demarrer-compilation")));
    QTRY_VERIFY(f.w->window->activeFocusItem() &&
                (f.w->window->activeFocusItem() == progress || progress->isAncestorOf(f.w->window->activeFocusItem())));
    // Tab stays on the page.
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(f.w->window.get(), Qt::Key_Tab);
      QQuickItem* focus = f.w->window->activeFocusItem();
      QVERIFY2(focus && (focus == progress || progress->isAncestorOf(focus)),
               qPrintable(focus ? focus->objectName() + QLatin1Char(' ') + QString::fromLatin1(focus->metaObject()->className()) : QString()));
    }
    QTest::keyClick(f.w->window.get(), Qt::Key_Escape);
    QTRY_COMPARE(f.top(), appPage);
  }

  // The cancel button had the keys when the build ended and the button went:
  // Escape still leaves the page.
  void escapeStillLeavesOnceTheFocusedCancelGoes() {
    // Declared before the fixture, so it is in place when the polling timers are created and
    // outlives them when the test ends.
    test::ManualClock clock;
    const fake::Json running = {{"id", "b1"}, {"app_id", 1}, {"status", "running"}};
    HubFixture f(1000, 900, [&](HubFixture& h) {
      h.svc.on("GET", "/api/build", fake::Response::json(hubOverview(1, 10, {hubApp(1, "Alpha", running)})));
      h.svc.on("GET", "/api/build/builds/b1", fake::Response::json({{"build", running}, {"events", fake::Json::array()}}));
    });
    QTRY_VERIFY(f.shown("app-1"));
    QQuickItem* hub = f.top();
    QMetaObject::invokeMethod(f.pages(), "pushProgress", Q_ARG(QVariant, QStringLiteral("1")), Q_ARG(QVariant, QStringLiteral("b1")));
    QTRY_VERIFY(f.shown("annuler-compilation"));
    // The focus is set after the page transition has finished, so that the transition can't take
    // it away again.
    QTRY_VERIFY(!f.pages()->property("busy").toBool());
    f.item(QStringLiteral("annuler-compilation"))->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.item(QStringLiteral("annuler-compilation"))->hasActiveFocus());
    const fake::Json done = {{"id", "b1"}, {"app_id", 1}, {"status", "succeeded"}};
    // Replaces the answer while the page is open: the first read saw a running build, and the next
    // poll sees the finished one.
    f.svc.on("GET", "/api/build/builds/b1", fake::Response::json({{"build", done}, {"events", fake::Json::array()}}));
    // The clock is advanced only once the 4-second poll is armed. Advanced earlier, it would find
    // no timer to fire, and the finished state would not be fetched.
    QTRY_VERIFY(clock.pending(4s));
    clock.advance(4s);
    QTRY_VERIFY(!f.shown("annuler-compilation"));
    // The focused button is hidden by now. The page itself has to take the keys, or Escape would
    // go nowhere and the hub would not come back.
    QTest::keyClick(f.w->window.get(), Qt::Key_Escape);
    QTRY_COMPARE(f.top(), hub);
  }

  void startWaitsForTheQuota_data() {
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("enabled");
    // Both rows read "No builds left this month", yet they differ: 5 of 5 is used up and blocks
    // the start, while a limit of 0 is not counted as used up and leaves the button enabled.
    QTest::newRow("5 of 5 used") << 5 << 5 << false;
    QTest::newRow("limit 0") << 0 << 0 << true;
  }
  void startWaitsForTheQuota() {
    QFETCH(int, used);
    QFETCH(int, limit);
    QFETCH(bool, enabled);
    HubFixture f(1000, 900, [&](HubFixture& h) {
      h.svc.on("GET", "/api/build", fake::Response::json(hubOverview(used, limit, {hubApp(1, "Alpha")})));
    });
    QTRY_VERIFY(f.shown("app-1"));
    f.pushAppScreen(QStringLiteral("1"));
    QTRY_VERIFY(f.shown("compiler-app"));
    BuildRunSheetController* run = f.openRunSheet();
    QTRY_VERIFY(f.shown("demarrer-compilation"));
    // The danger colour and the blocked button have to agree, so a person sees a reason next to a
    // button that does not react.
    QCOMPARE(run->quotaDanger(), !enabled);
    QCOMPARE(f.item("demarrer-compilation")->isEnabled(), enabled);
    QVERIFY(run->quotaText().startsWith(QStringLiteral("No builds left this month")));
  }

  void aRefusalListsOnlyBlockingChecks() {
    HubFixture f(1000, 900, [](HubFixture& h) {
      std::lock_guard lock(h.svc.state().lock());
      // Makes the service refuse the start with this checklist: two blocking entries and an ok one
      // between them.
      h.svc.state().slot<fake::StoreBuildDemo>().refuseStartWith =
          fake::Json::array({{{"key", "icon"}, {"status", "missing"}},
                             {{"key", "creation"}, {"status", "ok"}},
                             {{"key", "keystore"}, {"status", "error"}}});
    });
    QTRY_VERIFY(f.shown("app-7"));
    f.pushAppScreen(QStringLiteral("7"));
    QTRY_VERIFY(f.shown("compiler-app"));
    // The app screen's own check has answered: the refusal's list comes after it.
    QTRY_VERIFY(f.controller->checklist(QStringLiteral("7")) && !f.controller->checking(QStringLiteral("7")));
    BuildRunSheetController* run = f.openRunSheet();
    QTRY_VERIFY(f.shown("demarrer-compilation"));
    QVERIFY(f.click("demarrer-compilation"));
    QTRY_VERIFY(f.shown("verification-bloquante"));
    // The sheet lists the two blocking checks, while the controller keeps all three, so the app
    // screen can still show the passed one. The general failure message stays hidden because the
    // list already explains the refusal.
    QCOMPARE(run->blockedLines().split(u'\n').size(), 2);
    QCOMPARE(f.controller->checklist(QStringLiteral("7"))->size(), 3);
    QVERIFY(!f.shown("echec-lancement"));
  }

  // A build that is over can't change any more, so a single read has to do. The manual clock jumps
  // over fifteen polling intervals of 4 seconds, and the request count must remain 1.
  void aFinishedBuildIsReadOnce() {
    test::ManualClock clock;
    HubFixture f(1000, 900, [](HubFixture& h) {
      h.svc.on("GET", "/api/build",
               fake::Response::json(hubOverview(1, 10, {hubApp(1, "Alpha", {{"id", "b1"}, {"status", "succeeded"}})})));
      h.svc.on("GET", "/api/build/builds/b1",
               fake::Response::json({{"build", {{"id", "b1"}, {"app_id", 1}, {"status", "succeeded"}}}, {"events", fake::Json::array()}}));
    });
    QTRY_VERIFY(f.shown("app-1"));
    QMetaObject::invokeMethod(f.pages(), "pushProgress", Q_ARG(QVariant, QStringLiteral("1")), Q_ARG(QVariant, QStringLiteral("b1")));
    QTRY_VERIFY(f.shown("relancer"));
    QTRY_COMPARE(f.svc.requestsTo("/api/build/builds/b1").size(), size_t(1));
    clock.advance(60s);
    // Gives the event loop time to send a request that the jump might have set off; without the
    // wait the count would prove little.
    QTest::qWait(20);
    QCOMPARE(f.svc.requestsTo("/api/build/builds/b1").size(), size_t(1));
    QCOMPARE(f.text("journal-compte"), QStringLiteral("No entries"));
    QVERIFY(f.click("journal-entete"));
    QTRY_VERIFY(f.shown("journal-vide"));
  }

  // In the opened log the build machine's output reads left to right in
  // both directions, the service's lines in the language's direction; its
  // chevron sits at the card's end edge; the title keeps the app's name
  // apart from the version.
  void logLinesAndChevron_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << QStringLiteral("en");
    QTest::newRow("right to left") << QStringLiteral("ar");
  }
  void logLinesAndChevron() {
    QFETCH(QString, language);
    // The language is chosen before the window is built, so the whole screen is created in its
    // direction.
    app_->locale.select(language);
    // A failing comparison returns early, so the guard brings English back on that path too. It is
    // declared before the fixture and therefore runs after the window has gone.
    const auto restore = qScopeGuard([this] { app_->locale.select(QStringLiteral("en")); });
    HubFixture f(1100, 900, [](HubFixture& h) {
      const fake::Json build = {{"id", "b1"}, {"app_id", 1}, {"status", "failed"}, {"error_code", "build_failed"}};
      h.svc.on("GET", "/api/build", fake::Response::json(hubOverview(1, 10, {hubApp(1, "Café Crème", build)})));
      h.svc.on("GET", "/api/build/builds/b1",
               fake::Response::json({{"build", build},
                                     {"events", fake::Json::array({{{"level", "info"}, {"message", "Queued"}, {"created_at", "2026-03-04T10:00:06Z"}},
                                                                   {{"level", "info"}, {"message", "Step: preparing"}, {"source", "runner"}, {"created_at", "2026-03-04T10:00:40Z"}}})}}));
    });
    QTRY_VERIFY(f.shown("app-1"));
    QMetaObject::invokeMethod(f.pages(), "pushProgress", Q_ARG(QVariant, QStringLiteral("1")), Q_ARG(QVariant, QStringLiteral("b1")));
    QTRY_VERIFY(f.shown("relancer"));
    // A string's direction goes by its first strong character. The Latin app name must not decide
    // it, or the Arabic title would be laid out from left to right.
    QCOMPARE(f.top()->property("title").toString().isRightToLeft(), language == QLatin1String("ar"));
    // The short headline stays on one line beside its chip.
    QQuickItem* headline = f.item(QStringLiteral("titre-suivi"));
    QVERIFY(headline);
    QTRY_COMPARE(headline->property("lineCount").toInt(), 1);
    QVERIFY(headline->width() >= headline->property("contentWidth").toReal());
    QVERIFY(f.click("journal-entete"));
    QTRY_VERIFY(f.shown("journal-lignes"));
    QQuickItem* card = f.item(QStringLiteral("journal"));
    QQuickItem* chevron = f.item(QStringLiteral("journal-chevron"));
    QVERIFY(card && chevron);
    // The chevron's rectangle is taken in the card's coordinates. The end edge is the left one in
    // Arabic and the right one in English, and the chevron has to come within 24 pixels of it.
    const QRectF box = chevron->mapRectToItem(card, QRectF(0, 0, chevron->width(), chevron->height()));
    if (language == QLatin1String("ar")) QVERIFY2(box.left() < 24, qPrintable(QString::number(box.left())));
    else QVERIFY2(box.right() > card->width() - 24, qPrintable(QString::number(box.right())));
    QList<QQuickItem*> lines;
    // A recursive walk, because the rows share one object name and a search by name would yield a
    // single item.
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
      if (at->objectName() == QLatin1String("journal-ligne")) lines << at;
      for (QQuickItem* child : at->childItems()) collect(child);
    };
    // The comma expression starts afresh on each attempt. Without the clear, rows found by an
    // earlier attempt would be added again and the count could step past 2.
    QTRY_VERIFY((lines.clear(), collect(card), lines.size() == 2));
    for (QQuickItem* line : lines) {
      // endsWith rather than equality, since the shown text carries an invisible direction mark in
      // front of the message.
      const bool fromService = line->property("text").toString().endsWith(QLatin1String("Queued"));
      const bool rightToLeft = fromService && language == QLatin1String("ar");
      // The effective alignment is compared because it includes mirroring: it tells on which side
      // the line really ends up, whatever the item's own setting says.
      QCOMPARE(line->property("effectiveHorizontalAlignment").toInt(), int(rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    }
  }

  // "Register the identifier" on a failed build's card registers it at
  // Apple and says so in the snack bar; the button waits meanwhile.
  void registeringTheIdentifierSaysSo() {
    HubFixture f(1000, 900, [](HubFixture& h) {
      // The shared app is Android only, so the iPhone fields are added by hand: the registration
      // concerns the iOS bundle id.
      fake::Json app = hubApp(1, "Alpha");
      app["build_ios"] = true;
      app["ios_bundle_id"] = "com.example.alpha";
      const fake::Json build = {{"id", "b1"}, {"app_id", 1}, {"status", "failed"}, {"error_code", "apple_bundle_id_missing"}};
      app["last_build"] = build;
      h.svc.on("GET", "/api/build", fake::Response::json(hubOverview(1, 10, {app})));
      h.svc.on("GET", "/api/build/builds/b1", fake::Response::json({{"build", build}, {"events", fake::Json::array()}}));
      h.svc.on("POST", "/api/build/apps/1/apple/bundle-id", fake::Response::json({{"checklist", fake::Json::array()}}));
    });
    // Listens before the click, so the notice can't slip by. The whole list is compared, which
    // also rules out a second notice.
    tavro::test::NoticeSpy notices;
    QTRY_VERIFY(f.shown("app-1"));
    QMetaObject::invokeMethod(f.pages(), "pushProgress", Q_ARG(QVariant, QStringLiteral("1")), Q_ARG(QVariant, QStringLiteral("b1")));
    QTRY_VERIFY(f.shown("remede-registerBundleId"));
    QVERIFY(f.click("remede-registerBundleId"));
    QTRY_COMPARE(f.count("POST", "/api/build/apps/1/apple/bundle-id"), size_t(1));
    QTRY_COMPARE(notices.texts, QStringList{QStringLiteral("Identifier registered at Apple.")});
  }

  // One app's icon tile is painted alike on the hub and on its own screen:
  // its theme colour, else the accent.
  void theHubAndTheAppScreenPaintTheSameTile() {
    HubFixture f(1000, 900, [](HubFixture& h) {
      fake::Json app = hubApp(1, "Alpha");
      app["theme_color"] = "#E4572E";
      h.svc.on("GET", "/api/build", fake::Response::json(hubOverview(1, 10, {app})));
    });
    QTRY_VERIFY(f.shown("app-1"));
    const auto tileOf = [&](const QString& holder) {
      QQuickItem* in = f.item(holder);
      QQuickItem* found = nullptr;
      // A depth-first walk that keeps the first icon tile below the named item. The class is
      // matched by prefix because QML appends a generated suffix to it.
      std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
        if (!found && QString::fromLatin1(at->metaObject()->className()).startsWith("AppIconView")) found = at;
        for (QQuickItem* child : at->childItems()) walk(child);
      };
      if (in) walk(in);
      // With no tile found this is an invalid colour, which differs from the expected one, so a
      // missing tile fails the comparison.
      return found ? found->property("tileColor").value<QColor>() : QColor();
    };
    QCOMPARE(tileOf(QStringLiteral("app-1")), QColor(QStringLiteral("#E4572E")));
    f.pushAppScreen(QStringLiteral("1"));
    QTRY_VERIFY(f.top()->objectName() == QLatin1String("app-build"));
    QTRY_COMPARE(tileOf(QStringLiteral("entete-app")), QColor(QStringLiteral("#E4572E")));
  }

  // Polling belongs to the page on top. Once the wizard covers the progress page the 4-second
  // timer has to go, so the jump of 60 seconds brings no new read. Coming back has to read at
  // once, without the clock moving, and then arm the timer again; otherwise the page would show an
  // old state for up to one interval.
  void aScreenAboveStopsPollingAndBackReadsAtOnce() {
    test::ManualClock clock;
    HubFixture f(1000, 900, [](HubFixture& h) {
      h.svc.on("GET", "/api/build",
               fake::Response::json(hubOverview(1, 10, {hubApp(1, "Alpha", {{"id", "b1"}, {"status", "running"}})})));
      h.svc.on("GET", "/api/build/builds/b1",
               fake::Response::json({{"build", {{"id", "b1"}, {"app_id", 1}, {"status", "running"}, {"progress", 40}}},
                                     {"events", fake::Json::array()}}));
    });
    QTRY_VERIFY(f.shown("app-1"));
    QMetaObject::invokeMethod(f.pages(), "pushProgress", Q_ARG(QVariant, QStringLiteral("1")), Q_ARG(QVariant, QStringLiteral("b1")));
    QTRY_VERIFY(f.shown("annuler-compilation"));
    QTRY_COMPARE(f.svc.requestsTo("/api/build/builds/b1").size(), size_t(1));
    QTRY_VERIFY(clock.pending(4s));
    const QVariant wizardProperties = QVariantMap{{QStringLiteral("appId"), QStringLiteral("1")}};
    QMetaObject::invokeMethod(f.pages(), "pushAppWizard", Q_ARG(QVariant, wizardProperties), Q_ARG(QVariant, QVariant()));
    QTRY_VERIFY(f.top()->objectName() == QLatin1String("assistant-app"));
    // The timer is given up some time after the wizard is on top, so its absence is awaited before
    // the clock moves. Otherwise the jump could fire the last poll.
    QTRY_VERIFY(!clock.pending(4s));
    clock.advance(60s);
    QTest::qWait(20);
    QCOMPARE(f.svc.requestsTo("/api/build/builds/b1").size(), size_t(1));
    f.back();
    QTRY_COMPARE(f.svc.requestsTo("/api/build/builds/b1").size(), size_t(2));
    QTRY_VERIFY(clock.pending(4s));
  }

  // The cancel button just opens a question. Declining closes it and sends nothing, and asking
  // again and confirming sends exactly one request. The second half gives the first its weight: it
  // shows that the counted path is the one a real cancel uses.
  void decliningTheCancelSendsNothing() {
    HubFixture f(1000, 900, [](HubFixture& h) {
      h.svc.on("GET", "/api/build",
               fake::Response::json(hubOverview(1, 10, {hubApp(1, "Alpha", {{"id", "b1"}, {"status", "running"}})})));
      h.svc.on("GET", "/api/build/builds/b1",
               fake::Response::json({{"build", {{"id", "b1"}, {"app_id", 1}, {"status", "running"}}}, {"events", fake::Json::array()}}));
    });
    QTRY_VERIFY(f.shown("app-1"));
    QMetaObject::invokeMethod(f.pages(), "pushProgress", Q_ARG(QVariant, QStringLiteral("1")), Q_ARG(QVariant, QStringLiteral("b1")));
    QTRY_VERIFY(f.shown("annuler-compilation"));
    QVERIFY(f.click("annuler-compilation"));
    QTRY_VERIFY(f.shown("continuer-build"));
    QVERIFY(f.click("continuer-build"));
    QTRY_VERIFY(!f.shown("continuer-build"));
    QCOMPARE(f.count("POST", "/api/build/builds/b1/cancel"), size_t(0));
    QVERIFY(f.click("annuler-compilation"));
    QTRY_VERIFY(f.shown("confirmer-annulation"));
    QVERIFY(f.click("confirmer-annulation"));
    QTRY_COMPARE(f.count("POST", "/api/build/builds/b1/cancel"), size_t(1));
  }

  // Takes seven pictures for each of the four pairs of language and mode, 28 in total. The pages
  // are awaited as in the other tests, so a screen that fails to appear also fails here.
  void screenshots() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR not set");
    auto save = [](HubFixture& f, const char* base, const QString& mode, const QString& language) {
      // Gives late layout and painting time to finish before the window is grabbed.
      QTest::qWait(300);
      f.w->window->grabWindow().save(test::screenshotPath(QString::fromLatin1(base), mode, language));
    };
    // Failed at signing while Google's result is ok, so one picture shows done, failed and skipped
    // steps together. It ran from 10:00:05 to 10:03:12, a little over three minutes.
    const fake::Json failed = {{"id", "b2"}, {"app_id", 1}, {"status", "failed"}, {"step", "signing"},
                               {"version_name", "1.4.0"}, {"build_number", 11},
                               {"targets", {"android_aab", "ios_ipa"}}, {"publish", {{"google", true}, {"apple", false}}},
                               {"results", {{"google", {{"status", "ok"}, {"track", "internal"}, {"version_code", 11}}}}},
                               {"error_code", "signing_failed"}, {"error_message", "Signing failed"},
                               {"queued_at", "2026-03-04T10:00:00Z"}, {"started_at", "2026-03-04T10:00:05Z"},
                               {"finished_at", "2026-03-04T10:03:12Z"}};
    const fake::Json running = {{"id", "b3"}, {"app_id", 1}, {"status", "running"}, {"step", "building_android"},
                                {"progress", 40}, {"version_name", "1.4.0"}, {"build_number", 12},
                                {"targets", {"android_aab", "android_apk"}}, {"publish", {{"google", true}}},
                                {"queued_at", "2026-03-04T10:00:00Z"},
                                // Started a few minutes before the picture.
                                {"started_at", QDateTime::currentDateTimeUtc().addSecs(-200).toString(Qt::ISODate).toStdString()}};
    const fake::Json events = fake::Json::array({{{"level", "info"}, {"message", "Preparing the project"}, {"created_at", "2026-03-04T10:00:06Z"}},
                                                 {{"level", "info"}, {"message", "gradle bundleRelease"}, {"source", "runner"}, {"created_at", "2026-03-04T10:00:40Z"}}});
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")})
      for (const QString& mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        // Language and theme are set before any window of this round exists, so the fixtures below
        // are built in them from the start.
        app_->locale.select(language);
        ThemeController::instance()->setMode(mode);
        auto overview = [&](HubFixture& h) {
          // App 1 carries the failed build as its last one, which leaves its build button enabled
          // for the run sheet's picture. The running build b3 is not listed in the overview and is
          // opened by its id.
          h.svc.on("GET", "/api/build",
                   fake::Response::json(hubOverview(3, 10, {hubApp(1, "Café Crème", failed), hubApp(2, "Atlas"), hubApp(3, "Jardin")})));
          h.svc.on("GET", "/api/build/builds/b2", fake::Response::json({{"build", failed}, {"events", events}}));
          h.svc.on("GET", "/api/build/builds/b3", fake::Response::json({{"build", running}, {"events", events}}));
          h.svc.on("GET", "/api/build/builds", fake::Response::json({{"builds", {failed}}}));
        };
        {
          // Each fixture has its own block, so its window and service are gone before the next one
          // is built.
          HubFixture f(1100, 900, overview);
          QTRY_VERIFY(f.shown("app-3"));
          save(f, "store-build-hub", mode, language);
          f.pushAppScreen(QStringLiteral("1"));
          QTRY_VERIFY(f.shown("historique-b2"));
          save(f, "store-build-app", mode, language);
          f.openRunSheet();
          QTRY_VERIFY(f.shown("demarrer-compilation"));
          save(f, "store-build-run-sheet", mode, language);
        }
        {
          // Taller than the hub's window, to make room for the opened log under the steps.
          HubFixture f(1100, 1000, overview);
          QTRY_VERIFY(f.shown("app-1"));
          QMetaObject::invokeMethod(f.pages(), "pushProgress", Q_ARG(QVariant, QStringLiteral("1")), Q_ARG(QVariant, QStringLiteral("b3")));
          QTRY_VERIFY(f.shown("annuler-compilation"));
          QVERIFY(f.click("journal-entete"));
          save(f, "store-build-running", mode, language);
          // Returns to the hub first, so the failed build opens on top of it rather than on top of
          // the running one.
          f.back();
          QMetaObject::invokeMethod(f.pages(), "pushProgress", Q_ARG(QVariant, QStringLiteral("1")), Q_ARG(QVariant, QStringLiteral("b2")));
          QTRY_VERIFY(f.shown("relancer"));
          save(f, "store-build-failed", mode, language);
        }
        {
          HubFixture f(900, 700, {}, {}, QStringLiteral("guest-token"));
          QTRY_VERIFY(f.shown("build-invite"));
          save(f, "store-build-guest", mode, language);
        }
        {
          // Switches the service off before the first load, so the paused view is what the hub
          // opens with.
          HubFixture f(900, 700, [](HubFixture& h) {
            std::lock_guard lock(h.svc.state().lock());
            h.svc.state().slot<fake::StoreBuildDemo>().enabled = false;
          });
          QTRY_VERIFY(f.shown("build-pause"));
          save(f, "store-build-paused", mode, language);
        }
      }
    // Language and theme are shared by the whole process, so they go back to the values a later
    // test would expect.
    app_->locale.select(QStringLiteral("en"));
    ThemeController::instance()->setMode(QStringLiteral("light"));
  }
};

TAVRO_APP_TEST_MAIN(TestStoreBuildHubScreens)
#include "tst_store_build_hub_screens.moc"
