// The desktop shortcuts and the command receiver in the root of the
// interface, over a real session and chat state against the fake service:
// which keys announce a command and when, the new conversation and the one
// settings window, links that wait for the chat (sign-in, onboarding, a
// sign-out in between) and open in order, and a prompt put over a draft.

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "auth/auth_gate_controller.h"
#include "chat/chat_controller.h"
#include "chat/composer_state.h"
#include "demo/content_store.h"
#include "desktop/app_commands.h"
#include "desktop/conversation_links.h"
#include "desktop/prompt_links.h"
#include "settings/settings_launcher.h"
#include "support/screen_fixture.h"
#include "support/screen_test.h"

using namespace tavro;

namespace {

const QString kFirst = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaa");
const QString kSecond = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbb");

// Ctrl+N presses that reach an item.
class CtrlNCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_N && key->modifiers() == Qt::ControlModifier) ++count;
    }
    return false;
  }
};

struct Shell : test::ScreenFixture {
  explicit Shell(const std::function<void(ScreenFixture&)>& prepare = {})
      : ScreenFixture(
            "DesktopShell { anchors.fill: parent; session: root.session\n"
            "    AuthGate { anchors.fill: parent; session: root.session\n"
            "        sessionScope: \"qrc:/qt/qml/Tavro/main/SessionScope.qml\" } }",
            1200, 800, [&](ScreenFixture& f) {
              f.svc.state().slot<fake::ContentStore>().replyDelayMs = 0;
              if (prepare) prepare(f);
            }) {}
  ~Shell() {
    SettingsLauncher::instance()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  ChatController* chat() const {
    QQuickItem* scope = item(QStringLiteral("sessionScope"));
    return scope ? scope->property("chat").value<ChatController*>() : nullptr;
  }
  void setOnboarding(bool needed) {
    std::lock_guard lock(svc.state().lock());
    for (auto& [id, account] : accounts().accounts)
      if (account.user.value("email", "") == "demo@tavro.app") account.user["needs_onboarding"] = needed;
  }
  bool signIn() { return run(session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {})); }
  QString focused() const {
    QQuickItem* item = window->activeFocusItem();
    return item ? item->objectName() : QString();
  }
  int settingsWindows() const {
    int count = 0;
    // Placed in the application window's own content item.
    for (QQuickItem* child : window->property("contentItem").value<QQuickItem*>()->childItems())
      if (child->objectName() == QLatin1String("parametres") && child->isVisible()) ++count;
    return count;
  }
  int posts(const std::string& path) const {
    int count = 0;
    for (const fake::Request& request : svc.requestsTo(path)) count += request.method == "POST" ? 1 : 0;
    return count;
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(window.get(), key, modifiers); }
  /// Commands travel through the event loop: lets them arrive.
  void settle() { QCoreApplication::processEvents(); }
};

}  // namespace

class TestAppCommands : public test::ScreenTest {
  Q_OBJECT

  Shell* current_ = nullptr;

  void clearLinks() {
    (void)ConversationLinks::instance()->take();
    (void)PromptLinks::instance()->take();
  }

 private slots:
  void initTestCase() {
    makeApp();
    AuthGateController::setChatFactory([this](bool guest) -> ChatController* {
      return current_ ? new ChatController(*current_->api, nullptr, guest, current_->prefs) : nullptr;
    });
  }
  void cleanupTestCase() { AuthGateController::setChatFactory({}); }
  void cleanup() {
    current_ = nullptr;
    clearLinks();
  }

  void shortcuts() {
    Shell s;
    current_ = &s;
    QSignalSpy commands(AppCommands::instance(), &AppCommands::command);
    QTRY_VERIFY(s.shown(QStringLiteral("accueil")));
    QVERIFY(s.click(QStringLiteral("welcomeSignIn")));
    QTRY_VERIFY(s.shown(QStringLiteral("champ-courriel-connexion")));

    // Before sign-in Ctrl+N goes on to the focused field.
    QQuickItem* field = s.item(QStringLiteral("champ-courriel-connexion"));
    field->forceActiveFocus();
    CtrlNCounter reached;
    field->installEventFilter(&reached);
    s.press(Qt::Key_N, Qt::ControlModifier);
    s.settle();
    QCOMPARE(reached.count, 1);
    QCOMPARE(commands.count(), 0);
    field->removeEventFilter(&reached);

    QVERIFY(s.signIn());
    QTRY_VERIFY(s.shown(QStringLiteral("chat")));
    QTRY_VERIFY(s.chat());
    ChatController* chat = s.chat();

    // Other modifiers and key repeats announce nothing.
    for (Qt::KeyboardModifiers modifiers : {Qt::ControlModifier | Qt::ShiftModifier,
                                            Qt::ControlModifier | Qt::AltModifier,
                                            Qt::ControlModifier | Qt::MetaModifier})
      s.press(Qt::Key_N, modifiers);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QStringLiteral("n"), true);
    QCoreApplication::sendEvent(s.window.get(), &repeat);
    s.settle();
    QCOMPARE(commands.count(), 0);

    // Ctrl+N: a new conversation with the composer focused.
    s.window->contentItem()->forceActiveFocus();
    const int focusRequests = chat->composerFocus();
    s.press(Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(commands.count(), 1);
    QTRY_COMPARE(chat->composerFocus(), focusRequests + 1);
    QTRY_COMPARE(s.focused(), QStringLiteral("composerField"));
    QCOMPARE(chat->currentIdText(), QString());

    // Ctrl+, twice: one settings window.
    s.press(Qt::Key_Comma, Qt::ControlModifier);
    s.press(Qt::Key_Comma, Qt::ControlModifier);
    QTRY_COMPARE(commands.count(), 3);
    QTRY_VERIFY(SettingsLauncher::instance()->current());
    s.settle();
    QCOMPARE(s.settingsWindows(), 1);

    // Ctrl+N with it open: it closes, the composer takes the focus.
    s.press(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(!SettingsLauncher::instance()->current());
    QTRY_COMPARE(s.focused(), QStringLiteral("composerField"));

    // Closed: Ctrl+, opens it again.
    s.press(Qt::Key_Comma, Qt::ControlModifier);
    QTRY_VERIFY(SettingsLauncher::instance()->current());
    SettingsLauncher::instance()->close();
    s.press(Qt::Key_Comma, Qt::ControlModifier);
    QTRY_VERIFY(SettingsLauncher::instance()->current());
  }

  // Two conversation links before sign-in, the account in onboarding, a
  // sign-out, a sign-in: the second opens, the first never; Ctrl+N during
  // onboarding started nothing.
  void linksWaitForTheChat() {
    Shell s;
    current_ = &s;
    QSignalSpy commands(AppCommands::instance(), &AppCommands::command);
    QTRY_VERIFY(s.shown(QStringLiteral("accueil")));
    ConversationLinks::receive(kFirst);
    ConversationLinks::receive(kSecond);

    s.setOnboarding(true);
    QVERIFY(s.signIn());
    QTRY_VERIFY(s.shown(QStringLiteral("accueil-compte")));
    s.press(Qt::Key_N, Qt::ControlModifier);
    s.settle();
    QCOMPARE(commands.count(), 0);
    QCOMPARE(*ConversationLinks::instance()->pending(), kSecond);

    QVERIFY(s.run(s.session->logout()));
    QTRY_VERIFY(s.shown(QStringLiteral("accueil")));
    QCOMPARE(*ConversationLinks::instance()->pending(), kSecond);

    s.setOnboarding(false);
    QVERIFY(s.signIn());
    QTRY_VERIFY(!ConversationLinks::instance()->pending());
    QTRY_VERIFY(s.sent(qPrintable("/api/conversations/" + kSecond)) > 0);
    QCOMPARE(s.sent(qPrintable("/api/conversations/" + kFirst)), size_t(0));
    QCOMPARE(commands.count(), 0);
  }

  // A prompt and a conversation pending together: the prompt's new
  // conversation first, then the conversation, which stays on screen. An
  // empty prompt starts a new conversation with the composer focused.
  void promptThenConversation() {
    Shell s;
    current_ = &s;
    QVERIFY(s.signIn());
    QTRY_VERIFY(s.chat() && s.sent("/api/conversations") > 0);
    ChatController* chat = s.chat();
    {
      std::lock_guard lock(s.svc.state().lock());
      for (auto& [key, content] : s.svc.state().slot<fake::ContentStore>().accounts)
        content.conversations.push_back({{"id", kFirst.toStdString()},
                                         {"title", "Linked"},
                                         {"updated_at", "2026-12-14T10:00:00Z"},
                                         {"starred", false},
                                         {"project_id", nullptr},
                                         {"unread", false}});
    }
    PromptLinks::receive(QStringLiteral("Summarise this week"));
    ConversationLinks::receive(kFirst);
    QTRY_COMPARE(chat->currentIdText(), kFirst);
    QVERIFY(!PromptLinks::instance()->pending());
    // Put in the composer, never sent.
    QCOMPARE(chat->composer()->text(), QStringLiteral("Summarise this week"));
    QCOMPARE(s.posts("/api/conversations"), 0);
    QCOMPARE(s.posts("/api/conversations/" + kFirst.toStdString() + "/messages"), 0);

    chat->composer()->setText(QString());
    s.window->contentItem()->forceActiveFocus();
    PromptLinks::receive(QString());
    QTRY_COMPARE(chat->currentIdText(), QString());
    QTRY_COMPARE(s.focused(), QStringLiteral("composerField"));
    QCOMPARE(chat->composer()->text(), QString());
  }

  // A link's prompt over a typed draft becomes the composer's whole text,
  // with the caret after it; one undo brings the draft back. Typing after a
  // prompt goes after it, not before.
  void promptOverADraft() {
    Shell s;
    current_ = &s;
    QVERIFY(s.signIn());
    QTRY_VERIFY(s.chat() && s.sent("/api/conversations") > 0);
    ChatController* chat = s.chat();
    QTRY_VERIFY(s.item(QStringLiteral("composerField")));
    QQuickItem* field = s.item(QStringLiteral("composerField"));
    const auto fieldText = [field] { return field->property("text").toString(); };
    s.type(QStringLiteral("composerField"), QStringLiteral("half a thought"));
    QCOMPARE(chat->composer()->text(), QStringLiteral("half a thought"));

    const QString prompt = QStringLiteral("Summarise this week");
    PromptLinks::receive(prompt);
    QTRY_COMPARE(fieldText(), prompt);
    QCOMPARE(chat->composer()->text(), prompt);
    QTRY_COMPARE(s.focused(), QStringLiteral("composerField"));
    QTRY_COMPARE(field->property("cursorPosition").toInt(), int(prompt.size()));
    s.press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(fieldText(), QStringLiteral("half a thought"));
    QCOMPARE(chat->composer()->text(), QStringLiteral("half a thought"));
    QCOMPARE(s.posts("/api/conversations"), 0);

    PromptLinks::receive(QStringLiteral("Cold start link"));
    QTRY_COMPARE(fieldText(), QStringLiteral("Cold start link"));
    QTRY_COMPARE(field->property("cursorPosition").toInt(), 15);
    test::keyClicks(s.window.get(), QStringLiteral(" now"));
    QCOMPARE(chat->composer()->text(), QStringLiteral("Cold start link now"));
  }
};

QTEST_MAIN(TestAppCommands)
#include "tst_app_commands.moc"
