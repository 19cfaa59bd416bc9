// The guest views on the chat screen, offscreen against the fake service:
// the guest home with its quota line, nudge and one-tap questions; the limit
// card with its countdown, its buttons by width, and the composer back once
// the block's end passes; the full-conversation card; the sign-up and log-in
// buttons asking for the account screen. With TAVRO_SCREENSHOT_DIR set to a
// folder, the home, the quota line and the full card are saved there in
// English and Arabic (with TAVRO_SCREENSHOT_THEME=dark, as <name>-dark.png).

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "services/appearance_controller.h"
#include "chat_screen/chat_pane_controller.h"
#include "chat/chat_testing.h"
#include "guest/guest_ticker.h"
#include "services/locale_controller.h"
#include "support/manual_clock.h"
#include "support/screen_test.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"
#include "util/clock.h"

using tavro::ChatPaneController;
using tavro::Json;
using tavro::test::ChatFixture;
using tavro::test::findItem;
using tavro::test::ManualClock;

namespace {

// No time zone is given, so this is local time. Reset moments below are offsets from it, which
// makes texts such as "resets in 45 min" exact.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2025-03-04T10:00:00"), Qt::ISODate);

// Qt::ISODate has no milliseconds, and a local time prints without an offset: kNow plus 45 minutes
// becomes 2025-03-04T10:45:00.
std::string iso(const QDateTime& moment) { return moment.toString(Qt::ISODate).toStdString(); }

// Usage as the fake service sends it, for a window of 20 messages and 180 minutes. The factor 5 is
// 100 / 20, so 18 used gives 90 percent. `used` should stay within 0 to 20 to keep both numbers in
// step. `limits` carries extras such as the conversation's maximum length.
Json windowUsage(int used, const QDateTime& resetsAt, const Json& limits = Json::object()) {
  return {{"window",
           {{"percent", used * 5},
            {"messages_used", used},
            {"messages_limit", 20},
            {"minutes", 180},
            {"resets_at", iso(resetsAt)}}},
          {"week", {{"percent", 10}}},
          {"limits", limits}};
}

// Shown: visible with some width (hidden items keep theirs, so both count).
bool onScreen(QQuickItem* item) { return item && item->isVisible() && item->width() > 0 && item->height() > 0; }

// The item of that name on screen (the guest home and the foot may both hold one).
QQuickItem* findShown(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  // A hidden item of that name does not end the search: it goes on through its children and
  // siblings, depth first, until a visible one turns up.
  if (root->objectName() == name && onScreen(root)) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findShown(child, name)) return found;
  return nullptr;
}

// A window over a guest chat state; `qml` names the view under test.
struct GuestScreen {
  // Members are destroyed in reverse order: the window goes before the engine that created its
  // items, and the engine before the chat state they are bound to. Keep this order when adding
  // members.
  ChatFixture chat{true};
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;

  GuestScreen(const Json& usage, const QByteArray& qml, int width = 1100, int height = 760, bool rtl = false) {
    // The fake gets its usage first and the refresh is waited for, so the view is created with the
    // quota already loaded.
    chat.setUsage(usage);
    QVERIFY(tavro::test::finish(chat.chat->conversations()->refreshUsage()).value);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The view is wrapped in a window whose id is `root`, so `qml` can reach the chat as
    // root.chat. Mirroring is inherited by the children, which lays the whole view out right to
    // left for Arabic.
    component.setData(QByteArray("import QtQuick\nimport QtQuick.Controls\nimport Tavro\n"
                                 "ThemedWindow { id: root; visible: true\n"
                                 "  required property ChatController chat\n"
                                 "  LayoutMirroring.enabled: ") +
                          (rtl ? "true" : "false") + "\n  LayoutMirroring.childrenInherit: true\n  " + qml + "\n}",
                      QUrl(QStringLiteral("qrc:/test/GuestWindow.qml")));
    // A view that does not compile stops the whole run with the QML error, as no test here could
    // go on without it.
    if (component.isError()) qFatal("%s", qPrintable(component.errorString()));
    // `chat` is a required property, so it has to be given at creation; setting it afterwards
    // would be too late. The cast yields null if the root is not a window.
    window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(
        {{"chat", QVariant::fromValue(chat.chat.get())}, {"width", width}, {"height", height}})));
    if (!window) qWarning("%s", qPrintable(component.errorString()));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  ~GuestScreen() { window.reset(); }

  QQuickItem* item(const QString& name) const { return findItem(window->contentItem(), name); }
  bool shown(const QString& name) const { return findShown(window->contentItem(), name) != nullptr; }
  // A missing item yields a marker text with its name, so a failed comparison says which item was
  // absent instead of crashing on null.
  QString text(const QString& name) const {
    QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
  }
  // Emits the button's signal directly, without a mouse event, so neither position nor overlap
  // matters. That would also work on a hidden or disabled button, hence the check first: such a
  // button returns false.
  bool click(const QString& name) const {
    QQuickItem* found = findShown(window->contentItem(), name);
    if (!onScreen(found) || !found->isEnabled()) return false;
    QMetaObject::invokeMethod(found, "clicked");
    return true;
  }
  ChatPaneController* pane() const { return window->findChild<ChatPaneController*>(); }
  QObject* screen() const { return item(QStringLiteral("chat")); }
  // The count includes the request made by the constructor, so tests take a `before` value and
  // compare the difference.
  size_t usageRequests() const { return chat.requests("GET", "/api/usage"); }

  void snap(const QString& name) const {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    // Leaves before the wait, so runs without a screenshot folder do not pay 300 ms for each
    // picture.
    if (folder.isEmpty()) return;
    QTest::qWait(300);
    const QImage shot = window->grabWindow();
    // A palette of 256 colours keeps the light files small; the dark
    // theme's shades do not survive it, so those keep their colours.
    if (tavro::ThemeController::instance()->dark())
      shot.save(folder + QLatin1Char('/') + name + QStringLiteral("-dark.png"));
    else
      shot.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
          .save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  }
};

const QByteArray kChatScreen = "ChatScreen { anchors.fill: parent; chat: root.chat }";

}  // namespace

// The app is made once for the run, while each test builds its own GuestScreen. Time is `now_`,
// which a test moves by hand; moving it alone changes nothing on screen until a timer fires or
// usage changes.
class TestGuestScreen : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestGuestScreen() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private:
  // Read through the function installed in init(), so assigning it changes the app's time at once.
  QDateTime now_ = kNow;

  const tavro::AppLocalizations& l() const { return l10n(); }
  // The choice stays in the shared app after the test ends, which is why init() selects English
  // again.
  void useLanguage(const QString& language) { app_->locale.select(language); }

 private slots:
  void initTestCase() {
    makeApp();
    // Screenshots in the dark theme on request.
    const QString theme = qEnvironmentVariable("TAVRO_SCREENSHOT_THEME");
    // Set once for the whole run. snap() asks the same controller which theme is on and names the
    // file accordingly.
    if (!theme.isEmpty()) tavro::ThemeController::instance()->setMode(theme);
  }
  // Runs before each data row too, so a row that moved the time or chose Arabic does not affect
  // the next one.
  void init() {
    now_ = kNow;
    tavro::setTavroNow([this] { return now_; });
    useLanguage(QStringLiteral("en"));
  }
  // Drops the function that captured `this`, so it cannot be called after the test object is gone.
  void cleanup() { tavro::setTavroNow({}); }

  // The nudge and the editing banner over the composer lay out once per
  // width: no polish loop as the window narrows to a phone's and widens again.
  void theFootLaysOutWithoutAPolishLoop_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
  }
  void theFootLaysOutWithoutAPolishLoop() {
    QFETCH(QString, language);
    useLanguage(language);
    // Created before the window, so warnings from its construction and first layout are collected
    // as well.
    tavro::test::WarningCollector warnings;
    // 17 of 20 used leaves 3, the highest count that still shows the nudge.
    GuestScreen s(windowUsage(17, kNow.addSecs(45 * 60)), kChatScreen, 1280, 800, language == QLatin1String("ar"));
    QVERIFY(s.chat.sendAndWait(QStringLiteral("hello")));
    QTRY_VERIFY(s.shown(QStringLiteral("rappel-invite")));
    // Editing needs an existing message, hence the exchange above. The first key is that of the
    // "hello" just sent, and editing it puts the banner over the composer next to the nudge.
    s.chat.chat->startEditing(*s.chat.chat->messageByKey(s.chat.keys().first()));
    QTRY_VERIFY(s.shown(QStringLiteral("composerEditing")));
    int frames = 0;
    // The window is also the context object, so the connection ends with it and the lambda cannot
    // outlive its use of `frames`.
    QObject::connect(s.window.get(), &QQuickWindow::frameSwapped, s.window.get(), [&] { ++frames; });
    // The steps include 900 and 899, one pixel apart, go down to 320, then widen in large jumps,
    // so layouts are entered from both sides.
    for (int width : {1100, 950, 900, 899, 800, 640, 520, 420, 360, 320, 700, 1000, 1280}) {
      s.window->setWidth(width);
      const int before = frames;
      s.window->update();
      // Two frames after the resize give the new width time to be laid out and drawn. Without the
      // wait several widths could merge into one layout pass, and a loop at one of them would go
      // unseen.
      QTRY_VERIFY(frames >= before + 2);
      QVERIFY(s.shown(QStringLiteral("rappel-invite")) && s.shown(QStringLiteral("composerEditing")));
    }
    for (const QString& warning : warnings.warnings())
      QVERIFY2(!warning.contains(QStringLiteral("olish"), Qt::CaseInsensitive), qPrintable(warning));
  }

  void theHomeTellsTheQuotaAndNudges_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
  }
  void theHomeTellsTheQuotaAndNudges() {
    QFETCH(QString, language);
    useLanguage(language);
    // 18 of 20 used leaves 2, which is in the nudge's range, and the reset is 45 minutes away.
    GuestScreen s(windowUsage(18, kNow.addSecs(45 * 60)), kChatScreen, 1100, 800, language == QLatin1String("ar"));
    QTRY_VERIFY(s.shown(QStringLiteral("guestHome")));
    // With no message yet the foot is not shown, so the nudge and quota line found below belong to
    // the home.
    QVERIFY(!s.shown(QStringLiteral("chatBottom")));
    QCOMPARE(s.pane()->nudge(), 2);
    QTRY_VERIFY(s.shown(QStringLiteral("rappel-invite")));
    QVERIFY(s.shown(QStringLiteral("compteur-invite")));
    QCOMPARE(s.text(QStringLiteral("compteur-invite-texte")),
             l().guestQuestionsLeft(2) + QStringLiteral(" · ") + l().guestResetsWhen(l().inMinutes(45)));
    QCOMPARE(s.text(QStringLiteral("rappel-invite-titre")), l().guestNudgeTitle(2));
    // The fake's window of 180 minutes is worded as 3 hours.
    QCOMPARE(s.text(QStringLiteral("guestModeLine")), l().guestModeLine(20, l().windowHours(3)));
    // The comparisons above build their expected text with the same translations the view uses.
    // These literals also catch a wrong translation or plural.
    if (language == QLatin1String("en")) {
      QCOMPARE(s.text(QStringLiteral("compteur-invite-texte")),
               QStringLiteral("2 free messages left · resets in 45 min"));
      QCOMPARE(s.text(QStringLiteral("rappel-invite-titre")), QStringLiteral("Only 2 free messages left"));
    }
    s.snap(QStringLiteral("guest-home-") + language);

    // After a first message the quota line and the nudge sit at the foot.
    QVERIFY(s.chat.sendAndWait(QStringLiteral("hello")));
    QTRY_VERIFY(s.shown(QStringLiteral("chatBottom")));
    // The foot's own layout may take another frame; the reply's own usage (3
    // used) shows until the refreshed usage is back.
    QTRY_VERIFY(s.shown(QStringLiteral("compteur-invite")));
    QTRY_VERIFY(s.shown(QStringLiteral("rappel-invite")));
    s.snap(QStringLiteral("guest-quota-line-") + language);
  }

  void aTappedQuestionIsSentAndTheComposerKeepsItsText() {
    GuestScreen s(windowUsage(2, kNow.addSecs(45 * 60)), kChatScreen);
    QTRY_VERIFY(s.shown(QStringLiteral("question-invite-1")));
    QVERIFY(!s.shown(QStringLiteral("rappel-invite")));  // 18 left
    s.chat.chat->composer()->setText(QStringLiteral("typed"));
    QVERIFY(s.click(QStringLiteral("question-invite-1")));
    QVERIFY(s.chat.idle());
    // Question names count from 0, so question-invite-1 is the second one and has to send the
    // writing suggestion.
    QCOMPARE(s.chat.chat->openMessages().first().content(), l().suggestWriteText());
    QCOMPARE(s.chat.chat->composer()->text(), QStringLiteral("typed"));
  }

  void theLimitCardCountsDownAndGivesWayToTheComposer() {
    // Declared before the screen, so it is in place when the screen's timers start and is
    // destroyed after them.
    ManualClock clock;
    GuestScreen s(windowUsage(20, kNow.addSecs(30 * 60)), kChatScreen);
    // The string form of the signal is needed because screen() returns a plain QObject pointer.
    QSignalSpy account(s.screen(), SIGNAL(accountRequested()));
    QTRY_VERIFY(s.shown(QStringLiteral("carte-limite-invite")));
    QCOMPARE(s.pane()->foot(), ChatPaneController::Foot::GuestLimit);
    // Blocked: no quota line, no nudge, and the questions do nothing.
    QVERIFY(!s.shown(QStringLiteral("compteur-invite")));
    QVERIFY(!s.shown(QStringLiteral("rappel-invite")));
    // item() is used here because the question is looked up for its enabled state, whether or not
    // it is on screen.
    QVERIFY(!s.item(QStringLiteral("question-invite-0"))->isEnabled());
    QVERIFY(s.shown(QStringLiteral("compte-a-rebours")));
    // 30 minutes left of a 180 minute window: 30 / 180 = 1/6.
    QCOMPARE(s.item(QStringLiteral("anneau"))->property("progress").toDouble(), 1.0 / 6);
    QCOMPARE(s.text(QStringLiteral("carte-limite-retour-texte")), l().guestLimitBack(l().inMinutes(30)));
    s.snap(QStringLiteral("guest-limit-card-en"));

    // Every button of the card asks for the account screen.
    QVERIFY(s.click(QStringLiteral("carte-limite-inscription")));
    QVERIFY(s.click(QStringLiteral("carte-limite-connexion")));
    QCOMPARE(account.size(), 2);

    // The end passes: the next tick refreshes usage once, and the composer returns.
    const size_t before = s.usageRequests();
    // One second past the end of the block, which was at 30 minutes.
    now_ = kNow.addSecs(30 * 60 + 1);
    // The new usage must be in the fake before the tick, since the tick sends the request. Its
    // reset is one full window after the old one: 30 + 180 = 210 minutes.
    s.chat.setUsage(windowUsage(0, kNow.addSecs(210 * 60)));
    // At least one timer has to fire; the exact number depends on how many views are ticking.
    QVERIFY(clock.advance(tavro::GuestTicker::kPeriod) >= 1);
    QTRY_COMPARE(s.pane()->foot(), ChatPaneController::Foot::Composer);
    // The card must be gone from the item tree, not just hidden.
    QTRY_VERIFY(!s.item(QStringLiteral("carte-limite-invite")));
    clock.advance(tavro::GuestTicker::kPeriod);
    clock.advance(tavro::GuestTicker::kPeriod);
    // Two further ticks add no request: the old moment was already handled and the new one lies
    // almost three hours ahead.
    QCOMPARE(s.usageRequests(), before + 1);
    QTRY_VERIFY(s.shown(QStringLiteral("compteur-invite")));
    QVERIFY(s.item(QStringLiteral("question-invite-0"))->isEnabled());
  }

  void theCardButtonsFollowItsInnerWidth_data() {
    QTest::addColumn<int>("inner");
    QTest::addColumn<bool>("sideBySide");
    // The two rows lie on either side of the switch between layouts; the exact width at which it
    // happens is not fixed by them.
    QTest::newRow("400: stacked") << 400 << false;
    QTest::newRow("420: side by side") << 420 << true;
  }
  void theCardButtonsFollowItsInnerWidth() {
    QFETCH(int, inner);
    QFETCH(bool, sideBySide);
    // The card stands alone, without the chat screen, so its width is set directly. Its inner
    // width is 40 less than its width: 460 gives 420.
    GuestScreen s(windowUsage(20, kNow.addSecs(30 * 60)),
                  "GuestLimitCard { guestLimits: root.chat.guestLimits; conversations: root.chat.conversations; width: " + QByteArray::number(inner + 40) +
                      " }",
                  600, 800);
    QQuickItem* card = s.item(QStringLiteral("carte-limite-invite"));
    QVERIFY(card);
    QCOMPARE(card->property("innerWidth").toDouble(), double(inner));
    QQuickItem* signUp = s.item(QStringLiteral("carte-limite-inscription"));
    // Log-in exists as two items, one per layout. The one for this width must be on screen and the
    // other must not.
    QQuickItem* logIn = s.item(sideBySide ? QStringLiteral("carte-limite-connexion")
                                          : QStringLiteral("carte-limite-connexion-texte"));
    QTRY_VERIFY(onScreen(logIn));
    QVERIFY(!onScreen(s.item(sideBySide ? QStringLiteral("carte-limite-connexion-texte")
                                        : QStringLiteral("carte-limite-connexion"))));
    if (sideBySide) {
      QCOMPARE(logIn->y(), signUp->y());
      // The space left by a gap of 10 is shared 3 to 2: for 420 that is 246 and 164, and 246 + 10
      // + 164 = 420.
      QCOMPARE(signUp->width(), (inner - 10) * 3.0 / 5);
      QCOMPARE(logIn->width(), (inner - 10) * 2.0 / 5);
      QCOMPARE(signUp->height(), 46.0);
    } else {
      // Stacked, log-in starts at or below the lower edge of sign-up, which takes the full inner
      // width.
      QVERIFY(logIn->y() >= signUp->y() + signUp->height());
      QCOMPARE(signUp->width(), double(inner));
    }
  }

  void theFullCardStartsANewConversation_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("ar") << "ar";
  }
  void theFullCardStartsANewConversation() {
    QFETCH(QString, language);
    useLanguage(language);
    // The maximum of 2 is reached by one exchange, the question and its reply. Only 4 of 20
    // messages are used, so the card cannot come from the usage limit.
    GuestScreen s(windowUsage(4, kNow.addSecs(45 * 60), {{"conversation_max_messages", 2}}), kChatScreen, 1100, 800,
                  language == QLatin1String("ar"));
    QSignalSpy account(s.screen(), SIGNAL(accountRequested()));
    QVERIFY(s.chat.sendAndWait(QStringLiteral("hello")));
    QTRY_VERIFY(s.shown(QStringLiteral("carte-conversation-pleine")));
    QVERIFY(!s.shown(QStringLiteral("compteur-invite")));
    QCOMPARE(s.text(QStringLiteral("panneau-invite-detail")), l().guestConversationFullDetail(2));
    s.snap(QStringLiteral("guest-full-card-") + language);
    // The secondary button is tried first because the principal one starts a new conversation and
    // takes the card away.
    QVERIFY(s.click(QStringLiteral("panneau-invite-secondaire")));
    QCOMPARE(account.size(), 1);
    QVERIFY(s.click(QStringLiteral("panneau-invite-principal")));
    QTRY_VERIFY(s.shown(QStringLiteral("guestHome")));
    QCOMPARE(s.pane()->foot(), ChatPaneController::Foot::Composer);
    QVERIFY(s.chat.chat->openMessages().isEmpty());
  }

  void theHeaderAndNudgeOpenTheAccountScreen() {
    GuestScreen s(windowUsage(19, kNow.addSecs(45 * 60)), kChatScreen);
    QSignalSpy account(s.screen(), SIGNAL(accountRequested()));
    QTRY_VERIFY(s.shown(QStringLiteral("rappel-invite")));
    // 19 of 20 used leaves 1, so the nudge is there with its own sign-up button. Together with the
    // two header buttons that makes three requests.
    QVERIFY(s.click(QStringLiteral("rappel-invite-inscription")));
    QVERIFY(s.click(QStringLiteral("guestSignIn")));
    QVERIFY(s.click(QStringLiteral("guestSignUp")));
    QCOMPARE(account.size(), 3);
    // The narrow layout's top bar too.
    s.window->setWidth(800);
    QTRY_VERIFY(s.shown(QStringLiteral("chatTopBar")));
    // The same name as in the wide header; click() looks for a visible item, so it finds the one
    // in use at this width.
    QVERIFY(s.click(QStringLiteral("guestSignUp")));
    QCOMPARE(account.size(), 4);
  }
};

QTEST_MAIN(TestGuestScreen)
#include "tst_guest_screen.moc"
