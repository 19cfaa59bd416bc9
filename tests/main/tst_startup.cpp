/*
 * Runs the program's start sequence against a fake service and checks where it ends: the session
 * state in one test, the keyboard focus of the update screen in the other. Each test starts the
 * service, seeds a token or an update verdict, and passes startApp options that supply in-memory
 * preferences, a token store and the service's address. The start is asynchronous, so results are
 * read after waiting on the event loop. The service already runs when its state is seeded, so that
 * state is touched with its lock held.
 */
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "api/api_client.h"
#include "demo/demo_accounts.h"
#include "demo/updates.h"
#include "fake_service.h"
#include "l10n/l10n.h"
#include "main/app_objects.h"
#include "main/tavro_main.h"
#include "util/preferences.h"
#include "services/session_controller.h"
#include "support/api_test_support.h"
#include "support/memory_secure_storage.h"
#include "support/qml_window.h"
#include "support/test_support.h"
#include "updates/update_controller.h"

using namespace tavro;
using namespace tavro::fake;

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  // The whole sequence against the demo service: the interface is up before
  // the session leaves `unknown`, then follows the stored token. A cached
  // account record nested 100,000 deep reads as none.
  void reachesSessionState_data() {
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<bool>("deepCache");
    QTest::addColumn<SessionStatus>("status");
    QTest::newRow("no token") << false << false << SessionStatus::signedOut;
    QTest::newRow("stored token") << true << false << SessionStatus::signedIn;
    QTest::newRow("stored token, deep cached record") << true << true << SessionStatus::signedIn;
    QTest::newRow("no token, deep cached record") << false << true << SessionStatus::signedOut;
  }

  void reachesSessionState() {
    QFETCH(bool, withToken);
    QFETCH(bool, deepCache);
    QFETCH(SessionStatus, status);
    FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    // The stored entries live apart from the storage object: the token inserted here is what the
    // store built later by `options.tokens` reads.
    auto secure = std::make_shared<test::MemorySecureStorage::State>();
    if (withToken) {
      std::lock_guard lock(svc.state().lock());
      secure->entries.insert("tavro.token",
                             QString::fromStdString(demoIssueToken(demoAccounts(svc), "u-1", "Tavro Linux (test)")));
    }
    L10n l10n(QStringLiteral("en"));
    AppObjects objects;
    // Declared after `l10n` and `objects`, so it is destroyed before them when the test returns,
    // also when a failed check returns early.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    StartOptions options;
    // The nested record goes in under the session's own user key before the start gets the
    // preferences, as one left by an earlier run would be.
    options.preferences = [deepCache] {
      auto prefs = std::make_unique<MemoryPreferences>();
      if (deepCache)
        prefs->setString(QString::fromLatin1(SessionController::kUserKey),
                         QString::fromStdString(test::deeplyNested(100'000)));
      return prefs;
    };
    options.tokens = [secure](Preferences& prefs) -> std::unique_ptr<TokenStore> {
      return std::make_unique<SecureTokenStore>(prefs, std::make_unique<test::MemorySecureStorage>(secure));
    };
    options.baseUrl = QString::fromStdString(svc.baseUrlString());
    auto started = test::start(startApp(objects, &engine, options));
    QTRY_VERIFY(started->done);
    QVERIFY(!started->error && !started->otherError);
    QCOMPARE(engine.rootObjects().size(), 1);
    QCOMPARE(objects.session->status(), status);
    // Restoring a stored token counts as one generation; a start without a token leaves the count
    // at 0.
    QCOMPARE(objects.session->generation(), withToken ? 1 : 0);
    if (withToken) {
      QCOMPARE(objects.session->user()->id(), QString("u-1"));
      const Request me = svc.requestsTo("/api/me").front();
      QCOMPARE(me.header("Accept-Language"), std::string("en"));
      QVERIFY(!me.hasHeader("X-Tavro-Device"));
      QVERIFY(me.hasHeader("X-Tavro-Platform"));
    }
    test::settle();
  }

  // A required update: the screen that replaces the program holds the keys,
  // its button focused, so Tab, Space and Return work before any click; also
  // when the check answers after a page behind has taken the keys.
  void requiredUpdateHoldsTheKeys_data() {
    // `late` picks the moment: false sets the verdict before the start, true once a page has the
    // focus. `blocked` adds the body with the `update_required` code to the verdict.
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<bool>("late");
    QTest::newRow("required at start, signed out") << false << false << false;
    QTest::newRow("required at start, signed in") << false << true << false;
    QTest::newRow("every request refused, signed in") << true << true << false;
    QTest::newRow("required once the welcome page has the keys") << false << false << true;
    QTest::newRow("required once the chat has the keys") << false << true << true;
  }
  void requiredUpdateHoldsTheKeys() {
    QFETCH(bool, blocked);
    QFETCH(bool, withToken);
    QFETCH(bool, late);
    FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    auto secure = std::make_shared<test::MemorySecureStorage::State>();
    // Takes the service's lock itself, so it is called with the lock free: before the start, or
    // between two checks.
    const auto requireUpdate = [&] {
      std::lock_guard lock(svc.state().lock());
      UpdatesDemo& updates = svc.state().slot<UpdatesDemo>();
      updates.verdict = demoVerdict("update_required", "1.5.0", "Faster replies.", "Please update.");
      if (blocked) updates.requiredBody = Json{{"code", "update_required"}};
    };
    if (!late) requireUpdate();
    if (withToken) {
      std::lock_guard lock(svc.state().lock());
      secure->entries.insert("tavro.token",
                             QString::fromStdString(demoIssueToken(demoAccounts(svc), "u-1", "Tavro Linux (test)")));
    }
    L10n l10n(QStringLiteral("en"));
    AppObjects objects;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    StartOptions options;
    options.preferences = [] { return std::make_unique<MemoryPreferences>(); };
    options.tokens = [secure](Preferences& prefs) -> std::unique_ptr<TokenStore> {
      return std::make_unique<SecureTokenStore>(prefs, std::make_unique<test::MemorySecureStorage>(secure));
    };
    options.baseUrl = QString::fromStdString(svc.baseUrlString());
    auto started = test::start(startApp(objects, &engine, options));
    QTRY_VERIFY(started->done);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    QVERIFY(window);
    // The window manager gives the window the keys once it is up.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (late) {
      // A page has the keys, then the check says so.
      QTRY_VERIFY(window->activeFocusItem() && window->activeFocusItem() != window->contentItem());
      QVERIFY(UpdateController::instance());
      // The start's own check over first (a check joins the one in flight).
      (void)test::finish(UpdateController::instance()->check());
      // The verdict changes between two checks. With the first one finished, the second cannot
      // join it and has to fetch the new answer.
      requireUpdate();
      (void)test::finish(UpdateController::instance()->check());
    }
    // The lookup is repeated on each poll, so a button that does not exist yet, or is still
    // hidden, means waiting and not failing.
    QQuickItem* button = nullptr;
    QTRY_VERIFY((button = test::findItem(window->contentItem(), QStringLiteral("mise-a-jour-requise-bouton"))) &&
                button->isVisible());
    QTRY_VERIFY2(button->hasActiveFocus(),
                 qPrintable(window->activeFocusItem() ? window->activeFocusItem()->metaObject()->className()
                                                      : "nothing focused"));
    // Tab stays on it and shows where the keys are.
    QTest::keyClick(window, Qt::Key_Tab);
    // `visualFocus` is read by name because the button is held as a plain QQuickItem. Qt Quick
    // Controls sets it when focus came by the keyboard, so focus alone would not satisfy this.
    QTRY_VERIFY(button->hasActiveFocus() && button->property("visualFocus").toBool());
    test::settle();
  }
};

int main(int argc, char** argv) {
  // Written out in place of QTEST_MAIN because one step has to run before the application object
  // exists and the other needs that object. The exit code is the one qExec returns, nonzero when a
  // test fails.
  prepareApplication();
  QGuiApplication app(argc, argv);
  configureApplication(app);
  TestStartup test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
