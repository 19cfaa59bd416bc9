// The composer offscreen over a signed-in session and a chat state against
// the fake service: the keys that send and those that only write, the sends
// it refuses without a line break, the guest's counter, the tier sheet's
// locks, the web-search entry of the attach menu, and screenshots when
// TAVRO_SCREENSHOT_DIR names a folder.

#include <QAccessible>
#include <QDir>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

#include "demo/content_store.h"
#include "chat/chat_controller.h"
#include "composer/composer_controller.h"
#include "support/screen_fixture.h"

using namespace tavro;

namespace {

// The QML under test. Its session comes from `root`, which the fixture's scene provides, while the
// chat is absent here and is set as a property once the C++ object exists. Mirroring is a binding,
// so an Arabic run lays the composer and its children out from right to left.
const char* const kComposer =
    "Composer { objectName: \"composer\"; anchors.left: parent.left; anchors.right: parent.right;"
    " anchors.bottom: parent.bottom; anchors.margins: 24; session: root.session;"
    " LayoutMirroring.enabled: TavroApp.rightToLeft; LayoutMirroring.childrenInherit: true }";

// A composer over a chat state of the signed-in demo account (or a guest).
struct ComposerScreen : test::ScreenFixture {
  // Belongs to this struct, not the base, so it doesn't exist yet while the base constructor runs
  // the setup lambda below; that lambda may only touch the fixture it is given.
  std::unique_ptr<ChatController> chat;

  // `account` edits the fake account before the login, so the session and the chat built later
  // already see the change. A guest skips both the login and the usage request.
  explicit ComposerScreen(bool guest = false, const std::function<void(ScreenFixture&)>& account = {})
      : ScreenFixture(kComposer, 760, 560, [&](ScreenFixture& f) {
          // Replies come without delay by default, so a test can wait for the end of one cheaply;
          // the streaming case of blockedEnter raises the delay again.
          f.svc.state().slot<fake::ContentStore>().replyDelayMs = 0;
          if (account) account(f);
          if (!guest) (void)test::finish(f.session->login("demo@tavro.app", "demo-password", {}));
        }) {
    chat = std::make_unique<ChatController>(*api, nullptr, guest, prefs);
    // Waited for before the composer gets the chat, so an account's usage, including its allowed
    // tiers, has been asked for by the time a test body starts.
    if (!guest) (void)test::finish(chat->conversations()->refreshUsage());
    item(QStringLiteral("composer"))->setProperty("chat", QVariant::fromValue(chat.get()));
  }
  // The QML scene holds a raw pointer to the chat, so the window goes first. Left to the language,
  // this struct's `chat` would be destroyed before the base's `window`.
  ~ComposerScreen() {
    window.reset();
    chat.reset();
  }

  ComposerController* state() const {
    return item(QStringLiteral("composer"))->property("state").value<ComposerController*>();
  }
  QQuickItem* field() const { return item(QStringLiteral("composerField")); }
  QString fieldText() const { return field()->property("text").toString(); }
  void focusField() {
    field()->forceActiveFocus();
    QTRY_VERIFY(field()->hasActiveFocus());
  }
  // The key goes to the window, which passes it to whatever has focus; a test that means the text
  // field calls focusField() first.
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window.get(), key, modifiers);
  }
  /// Messages posted to the service.
  size_t posted() const {
    // Counts since the service started, whatever the conversation. The suffix "/messages" has 9
    // characters, and the size test keeps the unsigned subtraction from wrapping on shorter paths
    // such as "/api".
    size_t count = 0;
    for (const fake::Request& r : svc.requests())
      if (r.method == "POST" && r.path.size() > 9 && r.path.compare(r.path.size() - 9, 9, "/messages") == 0) ++count;
    return count;
  }
  QString accessibleName(const QString& name) const {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item(name));
    // A missing accessibility node gives a text of its own, so a failed comparison tells it apart
    // from a node whose name is empty.
    return node ? node->text(QAccessible::Name) : QStringLiteral("<no node>");
  }
  // save() returns false when the file can't be written, for instance because the folder doesn't
  // exist, and that fails the test.
  void shot(const QString& folder, const QString& name) {
    QTest::qWait(300);  // animations settle
    QVERIFY(window->grabWindow().save(QDir(folder).filePath(name)));
  }
};

}  // namespace

// Each test builds its own ComposerScreen, so requests and account changes don't carry over.
// `app_` and the theme are shared by the whole run, so a test that changes the language or the
// theme has to put it back.
class TestComposer : public QObject {
  Q_OBJECT

  std::unique_ptr<test::AppContext> app_;
  // Valid only once initTestCase() has filled `app_`.
  const AppLocalizations& l() const { return app_->l10n(); }

 private slots:
  void initTestCase() { app_ = std::make_unique<test::AppContext>(); }

  void sendingKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so each needs a row of
    // its own.
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
  }

  // Each posts one message and leaves no line break behind.
  void sendingKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    ComposerScreen s;
    s.focusField();
    test::keyClicks(s.window.get(), QStringLiteral("hello"));
    // Proves that typing reaches the chat's own text, without which the empty text checked after
    // sending would mean nothing.
    QCOMPARE(s.chat->composer()->text(), QStringLiteral("hello"));
    s.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE(s.posted(), size_t(1));
    QVERIFY(s.chat->composer()->text().isEmpty());
    QTRY_VERIFY(!s.chat->replies()->replyInProgress());
    // Counted again after the reply has ended: the wait above stops at the first post, so a second
    // one sent late would only show here.
    QCOMPARE(s.posted(), size_t(1));
    // The field and the chat each hold the text; a line break left by the key could stay in the
    // field alone.
    QCOMPARE(s.fieldText(), QString());
  }

  void shiftEnterWritesALine() {
    ComposerScreen s;
    s.focusField();
    test::keyClicks(s.window.get(), QStringLiteral("a"));
    s.key(Qt::Key_Return, Qt::ShiftModifier);
    test::keyClicks(s.window.get(), QStringLiteral("b"));
    QCOMPARE(s.chat->composer()->text(), QStringLiteral("a\nb"));
    // Gives a message sent by mistake time to reach the service; a count taken at once could be
    // zero either way.
    QTest::qWait(50);
    QCOMPARE(s.posted(), size_t(0));
  }

  void blockedEnter_data() {
    QTest::addColumn<QString>("block");
    QTest::newRow("blank text") << "blank";
    QTest::newRow("attachment uploading") << "uploading";
    QTest::newRow("reply streaming") << "streaming";
  }

  // Enter posts nothing and adds no line; the send button says why.
  void blockedEnter() {
    QFETCH(QString, block);
    ComposerScreen s;
    s.focusField();
    // Posts the case makes on purpose: 1 for streaming, which needs a first message, and 0 for the
    // others.
    size_t before = 0;
    if (block == QLatin1String("blank")) {
      // Three spaces are not an empty text, yet they count as nothing to send: the button keeps
      // its plain label but is disabled.
      test::keyClicks(s.window.get(), QStringLiteral("   "));
      QCOMPARE(s.accessibleName(QStringLiteral("send")), l().send());
    } else if (block == QLatin1String("uploading")) {
      fake::Response held;
      held.neverRespond = true;
      // Set before the file is added, since the held answer is what keeps the upload running for
      // the rest of the test.
      s.svc.on("POST", "/api/uploads", held);
      s.chat->attachments()->add({{.name = QStringLiteral("plan.pdf"), .bytes = "%PDF"}});
      test::keyClicks(s.window.get(), QStringLiteral("hello"));
      QCOMPARE(s.accessibleName(QStringLiteral("send")), l().attachWaitUploads());
    } else {
      // Raised before the first send, because with the fixture's delay of 0 the reply could be
      // over before the keys below are pressed.
      s.svc.state().slot<fake::ContentStore>().replyDelayMs = 100;
      test::keyClicks(s.window.get(), QStringLiteral("first"));
      s.key(Qt::Key_Return);
      QTRY_COMPARE(s.posted(), size_t(1));
      QVERIFY(s.chat->replies()->replyInProgress());
      before = 1;
      test::keyClicks(s.window.get(), QStringLiteral("next"));
      QCOMPARE(s.accessibleName(QStringLiteral("send")), l().stopResponse());
      // During a reply the same button stops it, so it stays enabled; this is why the disabled
      // check further down leaves streaming out.
      QVERIFY(s.item(QStringLiteral("send"))->isEnabled());
    }
    const QString text = s.chat->composer()->text();
    s.key(Qt::Key_Return);
    s.key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(s.chat->composer()->text(), text);
    QCOMPARE(s.fieldText(), text);
    if (block != QLatin1String("streaming")) QVERIFY(!s.item(QStringLiteral("send"))->isEnabled());
    // Passes at once for blank and uploading. For streaming it waits until the first reply is
    // over, so that "next" sent late would raise the count to 2.
    QTRY_VERIFY(!s.chat->replies()->replyInProgress());
    QCOMPARE(s.posted(), before);
  }

  void guestCounter() {
    ComposerScreen s(true);
    QVERIFY(!s.item(QStringLiteral("tierPill"))->isVisible());
    // The counter appears at 3,200 characters, four fifths of the 4,000 allowed: 3,199 is the last
    // length without it.
    s.chat->composer()->setText(QString(3199, QLatin1Char('x')));
    QVERIFY(!s.shown(QStringLiteral("compteur-caracteres")));
    s.chat->composer()->setText(QString(3200, QLatin1Char('x')));
    QVERIFY(s.shown(QStringLiteral("compteur-caracteres")));
    // The text begins with U+200E, the left-to-right mark, which is invisible but part of the
    // comparison.
    QCOMPARE(s.text(QStringLiteral("compteur-caracteres")), QStringLiteral("\u200E3,200 / 4,000"));
    const QColor muted = s.item(QStringLiteral("compteur-caracteres"))->property("color").value<QColor>();
    QVERIFY(s.item(QStringLiteral("send"))->isEnabled());

    // One character past the limit: the counter stays but changes colour, and sending is refused.
    s.chat->composer()->setText(QString(4001, QLatin1Char('x')));
    QCOMPARE(s.text(QStringLiteral("compteur-caracteres")), QStringLiteral("\u200E4,001 / 4,000"));
    const QColor danger = s.item(QStringLiteral("compteur-caracteres"))->property("color").value<QColor>();
    QCOMPARE(danger, ThemeController::instance()->property("danger").value<QColor>());
    // Without this the colour check would also pass if the theme's danger colour were the one
    // already shown at 3,200.
    QVERIFY(danger != muted);
    QVERIFY(!s.item(QStringLiteral("send"))->isEnabled());
    s.focusField();
    s.key(Qt::Key_Return);
    // Still 4,001: Enter neither cleared the text, cut it to the limit nor added a line break.
    QCOMPARE(s.chat->composer()->text().size(), 4001);
    QTest::qWait(50);
    QCOMPARE(s.posted(), size_t(0));
  }

  // tiers_allowed ["quick", "standard"]: Expert is locked, with its reason.
  void tierSheetLocksExpert() {
    ComposerScreen s(false, [](test::ScreenFixture& f) {
      // Held only while the usage is edited; it is released when the lambda returns, before the
      // fixture logs in.
      std::lock_guard lock(f.svc.state().lock());
      f.accounts().usage["tiers_allowed"] = {"quick", "standard"};
    });
    QVERIFY(s.shown(QStringLiteral("tierPill")));
    QVERIFY(s.click(QStringLiteral("tierPill")));
    QTRY_VERIFY(s.shownPopup(QStringLiteral("tierSheet")));
    QTRY_VERIFY(s.item(QStringLiteral("tier-complex")));
    // The tier shown as Expert has the id "complex" in item names.
    QVERIFY(!s.item(QStringLiteral("tier-complex"))->isEnabled());
    QVERIFY(s.item(QStringLiteral("tierLock-complex"))->isVisible());
    QCOMPARE(s.accessibleName(QStringLiteral("tier-complex")), QStringLiteral("Tavro Expert, reserved: Pro plan"));
    QCOMPARE(s.text(QStringLiteral("tierNoteText")), QStringLiteral("Locked models are included in the Pro and Max plans."));
    QVERIFY(s.item(QStringLiteral("tier-quick"))->isEnabled());

    // Choosing an allowed tier closes the sheet, stores the id under tierPreference and renames
    // the pill.
    QVERIFY(s.click(QStringLiteral("tier-quick")));
    QTRY_VERIFY(!s.shownPopup(QStringLiteral("tierSheet")));
    QCOMPARE(s.prefs.getString(ChatController::tierPreference), QStringLiteral("quick"));
    QCOMPARE(s.accessibleName(QStringLiteral("tierPill")), l().tierButtonSemantics(l().tierQuick()));
  }

  // An account whose capabilities carry "web_search" finds it in the attach
  // menu; choosing it stores the opposite value in the account.
  void webSearchEntry() {
    ComposerScreen s(false, [](test::ScreenFixture& f) {
      std::lock_guard lock(f.svc.state().lock());
      // The reference changes the stored accounts in place. All of them get the capability, so the
      // test needn't know the demo account's id.
      for (auto& [id, account] : f.accounts().accounts) account.user["capabilities"]["web_search"] = true;
    });
    s.chat->composer()->setText(QStringLiteral("What changed in the tax rules this year?"));
    QVERIFY(s.click(QStringLiteral("joindre")));
    QTRY_VERIFY(s.shownPopup(QStringLiteral("attachPopover")));
    QObject* toggle = s.window->findChild<QObject*>(QStringLiteral("recherche-web-active"));
    QVERIFY(toggle);
    QVERIFY(toggle->property("checked").toBool());
    QObject* row = s.window->findChild<QObject*>(QStringLiteral("menu-recherche-web"));
    // Emits the row's signal directly, so its handler runs without a mouse event.
    QMetaObject::invokeMethod(row, "clicked");
    QTRY_VERIFY(!s.shownPopup(QStringLiteral("attachPopover")));
    // The new value comes back through the session's user, so the test waits for it; the menu's
    // state is read only afterwards.
    QTRY_VERIFY(s.session->user() && !s.session->user()->capabilities().webSearch());
    QVERIFY(!s.state()->attachMenu().webSearchOn);
  }

  // The connectors pill: the number of active connectors and their names as
  // its label; nothing when none is active or for a guest. The number is in
  // the catalog's digits even where the computer's locale writes others.
  void connectorsPill_data() {
    QTest::addColumn<bool>("guest");
    QTest::addColumn<QStringList>("active");
    QTest::addColumn<QString>("language");
    const QStringList two{QStringLiteral("Gmail"), QStringLiteral("GitHub")};
    QTest::newRow("two active") << false << two << QStringLiteral("en");
    QTest::newRow("two active, Arabic") << false << two << QStringLiteral("ar");
    QTest::newRow("none active") << false << QStringList() << QStringLiteral("en");
    // The guest row has an active connector, so the missing pill comes from being a guest and not
    // from an empty list.
    QTest::newRow("guest") << true << QStringList{QStringLiteral("Gmail")} << QStringLiteral("en");
  }
  void connectorsPill() {
    QFETCH(bool, guest);
    QFETCH(QStringList, active);
    QFETCH(QString, language);
    app_->locale.select(language);
    // A default-constructed QLocale copies the current default, so this must come before
    // setDefault().
    const QLocale before;
    if (language == QLatin1String("ar")) QLocale::setDefault(QLocale(QStringLiteral("ar_EG")));
    // A failed check returns from the test at once; the guard still restores both settings, which
    // later tests share.
    const auto restore = qScopeGuard([&] {
      QLocale::setDefault(before);
      app_->locale.select(QStringLiteral("en"));
    });
    ComposerScreen s(guest, [&](test::ScreenFixture& f) {
      std::lock_guard lock(f.svc.state().lock());
      // Builds a list such as [{"name": "Gmail"}, {"name": "GitHub"}], or an empty array when none
      // is active.
      Json names = Json::array();
      for (const QString& name : active) names.push_back({{"name", name.toStdString()}});
      f.accounts().features["connectors"] = {{"available", true}, {"active", names}};
    });
    (void)test::finish(s.chat->conversations()->loadFeatures());
    // Shows that the features did load, so in the "none active" row the pill is missing because
    // the list is empty.
    if (!guest) QVERIFY(s.chat->conversations()->features()->connectors().available());
    if (guest || active.isEmpty()) {
      QVERIFY(!s.shown(QStringLiteral("connecteursComposer")));
      return;
    }
    QTRY_VERIFY(s.shown(QStringLiteral("connecteursComposer")));
    // Only the two rows with two active connectors get this far, hence the fixed number.
    QCOMPARE(s.state()->connectorCount(), 2);
    QCOMPARE(s.item(QStringLiteral("connecteursComposer-nombre"))->property("text").toString(), QStringLiteral("2"));
    QCOMPARE(s.accessibleName(QStringLiteral("connecteursComposer")),
             l().connectorsComposerTooltip(QStringLiteral("Gmail, GitHub")));
  }

  // Under Xvfb with TAVRO_SCREENSHOT_DIR set: the composer empty, with text
  // and with the tier sheet open, in English and Arabic (TAVRO_SCREENSHOT_THEME
  // dark adds "-dark" to the names).
  void screenshots() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR is not set");
    const QString mode = qEnvironmentVariable("TAVRO_SCREENSHOT_THEME", QStringLiteral("light"));
    ThemeController::instance()->setMode(mode);
    const QString suffix = mode == QLatin1String("dark") ? QStringLiteral("-dark") : QString();
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
      // Selected before the screen is built, so the first picture already has the right language
      // and direction.
      app_->locale.select(language);
      ComposerScreen s(false, [](test::ScreenFixture& f) {
        std::lock_guard lock(f.svc.state().lock());
        f.accounts().usage["tiers_allowed"] = {"quick", "default"};
        f.accounts().features["research"] = true;
      });
      (void)test::finish(s.chat->conversations()->loadFeatures());
      s.shot(folder, QStringLiteral("composer-empty-%1%2.png").arg(language, suffix));
      s.chat->composer()->setText(language == QLatin1String("ar")
                                  ? QStringLiteral("ما الذي تغيّر في قواعد الضرائب هذا العام؟")
                                  : QStringLiteral("What changed in the tax rules this year?"));
      s.shot(folder, QStringLiteral("composer-text-%1%2.png").arg(language, suffix));
      QVERIFY(s.click(QStringLiteral("joindre")));
      QTRY_VERIFY(s.shownPopup(QStringLiteral("attachPopover")));
      s.shot(folder, QStringLiteral("composer-attach-menu-%1%2.png").arg(language, suffix));
      // Closed and waited for, so the menu neither covers the tier pill nor shows up in the next
      // picture.
      QMetaObject::invokeMethod(s.window->findChild<QObject*>(QStringLiteral("attachPopover")), "close");
      QTRY_VERIFY(!s.shownPopup(QStringLiteral("attachPopover")));
      QVERIFY(s.click(QStringLiteral("tierPill")));
      QTRY_VERIFY(s.shownPopup(QStringLiteral("tierSheet")));
      s.shot(folder, QStringLiteral("composer-tier-sheet-%1%2.png").arg(language, suffix));
    }
    app_->locale.select(QStringLiteral("en"));
    ThemeController::instance()->setMode(QStringLiteral("auto"));
  }
};

// This variant creates a GUI application, which the window needs. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestComposer)
#include "tst_composer.moc"
