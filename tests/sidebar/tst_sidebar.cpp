// The sidebar on the chat screen, offscreen against the fake service: the
// search field's delay (a clock fired by hand), results highlighted, Escape
// twice; the project filter's chooser; the notice banner's "Try again"; a
// guest's user menu; the drawer closing when a conversation opens. With
// TAVRO_SCREENSHOT_DIR set (under Xvfb), pictures of the sidebar docked and
// in the drawer with search results, light and dark, English and Arabic.

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <cmath>
#include <tuple>

#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "main/tavro_main.h"
#include "markdown/inline_text.h"
#include "services/appearance_controller.h"
#include "chat_screen/chat_pane_controller.h"
#include "chat/chat_testing.h"
#include "services/locale_controller.h"
#include "services/session_controller.h"
#include "sidebar/sidebar_controller.h"
#include "services/token_store.h"
#include "support/chat_screen_window.h"
#include "support/manual_clock.h"
#include "support/memory_secure_storage.h"
#include "support/qml_window.h"
#include "support/screen_test.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

using tavro::ChatController;
using tavro::Json;
using tavro::test::ChatFixture;
using tavro::test::finish;
using tavro::test::runUntil;
namespace fake = tavro::fake;

namespace {

using tavro::test::findItem;
using tavro::test::visibleOnScreen;

// Search answers: "Le Café" for any query; the list otherwise.
fake::Response conversationsFor(const fake::Request& r) {
  // Any non-empty query gets the same two results, its text never being looked at. The first
  // snippet holds a line break and double spaces, the second only blanks:
  // aTypingBurstSearchesOnceAndEscapeClearsThenLeaves relies on both.
  if (!r.param("q").empty())
    return fake::Response::json({{"data",
                                  {{{"id", "c_9"}, {"title", "Le Café"}, {"snippet", "Un café\n\n  crème, au café du coin"}},
                                   {{"id", "c_8"}, {"title", "Cafés de Lisbonne"}, {"snippet", "   "}}}}});
  // Checked after the query, so a request carrying both a query and a project gets the search
  // answer.
  if (!r.param("project").empty()) return fake::Response::json({{"data", {{{"id", "c_2"}, {"title", "Vitrine"}}}}});
  // The tests rely on these rows: c_2 for the default title, c_3 for the unread dot, c_4 for the
  // channel glyph and as the conversation opened from the drawer.
  return fake::Response::json({{"data",
                                {{{"id", "c_1"}, {"title", "Idées de recettes"}, {"starred", true}},
                                 {{"id", "c_2"}, {"title", "Nouvelle conversation"}, {"project_id", "p1"}},
                                 {{"id", "c_3"}, {"title", "Tâche du matin"}, {"unread", true}, {"automation_id", "a1"}},
                                 {{"id", "c_4"}, {"title", "Client Léa"}, {"channel", "telegram"}}}}});
}

// The chat screen over a chat state (and, for a guest, a guest session).
struct SidebarScreen : tavro::test::ChatScreenWindow {
  // Members are destroyed in reverse order, so the session, built on this fixture's api, goes
  // before it.
  ChatFixture chat;
  tavro::MemoryPreferences prefs;
  // Kept in memory, so a guest's tokens never reach the platform's real secure storage. Declared
  // after prefs, which it is built on.
  tavro::SecureTokenStore tokens{
      prefs, std::make_unique<tavro::test::MemorySecureStorage>(std::make_shared<tavro::test::MemorySecureStorage::State>())};
  // Stays null for an account; the screen is then opened with a null session.
  std::unique_ptr<tavro::SessionController> session;
  // The search delay runs on this clock, so it passes only when a test calls advance().
  std::unique_ptr<tavro::test::ManualClock> clock;

  // The default width shows the docked sidebar; 800 leaves it out and the drawer is used instead.
  // The service's answers go in through the fixture's constructor, ahead of init() in the body,
  // which needs them.
  explicit SidebarScreen(int width = 1280, bool guest = false)
      : chat(guest, [guest](ChatFixture& f) {
          if (guest)
            f.setUsage({{"window", {{"percent", 10}}}, {"week", {{"percent", 5}}}, {"plan", {{"key", "guest"}}}});
          f.svc.on("GET", "/api/conversations", conversationsFor);
          f.svc.on("GET", "/api/projects",
                   fake::Response::json({{"projects", {{{"id", "p1"}, {"name", "Site du café"}}}}}));
        }) {
    // The guest session is finished before the screen opens, so the sidebar starts out with a
    // guest already signed in.
    if (guest) {
      session = std::make_unique<tavro::SessionController>(*chat.api, [](const std::optional<tavro::User>&) {}, prefs,
                                                            tokens);
      (void)finish(session->continueAsGuestTask());
    }
    // Made before init() and open(), so that timers started by either can run on it.
    clock = std::make_unique<tavro::test::ManualClock>();
    (void)finish(chat.chat->init());
    (void)runUntil([&] { return guest || chat.chat->conversations()->projectsLoaded(); });
    // By now init() has been waited for and, for an account, the projects too, since the filter
    // and its chooser need them. A guest skips that second wait. The results are dropped, so a
    // failure here shows only in a test's own checks.
    open(chat.chat.get(), session.get());
    // Set before the window is made active. Activation matters because hasActiveFocus and typed
    // keys depend on the window having the focus.
    window->setWidth(width);
    window->requestActivate();
    (void)QTest::qWaitForWindowActive(window.get());
  }
  // The window belongs to the base struct, which would destroy it after this struct's members.
  // Resetting it here takes the screen down while the chat, session and clock it uses still exist.
  ~SidebarScreen() { window.reset(); }

  // Read through the QML property; value() gives null if the property holds another type.
  tavro::SidebarController* sidebar() const {
    return screen->property("sidebarState").value<tavro::SidebarController*>();
  }
  QQuickItem* item(const QString& name) const { return overlayItem(name); }
  // The docked sidebar and the drawer use the same object names inside, such as "recherche", so a
  // lookup has to start from one of the two.
  QQuickItem* in(const QString& parent, const QString& name) const { return findItem(item(parent), name); }
  // Keys go to the window and so to whichever item has focus: focus the field first. Only Latin-1
  // characters survive toLatin1(); others become 0.
  void type(const QString& keys) {
    for (QChar c : keys) QTest::keyClick(window.get(), char(c.toLatin1()));
  }
  // Emits the item's clicked signal directly, with no mouse event or hit test. False means hidden
  // or disabled and nothing emitted, so QTRY_VERIFY(click(...)) keeps trying until the item is
  // ready and then clicks just once. True doesn't prove that anything handled the click.
  static bool click(QQuickItem* item) {
    if (!visibleOnScreen(item) || !item->isEnabled()) return false;
    QMetaObject::invokeMethod(item, "clicked");
    return true;
  }
  // Counts only requests with a query, as plain list loads use the same path.
  size_t searches() const {
    return tavro::test::countRequests(chat.svc, "/api/conversations",
                                      [](const fake::Request& r) { return !r.param("q").empty(); });
  }
  // Pass a real id: an empty one would match list requests that name no project.
  size_t projectLoads(const std::string& id) const {
    return tavro::test::countRequests(chat.svc, "/api/conversations",
                                      [&](const fake::Request& r) { return r.param("project") == id; });
  }
};

}  // namespace

// Each test builds its own SidebarScreen, so chats, requests and clocks are not shared. The
// language and the theme are app-wide, and a test that changes them has to put them back.
class TestSidebar : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  // The expected labels below are English, so the language is fixed here.
  TestSidebar() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  void theListShowsItsSections() {
    SidebarScreen f(1280);
    QTRY_VERIFY(f.shown(QStringLiteral("sidebarDocked")));
    QQuickItem* list = f.in(QStringLiteral("sidebarDocked"), QStringLiteral("listeConversations"));
    // Retried, as the list may still be building its rows. Once c_4, the last row, is there, the
    // checks below can look up the others without waiting.
    QTRY_VERIFY(visibleOnScreen(findItem(list, QStringLiteral("conversation-c_4"))));
    QVERIFY(visibleOnScreen(findItem(list, QStringLiteral("filtre-projet"))));
    // The default title in the interface language; the unread dot; the channel glyph.
    QQuickItem* untitled = findItem(list, QStringLiteral("conversation-c_2"));
    // The service sent "Nouvelle conversation"; the tile recognises that default title and
    // translates it, while the stored title stays French.
    QCOMPARE(untitled->property("shownTitle").toString(), QStringLiteral("New conversation"));
    QVERIFY(visibleOnScreen(findItem(list, QStringLiteral("non-lu-c_3"))));
    QQuickItem* channel = findItem(list, QStringLiteral("canal-c_4"));
    QCOMPARE(channel->property("name").toString(), QStringLiteral("paperPlane"));
    QCOMPARE(channel->property("semanticLabel").toString(), QStringLiteral("Telegram conversation"));
    // An account gets the projects button.
    QVERIFY(f.shown(QStringLiteral("nav-projets")));
  }

  // A result's title keeps to one line and its snippet to two, each cut with
  // an ellipsis; short texts stay whole.
  void resultLinesEndInAnEllipsis() {
    // The long text overflows both one and two lines of a 200 px column. Searching "cafe" also
    // marks "café", so the cut is tested on text that carries a highlight.
    tavro::test::QmlWindow shown(tavro::test::themedWindow(220, 300, R"(
        property string longText: "A conversation about the café on the corner, its coffee, its terrace and the people who meet there every morning"
        Column {
          width: 200
          SidebarHighlightText {
            objectName: "titre"; width: parent.width; lines: 1; size: 14; lineHeight: 1.35
            content: SearchHighlight.highlight(window.longText, "cafe")
          }
          SidebarHighlightText {
            objectName: "extrait"; width: parent.width; lines: 2; size: 12.5; lineHeight: 1.4
            content: SearchHighlight.highlight(window.longText, "cafe")
          }
          SidebarHighlightText {
            objectName: "court"; width: parent.width; lines: 2; size: 12.5; lineHeight: 1.4
            content: SearchHighlight.highlight("Le Café", "cafe")
          }
        })"));
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickItem* scene = shown.window->contentItem();
    const QString ellipsis(QChar(0x2026));
    // Heights follow from size × lineHeight × lines. For "titre" 14 × 1.35 = 18.9, rounded up to
    // 19, so at most 20 px with the pixel of slack. For "extrait" 12.5 × 1.4 × 2 = 35, so at most
    // 36 px.
    for (const auto& [key, lines, size, lineHeight] :
         {std::tuple{"titre", 1, 14.0, 1.35}, std::tuple{"extrait", 2, 12.5, 1.4}}) {
      QQuickItem* text = findItem(scene, QString::fromLatin1(key));
      QVERIFY(text);
      QVERIFY2(text->property("truncated").toBool(), key);
      const QString drawn = text->property("shownText").toString();
      QVERIFY2(drawn.endsWith(ellipsis), qPrintable(drawn));
      QVERIFY2(drawn.startsWith(QStringLiteral("A conversation")), qPrintable(drawn));
      // As tall as its lines, no more.
      QVERIFY2(text->height() <= std::ceil(size * lineHeight * lines) + 1, qPrintable(QString::number(text->height())));
      // The lower bound proves that the last allowed line is used: "extrait" must be taller than
      // one line, 17.5 rounded up to 18. For "titre" it only means a height above 0.
      QVERIFY(text->height() > std::ceil(size * lineHeight * (lines - 1)));
    }
    QQuickItem* whole = findItem(scene, QStringLiteral("court"));
    QVERIFY(!whole->property("truncated").toBool());
    QCOMPARE(whole->property("shownText").toString(), QStringLiteral("Le Café"));
  }

  void aTypingBurstSearchesOnceAndEscapeClearsThenLeaves() {
    SidebarScreen f(1280);
    QQuickItem* field = f.in(QStringLiteral("sidebarDocked"), QStringLiteral("recherche"));
    QVERIFY(field);
    field->forceActiveFocus();
    // The usage gauges keep their own minute timers.
    const int others = f.clock->active();
    f.type(QStringLiteral("cafe"));
    // The query changes with each key; only the request waits for the delay.
    QCOMPARE(f.chat.chat->conversations()->searchQuery(), QStringLiteral("cafe"));
    // One timer of the delay, nothing asked yet.
    QCOMPARE(f.clock->active(), others + 1);
    // Four keys leave one timer, so each key restarts the wait instead of adding a timer of its
    // own.
    QVERIFY(f.clock->pending(tavro::ConversationListController::kSearchDelay));
    QCOMPARE(f.searches(), size_t(0));
    // advance() returns how many timers fired: one, for the whole burst.
    QCOMPARE(f.clock->advance(tavro::ConversationListController::kSearchDelay), 1);
    QVERIFY(runUntil([&] { return !f.chat.chat->conversations()->searching(); }));
    QCOMPARE(f.searches(), size_t(1));
    QCOMPARE(f.chat.svc.requestsTo("/api/conversations").back().param("q"), std::string("cafe"));

    QQuickItem* results = f.in(QStringLiteral("sidebarDocked"), QStringLiteral("resultatsRecherche"));
    QTRY_VERIFY(visibleOnScreen(findItem(results, QStringLiteral("resultat-c_9"))));
    // The results take the place of the conversation list, they aren't added to it.
    QVERIFY(!visibleOnScreen(f.in(QStringLiteral("sidebarDocked"), QStringLiteral("listeConversations"))));
    // "Café" highlighted as written in "Le Café"; the snippet on one line.
    QQuickItem* title = findItem(findItem(results, QStringLiteral("resultat-c_9")), QStringLiteral("titreResultat"));
    const auto shown = title->property("content").value<tavro::InlineText>();
    QCOMPARE(shown.text(), QStringLiteral("Le Café"));
    // One run, start 3 and length 4: "Le " fills positions 0 to 2 and "Café" 3 to 6. The
    // unaccented query matched, yet the shown text keeps its accent and capital.
    QCOMPARE(shown.runs().size(), 1);
    QCOMPARE(shown.text().mid(shown.runs().first().start, shown.runs().first().length), QStringLiteral("Café"));
    // The two line breaks and two spaces after "café" are drawn as a single space.
    QQuickItem* snippet = findItem(findItem(results, QStringLiteral("resultat-c_9")), QStringLiteral("extraitResultat"));
    QCOMPARE(snippet->property("content").value<tavro::InlineText>().text(),
             QStringLiteral("Un café crème, au café du coin"));
    // A blank snippet shows no line.
    QVERIFY(!visibleOnScreen(
        findItem(findItem(results, QStringLiteral("resultat-c_8")), QStringLiteral("extraitResultat"))));

    // First Escape: cleared, the list is back; second: the field lets go.
    f.key(Qt::Key_Escape);
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(f.chat.chat->conversations()->searchQuery().isEmpty());
    QTRY_VERIFY(visibleOnScreen(f.in(QStringLiteral("sidebarDocked"), QStringLiteral("listeConversations"))));
    // Focus must survive the first Escape, or the second would never reach the field.
    QVERIFY(field->hasActiveFocus());
    f.key(Qt::Key_Escape);
    QVERIFY(!field->hasActiveFocus());
    // Still the one search from the burst: neither Escape sent another query.
    QCOMPARE(f.searches(), size_t(1));
  }

  void theChooserFiltersByProjectOnce() {
    SidebarScreen f(1280);
    QQuickItem* control = f.in(QStringLiteral("sidebarDocked"), QStringLiteral("filtre-projet"));
    QTRY_VERIFY(visibleOnScreen(control));
    QVERIFY(SidebarScreen::click(control));
    QTRY_VERIFY(f.popupShown(QStringLiteral("choixProjet")));
    // Retried until the popup's entry can be clicked; the loop ends at the first click that is
    // accepted.
    QTRY_VERIFY(SidebarScreen::click(f.item(QStringLiteral("choix-p1"))));
    // Both halves are needed: the count shows that the request arrived, the flag that its answer
    // has been taken in.
    QVERIFY(runUntil([&] { return f.projectLoads("p1") == 1 && !f.chat.chat->conversations()->loadingFiltered(); }));
    QCOMPARE(f.chat.chat->conversations()->projectFilterText(), QStringLiteral("p1"));
    QTRY_COMPARE(f.in(QStringLiteral("sidebarDocked"), QStringLiteral("filtre-projet-libelle"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Site du café"));
    QVERIFY(visibleOnScreen(f.in(QStringLiteral("sidebarDocked"), QStringLiteral("effacer-filtre"))));

    // The ticked entry again: no request.
    QTRY_VERIFY(!f.popupShown(QStringLiteral("choixProjet")));
    // The popup was seen closed first; otherwise the next popupShown check could pass on the
    // earlier opening.
    QVERIFY(SidebarScreen::click(control));
    QTRY_VERIFY(f.popupShown(QStringLiteral("choixProjet")));
    QTRY_VERIFY(SidebarScreen::click(f.item(QStringLiteral("choix-p1"))));
    QVERIFY(!f.chat.chat->conversations()->loadingFiltered());
    // Lets queued events run, so that a request set off by the click has a chance to show up in
    // the count.
    QTest::qWait(0);
    QCOMPARE(f.projectLoads("p1"), size_t(1));

    QVERIFY(SidebarScreen::click(f.in(QStringLiteral("sidebarDocked"), QStringLiteral("effacer-filtre"))));
    QVERIFY(f.chat.chat->conversations()->projectFilterText().isEmpty());
  }

  void tryAgainHidesTheBannerBeforeAsking() {
    SidebarScreen f(1280);
    // Every send to c_1 fails with a 500, the retry included, so the counts below measure requests
    // and not successes.
    f.chat.svc.on("POST", "/api/conversations/c_1/messages", fake::Response::error(500, "internal"));
    QVERIFY(finish(f.chat.chat->opener()->openConversation(QStringLiteral("c_1"))).done);
    QVERIFY(f.chat.sendAndWait(QStringLiteral("bonjour")));
    auto* pane = f.screen->property("pane").value<tavro::ChatPaneController*>();
    QVERIFY2(pane->noticeShown(), qPrintable(f.chat.chat->notice().titleText()));
    QTRY_VERIFY(f.shown(QStringLiteral("bandeau-retry")));
    QCOMPARE(f.item(QStringLiteral("noticeGlyph"))->property("name").toString(), QStringLiteral("info"));
    // Taken after the failed send, so the retry has to add exactly one to it.
    const size_t posts = f.chat.requests("POST", "/api/conversations/c_1/messages");
    QVERIFY(SidebarScreen::click(f.item(QStringLiteral("bandeau-retry"))));
    // Gone at once, before the service heard anything.
    QVERIFY(!pane->noticeShown());
    // Read straight after the click with no event loop turn between, which is what shows that
    // hiding the banner doesn't wait for the request.
    QCOMPARE(f.chat.requests("POST", "/api/conversations/c_1/messages"), posts);
    QVERIFY(runUntil([&] { return f.chat.requests("POST", "/api/conversations/c_1/messages") == posts + 1; }));
  }

  void aGuestsMenu() {
    SidebarScreen f(1280, true);
    QTRY_VERIFY(f.shown(QStringLiteral("sidebarDocked")));
    QVERIFY(!f.shown(QStringLiteral("nav-projets")));
    QVERIFY(visibleOnScreen(f.in(QStringLiteral("sidebarDocked"), QStringLiteral("carte-debloquer"))));
    QVERIFY(SidebarScreen::click(f.in(QStringLiteral("sidebarDocked"), QStringLiteral("profil"))));
    QTRY_VERIFY(f.popupShown(QStringLiteral("menuUtilisateur")));
    QStringList labels;
    const QStringList keys{"settings", "projects", "memory", "automations", "build",
                           "language", "help",     "signOut", "register",    "signIn"};
    // Looks up ten keys and keeps the rows on screen, so an account-only entry such as "projects"
    // showing for a guest would fail the comparison. Labels come in the order of keys, not their
    // order on screen.
    for (const QString& key : keys) {
      QQuickItem* row = f.item(QStringLiteral("menu-") + key);
      if (visibleOnScreen(row)) labels << row->property("label").toString();
    }
    QCOMPARE(labels, (QStringList{"Settings", "Language", "Help", "Create an account", "Log in"}));
    QVERIFY(f.item(QStringLiteral("menu-register"))->property("accent").toBool());
    QCOMPARE(f.sidebar()->menu()->find(QStringLiteral("register"))->dividerAbove, true);
    QCOMPARE(f.item(QStringLiteral("menu-nom"))->property("text").toString(), QStringLiteral("Guest"));
    QCOMPARE(f.sidebar()->planLine(), QStringLiteral("Guest plan"));

    // A leading choice closes the menu, then asks for the sign-in page.
    QSignalSpy account(f.screen, SIGNAL(accountRequested()));
    QVERIFY(SidebarScreen::click(f.item(QStringLiteral("menu-signIn"))));
    QTRY_COMPARE(account.size(), 1);
    QVERIFY(!f.popupShown(QStringLiteral("menuUtilisateur")));
  }

  // A guest in a 720 px high window keeps the account row in view: the
  // unlock card scrolls within its share instead, its bar shown.
  void aGuestsAccountRowStaysInAShortWindow_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("de") << QStringLiteral("de");
  }
  void aGuestsAccountRowStaysInAShortWindow() {
    QFETCH(QString, language);
    app_->locale.select(language);
    // A failed check returns from the test at once; the guard still restores English for the tests
    // that follow.
    const auto restore = qScopeGuard([this] { app_->locale.select(QStringLiteral("en")); });
    SidebarScreen f(1152, true);
    f.window->setHeight(720);
    QTRY_VERIFY(f.shown(QStringLiteral("sidebarDocked")));
    QTRY_COMPARE(f.screen->height(), 720.0);
    // Qt Quick lays items out in the polish step, after a resize. Positions read while a polish is
    // pending could be the old ones.
    QTRY_VERIFY(!QQuickTest::qIsPolishScheduled(f.window.get()));
    QQuickItem* profile = f.in(QStringLiteral("sidebarDocked"), QStringLiteral("profil"));
    QVERIFY(visibleOnScreen(profile));
    // Scene coordinates, so that the row and the card can be compared although their parents
    // differ.
    const QRectF row = profile->mapRectToScene(QRectF(0, 0, profile->width(), profile->height()));
    QVERIFY2(row.top() >= 0 && row.bottom() <= 720, qPrintable(QString::number(row.bottom())));
    QQuickItem* upper = f.in(QStringLiteral("sidebarDocked"), QStringLiteral("compte-haut"));
    QVERIFY(upper);
    const QRectF card = upper->mapRectToScene(QRectF(0, 0, upper->width(), upper->height()));
    QVERIFY(card.bottom() <= row.top());
    // The bar is required only if the content is over 1 px taller than its area; where the card
    // fits, as it may in one language, there is nothing to scroll.
    if (upper->property("contentHeight").toReal() > upper->height() + 1)
      QVERIFY(visibleOnScreen(f.in(QStringLiteral("sidebarDocked"), QStringLiteral("compte-haut-defilement"))));
    QVERIFY(SidebarScreen::click(profile));
    QTRY_VERIFY(f.popupShown(QStringLiteral("menuUtilisateur")));
  }

  // The whole profile button takes a click, the more glyph at its end too.
  void theProfileButtonTakesAClickAcrossItsWidth_data() {
    // Fractions of the button's width: on a 200 px button 0.92 is 184 px from the left.
    QTest::addColumn<double>("along");
    QTest::newRow("avatar") << 0.1;
    QTest::newRow("middle") << 0.6;
    QTest::newRow("more glyph") << 0.92;
    QTest::newRow("end") << 0.98;
  }
  void theProfileButtonTakesAClickAcrossItsWidth() {
    QFETCH(double, along);
    SidebarScreen f(1280);
    QTRY_VERIFY(f.shown(QStringLiteral("sidebarDocked")));
    QQuickItem* profile = f.in(QStringLiteral("sidebarDocked"), QStringLiteral("profil"));
    QVERIFY(visibleOnScreen(profile));
    const QPointF at = profile->mapToScene(QPointF(profile->width() * along, profile->height() / 2));
    // A real mouse click, unlike SidebarScreen::click: it goes through hit testing, so an item
    // lying over the button and taking the press would make the test fail.
    QTest::mouseClick(f.window.get(), Qt::LeftButton, {}, at.toPoint());
    QTRY_VERIFY(f.popupShown(QStringLiteral("menuUtilisateur")));
  }

  void theDrawerClosesWhenAConversationOpens() {
    SidebarScreen f(800);
    // At 800 px there is no docked sidebar, so the list is reached through the drawer.
    QVERIFY(!f.shown(QStringLiteral("sidebarDocked")));
    QMetaObject::invokeMethod(f.window->findChild<QObject*>(QStringLiteral("drawer")), "open");
    QTRY_VERIFY(f.drawerOpen());
    // The drawer's list builds its tiles as it shows.
    QQuickItem* tile = nullptr;
    // The lookup is repeated on each try because the tile may not exist yet; the assignment keeps
    // the one found for the clicks below.
    QTRY_VERIFY((tile = f.in(QStringLiteral("sidebarDrawer"), QStringLiteral("conversation-c_4"))) && visibleOnScreen(tile));
    // Deleting asks first and leaves the drawer open.
    QVERIFY(SidebarScreen::click(findItem(tile, QStringLiteral("supprimer-c_4"))));
    QTRY_VERIFY(f.popupShown(QStringLiteral("confirmerSuppressionDialogue")));
    QVERIFY(f.drawerOpen());
    // "Delete" is drawn in the danger colour.
    QQuickItem* confirm = nullptr;
    // Searches by object ownership over the whole window, without asking that the button be
    // visible; the last match is kept.
    for (QQuickItem* item : f.window->findChildren<QQuickItem*>())
      if (item->objectName() == QStringLiteral("confirmerSuppression")) confirm = item;
    QVERIFY(confirm);
    QCOMPARE(confirm->property("background").value<QQuickItem*>()->property("color").value<QColor>(),
             tavro::ThemeController::instance()->danger());
    // Closed without confirming, so c_4 is still there to be opened by the next click.
    QMetaObject::invokeMethod(f.window->findChild<QObject*>(QStringLiteral("confirmerSuppressionDialogue")), "close");
    QVERIFY(SidebarScreen::click(tile));
    // The chat switches at once; the drawer is given time to close.
    QCOMPARE(f.chat.chat->currentIdText(), QStringLiteral("c_4"));
    QTRY_VERIFY(!f.drawerOpen());
  }

  void screenshots() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    // Skipped, not failed, so ordinary runs need no folder.
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR not set");
    tavro::ThemeController& theme = *tavro::ThemeController::instance();
    // Two languages, two modes and two widths make eight pictures.
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("ar")}) {
      for (const QString& mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        for (const int width : {1280, 800}) {
          // Language and theme are set before the screen is built, so each picture starts from a
          // fresh screen in its own settings.
          app_->locale.select(language);
          theme.setMode(mode);
          SidebarScreen f(width);
          // Tells the two widths of the loop apart: 800 opens the drawer, 1280 uses the docked
          // sidebar.
          if (width < 900) {
            QMetaObject::invokeMethod(f.window->findChild<QObject*>(QStringLiteral("drawer")), "open");
            QTRY_VERIFY(f.drawerOpen());
          }
          QQuickItem* field =
              f.in(width < 900 ? QStringLiteral("sidebarDrawer") : QStringLiteral("sidebarDocked"),
                   QStringLiteral("recherche"));
          field->forceActiveFocus();
          f.type(QStringLiteral("cafe"));
          // The delay never passes by itself on the manual clock; without this the picture would
          // show no results.
          f.clock->advance(tavro::ConversationListController::kSearchDelay);
          QVERIFY(runUntil([&] { return !f.chat.chat->conversations()->searching(); }));
          // Real time, not the manual clock: lets drawing settle before the grab.
          QTest::qWait(300);
          const QImage image = f.window->grabWindow();
          // Gives names such as sidebar-en-light-1280.png, so no two pictures of a run overwrite
          // each other.
          image.save(QDir(folder).filePath(
              QStringLiteral("sidebar-%1-%2-%3.png").arg(language, mode, QString::number(width))));
        }
      }
    }
    // Both settings outlive the screens built above, so they are set back by hand.
    app_->locale.select(QStringLiteral("en"));
    theme.setMode(QStringLiteral("light"));
  }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// at the end.
TAVRO_APP_TEST_MAIN(TestSidebar)
#include "tst_sidebar.moc"
