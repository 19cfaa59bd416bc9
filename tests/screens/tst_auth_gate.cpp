// The root under a session: splash, the signed-out flow and its steps, the
// per-session scope and the life of its chat state, the language options.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "l10n/l10n.h"
#include "main/tavro_app.h"
#include "main/tavro_main.h"
#include "screens/auth_gate_model.h"
#include "state/appearance_controller.h"
#include "state/chat_controller_stub.h"
#include "state/locale_controller.h"
#include "state/preferences.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

// What the gate reads of a session, driven by the test.
class TestSession : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString status MEMBER status NOTIFY changed)
  Q_PROPERTY(int generation MEMBER generation NOTIFY changed)
  Q_PROPERTY(QVariant user MEMBER user NOTIFY changed)
  Q_PROPERTY(bool isGuest MEMBER isGuest NOTIFY changed)
  Q_PROPERTY(bool needsOnboarding MEMBER needsOnboarding NOTIFY changed)

 public:
  // The fields are public and back the properties directly. Writing one from C++ emits nothing, so
  // a bound gate learns of a change through set().
  QString status = QStringLiteral("unknown");
  int generation = 0;
  QVariant user;
  bool isGuest = false;
  bool needsOnboarding = false;
  int guestCalls = 0;
  QVariantList savedLocales;

  // All four values are written before the single signal, so a listener cannot see a new status
  // beside an old generation. Leaving out guest or onboarding resets it to false, and user is left
  // untouched.
  void set(const QString& s, int g, bool guest = false, bool onboarding = false) {
    status = s;
    generation = g;
    isGuest = guest;
    needsOnboarding = onboarding;
    emit changed();
  }
  // Counts the call without changing the status, so the sign-in step stays on screen and the test
  // can carry on from it.
  Q_INVOKABLE void continueAsGuest() { ++guestCalls; }
  // Takes a QVariant so that a null, sent for the automatic choice, can be recorded and told apart
  // from a language code.
  Q_INVOKABLE void saveLocale(const QVariant& code) { savedLocales.append(code); }

 signals:
  void changed();
};

// The same session with its status as the enum unknown, signedOut, signedIn.
class EnumSession : public QObject {
  Q_OBJECT
  Q_PROPERTY(Status status MEMBER status NOTIFY changed)
  Q_PROPERTY(int generation MEMBER generation NOTIFY changed)

 public:
  // The order matters: the data rows below pass 0, 1 and 2 and cast them to these values. Q_ENUM
  // registers the names with the meta-object system, so a reader of the property can get
  // "signedIn" and not just a number.
  enum class Status { unknown, signedOut, signedIn };
  Q_ENUM(Status)
  Status status = Status::unknown;
  int generation = 0;

 signals:
  void changed();
};

namespace {

// Searches depth first, the item itself before its children, and returns the first match. It walks
// childItems(), the visual tree, which can differ from the QObject ownership tree. A null root
// gives null.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findItem(child, name)) return found;
  return nullptr;
}

// Counts chat states made by the gate and their destruction.
struct ChatCounter {
  // The totals run across the whole test object and are not reset between slots, so absolute
  // comparisons depend on which slots ran before.
  int made = 0;
  int destroyed = 0;
  // QPointers turn null when their object is deleted, so the list keeps no dangling pointers to
  // chats that are gone.
  QList<QPointer<tavro::ChatControllerStub>> chats;
};

}  // namespace

class TestAuthGate : public QObject {
  Q_OBJECT

 private:
  // Declared first so that it is destroyed last: the locale and appearance controllers and the
  // chats are all given this object. For the same reason app_ comes after the objects passed to
  // it.
  tavro::MemoryPreferences prefs_;
  std::unique_ptr<tavro::L10n> l10n_;
  std::unique_ptr<tavro::LocaleController> locale_;
  std::unique_ptr<tavro::AppearanceController> appearance_;
  std::unique_ptr<tavro::TavroApp> app_;
  ChatCounter counter_;

  // Returns the item only if it exists and is effectively visible, so a page that is loaded but
  // hidden counts as not shown.
  QQuickItem* shown(QQuickWindow* window, const QString& name) {
    QQuickItem* item = findItem(window->contentItem(), name);
    return item && item->isVisible() ? item : nullptr;
  }

 private slots:
  void initTestCase() {
    l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en"));
    // The lambda stands in for the system's language list, so the automatic choice gives French on
    // any machine that runs the test.
    locale_ = std::make_unique<tavro::LocaleController>(prefs_, [] { return QStringList{QStringLiteral("fr-FR")}; });
    appearance_ = std::make_unique<tavro::AppearanceController>(prefs_, tavro::ThemeController::instance());
    app_ = std::make_unique<tavro::TavroApp>(*locale_, *tavro::ThemeController::instance(), *l10n_);
    // The factory is static and so serves the gates of all the tests here. It captures this, which
    // is why cleanupTestCase() replaces it with an empty one.
    tavro::AuthGateModel::setChatFactory([this](bool guest) -> QObject* {
      // Created without a parent: the factory keeps only a QPointer to it, and the destruction
      // counts below show that the chat ends with its session.
      auto* chat = new tavro::ChatControllerStub(nullptr, nullptr, guest, &prefs_);
      ++counter_.made;
      counter_.chats.append(chat);
      // Using the test as the connection's context ends the connection with it, so the lambda
      // cannot touch the counter after the test object is gone.
      connect(chat, &QObject::destroyed, this, [this] { ++counter_.destroyed; });
      return chat;
    });
  }

  void cleanupTestCase() { tavro::AuthGateModel::setChatFactory({}); }

  void followsTheSessionInTheMainWindow() {
    tavro::test::WarningCollector warnings;
    // Declared before the engine, so it outlives the QML that holds a pointer to it.
    TestSession session;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Has to come before load(), because initial properties apply to roots created afterwards.
    engine.setInitialProperties({{QStringLiteral("session"), QVariant::fromValue<QObject*>(&session)}});
    engine.load(QUrl(QString::fromLatin1(tavro::mainQmlUrl())));
    // A main file that fails to load leaves the list empty, so the size is checked before first()
    // is called.
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    QCOMPARE(window->title(), QStringLiteral("Tavro"));

    // Start: the splash while the session is restored.
    QVERIFY(shown(window, QStringLiteral("splash")));
    QVERIFY(!shown(window, QStringLiteral("accueil")));

    // No token: the welcome step.
    session.set(QStringLiteral("signedOut"), 0);
    QTRY_VERIFY(shown(window, QStringLiteral("accueil")));
    QVERIFY(!shown(window, QStringLiteral("splash")));
    // Being signed out must not create a chat state. Comparing with zero works because this is the
    // first slot to create a gate.
    QCOMPARE(counter_.made, 0);

    // Sign-in step, back, and continuing as a guest from it.
    QMetaObject::invokeMethod(findItem(window->contentItem(), QStringLiteral("welcomeSignIn")), "clicked");
    QTRY_VERIFY(shown(window, QStringLiteral("connexion")) && !shown(window, QStringLiteral("accueil")));
    // Emits the button's signal by name, without mouse or geometry. The handlers run within the
    // call, so the guest count can be compared on the next line without waiting.
    QMetaObject::invokeMethod(findItem(window->contentItem(), QStringLiteral("authGuest")), "clicked");
    QCOMPARE(session.guestCalls, 1);
    QMetaObject::invokeMethod(findItem(window->contentItem(), QStringLiteral("authBack")), "clicked");
    QTRY_VERIFY(shown(window, QStringLiteral("accueil")) && !shown(window, QStringLiteral("connexion")));
    // Leaves the flow on the sign-in step on purpose: after the later sign-out, finding the
    // welcome step proves that the flow was reset and not simply shown again.
    QMetaObject::invokeMethod(findItem(window->contentItem(), QStringLiteral("welcomeCreateAccount")), "clicked");
    QTRY_VERIFY(shown(window, QStringLiteral("connexion")));

    // A stored token: the per-session scope with its chat state.
    session.set(QStringLiteral("signedIn"), 1, /*guest=*/true);
    QTRY_VERIFY(shown(window, QStringLiteral("chat")));
    QVERIFY(shown(window, QStringLiteral("sessionScope")));
    QVERIFY(!shown(window, QStringLiteral("connexion")));
    QCOMPARE(counter_.made, 1);
    // Held as a QPointer so that the test can later see the deletion as a null pointer.
    QPointer<tavro::ChatControllerStub> first = counter_.chats.last();
    QCOMPARE(first->initCount(), 1);
    QVERIFY(first->guest());
    // The page must be given the very object the factory made, not a second one.
    QCOMPARE(findItem(window->contentItem(), QStringLiteral("chat"))->property("chat").value<QObject*>(), first.data());

    // Same generation (a guest who became a full account): same chat state, told.
    session.set(QStringLiteral("signedIn"), 1, /*guest=*/false, /*onboarding=*/true);
    QTRY_VERIFY(shown(window, QStringLiteral("accueil-compte")));
    // The generation decides whether a chat state is replaced. It is still 1 here, so a change of
    // guest or onboarding must reuse the existing one.
    QCOMPARE(counter_.made, 1);
    QVERIFY(!first->guest());
    session.set(QStringLiteral("signedIn"), 1);
    QTRY_VERIFY(shown(window, QStringLiteral("chat")) && !shown(window, QStringLiteral("accueil-compte")));

    // A new generation destroys the old chat state.
    session.set(QStringLiteral("signedIn"), 2);
    // Compared without waiting: the replacement is made, and the old state disposed, while the
    // changed signal is being handled. The deletion itself may come later, so the count of
    // destroyed states is polled.
    QCOMPARE(counter_.made, 2);
    QVERIFY(first->disposed());
    QTRY_COMPARE(counter_.destroyed, 1);
    QVERIFY(!first);
    QTRY_VERIFY(shown(window, QStringLiteral("chat")));

    // Sign-out: the chat state goes, and the flow starts again at welcome.
    session.set(QStringLiteral("signedOut"), 2);
    // The generation stays at 2, so leaving the signed-in status is enough on its own to end the
    // chat state.
    QTRY_COMPARE(counter_.destroyed, 2);
    QTRY_VERIFY(shown(window, QStringLiteral("accueil")));
    QVERIFY(!shown(window, QStringLiteral("connexion")));
    QVERIFY(!shown(window, QStringLiteral("chat")));

    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  // The status travels as an int and is cast back in the test, so the enum needs no registration
  // as a test data type.
  void readsAnEnumStatus_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("page");
    QTest::newRow("unknown") << 0 << "splash";
    QTest::newRow("signedOut") << 1 << "signedOut";
    QTest::newRow("signedIn") << 2 << "signedIn";
  }
  void readsAnEnumStatus() {
    QFETCH(int, status);
    QFETCH(QString, page);
    EnumSession session;
    session.status = static_cast<EnumSession::Status>(status);
    // Set along with the status before the gate sees the session, so the gate has to read the
    // current values when attached and cannot wait for a change signal.
    session.generation = 4;
    tavro::AuthGateModel gate;
    gate.setSession(&session);
    QCOMPARE(gate.page(), page);
    // One comparison covers both directions: a chat must exist on the signed-in page and must not
    // exist on the others.
    QCOMPARE(gate.chat() != nullptr, page == QLatin1String("signedIn"));
  }

  void gateWithoutSessionShowsTheSplash() {
    tavro::AuthGateModel gate;
    QCOMPARE(gate.page(), QStringLiteral("splash"));
    // Held by pointer so that the session can be destroyed while the gate still refers to it. The
    // gate must then return to the splash and drop its chat, without reading the deleted object.
    auto session = std::make_unique<TestSession>();
    gate.setSession(session.get());
    session->set(QStringLiteral("signedIn"), 1);
    QVERIFY(gate.chat());
    session.reset();  // the session object goes away
    QCOMPARE(gate.page(), QStringLiteral("splash"));
    QVERIFY(!gate.chat());
  }

  void languageOptionsChooseAndTellTheAccount() {
    tavro::test::WarningCollector warnings;
    TestSession session;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The wrapper forwards session through an alias and counts the chosen signal in a plain
    // property, so C++ can read it without a spy.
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
    // Assigned after creation, so the options must also load without a session and raise no
    // warning while doing so.
    root->setProperty("session", QVariant::fromValue<QObject*>(&session));
    auto* item = qobject_cast<QQuickItem*>(root.get());

    // Chosen explicitly because the locale controller is shared by the slots and its earlier value
    // is not known here.
    locale_->select(QStringLiteral("auto"));
    QQuickItem* automatic = findItem(item, QStringLiteral("langue-auto"));
    QVERIFY(automatic);
    QVERIFY(automatic->property("highlighted").toBool());
    QVERIFY(!findItem(item, QStringLiteral("langue-de"))->property("highlighted").toBool());
    QCOMPARE(findItem(item, QStringLiteral("languageOptions"))->property("l10n").value<QObject*>(), l10n_->l10n());

    QMetaObject::invokeMethod(findItem(item, QStringLiteral("langue-de")), "clicked");
    QCOMPARE(root->property("chosenCount").toInt(), 1);
    // One click has to reach three places: the locale controller, the loaded texts and the session
    // that saves the choice for the account.
    QCOMPARE(locale_->language(), QStringLiteral("de"));
    QCOMPARE(l10n_->language(), QStringLiteral("de"));
    QCOMPARE(session.savedLocales, (QVariantList{QStringLiteral("de")}));
    QTRY_VERIFY(findItem(item, QStringLiteral("langue-de"))->property("highlighted").toBool());

    QMetaObject::invokeMethod(findItem(item, QStringLiteral("langue-auto")), "clicked");
    // Automatic resolves through the list given in initTestCase, where "fr-FR" becomes "fr".
    QCOMPARE(locale_->language(), QStringLiteral("fr"));
    QCOMPARE(session.savedLocales.size(), 2);
    // The session is told null, not the resolved "fr", so the account keeps the automatic choice
    // itself.
    QVERIFY(session.savedLocales.last().isNull());
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
    locale_->select(QStringLiteral("en"));
  }
};

// A hand-written main replaces the usual macro because setup is needed on both sides of the
// application object: prepareApplication() runs before it exists, and configureApplication() takes
// it as an argument.
int main(int argc, char** argv) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  // Created after the application and therefore destroyed before it, along with the controllers it
  // owns.
  TestAuthGate test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_auth_gate.moc"
