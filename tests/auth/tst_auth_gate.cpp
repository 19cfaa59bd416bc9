// The root under a session: splash, the signed-out flow and its steps, the
// per-session scope and the life of its chat state, the language options.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "demo/demo_accounts.h"
#include "fake_service.h"
#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "main/tavro_main.h"
#include "chat/chat_controller.h"
#include "services/appearance_controller.h"
#include "auth/auth_gate_controller.h"
#include "services/locale_controller.h"
#include "util/preferences.h"
#include "services/session_controller.h"
#include "services/token_store.h"
#include "support/api_test_support.h"
#include "support/memory_secure_storage.h"
#include "support/screen_test.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

namespace {

using tavro::test::findItem;

// Counts chat states made by the gate and their destruction.
struct ChatCounter {
  int made = 0;
  int destroyed = 0;
  int disposedFirst = 0;  ///< destroyed after the gate disposed them
  QList<QPointer<tavro::ChatController>> chats;
};

// A chat state that tells the counter whether it was disposed before it went.
// Importing the browser engine's QML module registers three value types with a warning each.
static QStringList withoutEngineTypes(QStringList warnings) {
  warnings.removeIf([](const QString& w) {
    return w.endsWith(QLatin1String("is neither a QObject, nor default- and copy-constructible. You should not use it as a QML type.")) &&
           (w.startsWith(QLatin1String("QWebEngineCertificateError")) || w.startsWith(QLatin1String("QWebEngineFullScreenRequest")) ||
            w.startsWith(QLatin1String("QWebEngineLoadingInfo")));
  });
  return warnings;
}

class CountedChat : public tavro::ChatController {
 public:
  CountedChat(tavro::ApiClient& api, bool guest, tavro::Preferences& preferences, ChatCounter& counter)
      : ChatController(api, nullptr, guest, preferences), counter_(counter) {}
  ~CountedChat() override {
    if (isDisposed()) ++counter_.disposedFirst;
  }

 private:
  ChatCounter& counter_;
};

// The demo service and a session over it, driven through the service's own
// sign-in flows.
using SessionFixture = tavro::test::SessionFixture;

}  // namespace

class TestAuthGate : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  // The computer is set to French: the language "auto" follows it.
  TestAuthGate() : ScreenTest(QStringLiteral("fr-FR")) {}

 private:
  tavro::MemoryPreferences prefs_;
  ChatCounter counter_;
  // The chat states' own service, living as long as the test: their first
  // loads may still be on the way when a test's session ends.
  tavro::fake::FakeService chatSvc_;
  std::unique_ptr<tavro::test::TestClient> chatApi_;

  QQuickItem* shown(QQuickWindow* window, const QString& name) {
    QQuickItem* item = findItem(window->contentItem(), name);
    return item && item->isVisible() ? item : nullptr;
  }

 private slots:
  void initTestCase() {
    makeApp();
    QVERIFY(chatSvc_.start());
    chatApi_ = tavro::test::clientFor(tavro::test::baseOf(chatSvc_));
    tavro::AuthGateController::setChatFactory([this](bool guest) -> tavro::ChatController* {
      auto* chat = new CountedChat(*chatApi_, guest, prefs_, counter_);
      ++counter_.made;
      counter_.chats.append(chat);
      connect(chat, &QObject::destroyed, this, [this] { ++counter_.destroyed; });
      return chat;
    });
  }

  void cleanupTestCase() { tavro::AuthGateController::setChatFactory({}); }

  void followsTheSessionInTheMainWindow() {
    tavro::test::WarningCollector warnings;
    SessionFixture f;
    tavro::SessionController& session = *f.session;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("session"), QVariant::fromValue(&session)}});
    engine.load(QUrl(QString::fromLatin1(tavro::mainQmlUrl())));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    QCOMPARE(window->title(), QStringLiteral("Tavro"));
    const auto click = [window](const char* name) {
      QQuickItem* item = findItem(window->contentItem(), QString::fromLatin1(name));
      QVERIFY2(item, name);
      QMetaObject::invokeMethod(item, "clicked");
    };

    // Start: the splash while the session is restored.
    QVERIFY(shown(window, QStringLiteral("splash")));
    QVERIFY(!shown(window, QStringLiteral("accueil")));

    // No token: the welcome step.
    QVERIFY(f.run(session.restore()));
    QTRY_VERIFY(shown(window, QStringLiteral("accueil")));
    QVERIFY(!shown(window, QStringLiteral("splash")));
    QCOMPARE(counter_.made, 0);

    // Sign-in step; continuing as a guest fails and says why on the screen.
    click("welcomeSignIn");
    QTRY_VERIFY(shown(window, QStringLiteral("connexion")) && !shown(window, QStringLiteral("accueil")));
    f.svc.on("POST", "/api/auth/guest", tavro::fake::Response::error(503, "unavailable"));
    click("continuer-sans-compte");
    QTRY_VERIFY(shown(window, QStringLiteral("erreur-connexion")));
    QCOMPARE(shown(window, QStringLiteral("erreur-connexion"))->property("text").toString(), app_->l10nHost.l10n()->errorServer());
    QCOMPARE(session.status(), tavro::SessionStatus::signedOut);
    QCOMPARE(f.svc.requestsTo("/api/auth/guest").size(), size_t(1));

    // Back, and a new sign-in step without the old failure.
    f.svc.clearRoutes();
    click("authBack");
    QTRY_VERIFY(shown(window, QStringLiteral("accueil")) && !shown(window, QStringLiteral("connexion")));
    click("welcomeCreateAccount");
    QTRY_VERIFY(shown(window, QStringLiteral("connexion")));
    QVERIFY(!shown(window, QStringLiteral("erreur-connexion")));

    // A guest session: the per-session scope with its chat state.
    click("continuer-sans-compte");
    QTRY_VERIFY(shown(window, QStringLiteral("chat")));
    QVERIFY(shown(window, QStringLiteral("sessionScope")));
    QVERIFY(!shown(window, QStringLiteral("connexion")));
    QCOMPARE(session.generation(), 1);
    QCOMPARE(counter_.made, 1);
    QPointer<tavro::ChatController> first = counter_.chats.last();
    // Its first load started at once.
    QTRY_VERIFY(!chatSvc_.requestsTo("/api/conversations").empty());
    QVERIFY(first->guest());
    QCOMPARE(findItem(window->contentItem(), QStringLiteral("chat"))->property("chat").value<QObject*>(), first.data());

    // Same generation (the guest became a full account): same chat state, told.
    {
      std::lock_guard lock(f.svc.state().lock());
      tavro::fake::demoAccounts(f.svc).emailCodes["new@example.org"] = "111111";
    }
    QVERIFY(f.run(session.verifyEmailCode(QStringLiteral("111111"), QStringLiteral("new@example.org"))));
    QCOMPARE(session.generation(), 1);
    QTRY_VERIFY(shown(window, QStringLiteral("accueil-compte")));
    QCOMPARE(counter_.made, 1);
    QVERIFY(!first->guest());
    QVERIFY(f.run(session.completeOnboarding({.acceptTerms = true, .confirmAge = true, .name = QStringLiteral("New")})));
    session.finishOnboarding();
    QTRY_VERIFY(shown(window, QStringLiteral("chat")) && !shown(window, QStringLiteral("accueil-compte")));

    // Another account: a new generation destroys the old chat state.
    QVERIFY(f.run(session.login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {})));
    QCOMPARE(session.generation(), 2);
    QCOMPARE(counter_.made, 2);
    QTRY_COMPARE(counter_.destroyed, 1);
    QCOMPARE(counter_.disposedFirst, 1);
    QVERIFY(!first);
    QTRY_VERIFY(shown(window, QStringLiteral("chat")));

    // Sign-out: the chat state goes, and the flow starts again at welcome.
    QVERIFY(f.run(session.logout()));
    QTRY_COMPARE(counter_.destroyed, 2);
    QCOMPARE(counter_.disposedFirst, 2);
    QTRY_VERIFY(shown(window, QStringLiteral("accueil")));
    QVERIFY(!shown(window, QStringLiteral("connexion")));
    QVERIFY(!shown(window, QStringLiteral("chat")));

    QVERIFY2(withoutEngineTypes(warnings.warnings()).isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  // The page and the chat state follow the session's status.
  void pageFollowsTheStatus_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<tavro::AuthGateController::Page>("page");
    QTest::newRow("unknown") << "none" << tavro::AuthGateController::Page::splash;
    QTest::newRow("signedOut") << "restore" << tavro::AuthGateController::Page::signedOut;
    QTest::newRow("signedIn") << "guest" << tavro::AuthGateController::Page::signedIn;
  }
  void pageFollowsTheStatus() {
    QFETCH(QString, step);
    QFETCH(tavro::AuthGateController::Page, page);
    SessionFixture f;
    if (step == QLatin1String("restore")) QVERIFY(f.run(f.session->restore()));
    if (step == QLatin1String("guest")) QVERIFY(f.run(f.session->continueAsGuestTask()));
    tavro::AuthGateController gate;
    gate.setSession(f.session.get());
    QCOMPARE(gate.page(), page);
    QCOMPARE(gate.chat() != nullptr, page == tavro::AuthGateController::Page::signedIn);
    QCOMPARE(gate.scopeKey(), page == tavro::AuthGateController::Page::signedIn ? QStringLiteral("signedIn:1")
                              : page == tavro::AuthGateController::Page::signedOut ? QStringLiteral("signedOut")
                                                                                    : QStringLiteral("splash"));
  }

  void gateWithoutSessionShowsTheSplash() {
    tavro::AuthGateController gate;
    QCOMPARE(gate.page(), tavro::AuthGateController::Page::splash);
    auto f = std::make_unique<SessionFixture>();
    gate.setSession(f->session.get());
    QVERIFY(f->run(f->session->continueAsGuestTask()));
    QVERIFY(gate.chat());
    f->session.reset();  // the session object goes away
    QCOMPARE(gate.page(), tavro::AuthGateController::Page::splash);
    QVERIFY(!gate.chat());
  }

  void languageOptionsChooseAndTellTheAccount() {
    tavro::test::WarningCollector warnings;
    SessionFixture f;
    QVERIFY(f.run(f.session->continueAsGuestTask()));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Tavro
      Item {
        width: 400; height: 600
        property alias session: options.session
        property int chosenCount: 0
        LanguageOptions { id: options; width: parent.width; onChosen: parent.chosenCount++ }
      }
    )",
                      QUrl(QStringLiteral("qrc:/gate_test/Options.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    root->setProperty("session", QVariant::fromValue(f.session.get()));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    // The locale the account's language is sent in.
    const auto sentLocales = [&f] {
      QStringList out;
      for (const tavro::fake::Request& r : f.svc.requestsTo("/api/me"))
        if (r.method == "PATCH" && r.json().contains("locale")) out << tavro::test::js(r.json()["locale"]);
      return out;
    };

    app_->locale.select(QStringLiteral("auto"));
    QQuickItem* automatic = findItem(item, QStringLiteral("langue-auto"));
    QVERIFY(automatic);
    QVERIFY(automatic->property("highlighted").toBool());
    QVERIFY(!findItem(item, QStringLiteral("langue-de"))->property("highlighted").toBool());
    QCOMPARE(findItem(item, QStringLiteral("languageOptions"))->property("l10n").value<QObject*>(), app_->l10nHost.l10n());

    QMetaObject::invokeMethod(findItem(item, QStringLiteral("langue-de")), "clicked");
    QCOMPARE(root->property("chosenCount").toInt(), 1);
    QCOMPARE(app_->locale.language(), QStringLiteral("de"));
    QCOMPARE(app_->l10nHost.language(), QStringLiteral("de"));
    QTRY_COMPARE(sentLocales(), (QStringList{R"("de")"}));
    QTRY_VERIFY(findItem(item, QStringLiteral("langue-de"))->property("highlighted").toBool());

    QMetaObject::invokeMethod(findItem(item, QStringLiteral("langue-auto")), "clicked");
    QCOMPARE(app_->locale.language(), QStringLiteral("fr"));
    QTRY_COMPARE(sentLocales(), (QStringList{R"("de")", "null"}));
    QVERIFY2(withoutEngineTypes(warnings.warnings()).isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
    app_->locale.select(QStringLiteral("en"));
  }
};

TAVRO_APP_TEST_MAIN(TestAuthGate)
#include "tst_auth_gate.moc"
