// The sidebar's state over a chat state and a session against the fake
// service: the naming rules (titles, plans, people, tiers), the list's status
// texts, the project filter's requests, the user menu's rows for a guest and
// an account, the search's delay on a clock fired by hand, and the tile
// actions giving back every copy of the id they were handed.

#include <QSignalSpy>
#include <QTest>

#include "chat/chat_testing.h"
#include "l10n/app_localizations.h"
#include "sidebar/sidebar_controller.h"
#include "services/account_labels.h"
#include "support/manual_clock.h"
#include "support/notice_spy.h"

using tavro::ChatController;
using tavro::Json;
using tavro::Plan;
using tavro::SidebarController;
using tavro::test::ChatFixture;
using tavro::test::finish;
using tavro::test::runUntil;
namespace fake = tavro::fake;

namespace {

// Keys come out in the model's own order, so comparing the result with a list checks the order of
// the entries as well as which ones are present.
QStringList keysOf(const tavro::SidebarEntryModel& model) {
  QStringList out;
  for (const tavro::SidebarEntry& e : model.records()) out << e.key;
  return out;
}

// Plain list loads and searches go to the same path, so the project parameter is what tells a
// filtered load apart. Counting them lets a test prove that a choice asked once and that a
// repeated choice asked nothing.
size_t projectRequests(const ChatFixture& f, const std::string& project) {
  size_t count = 0;
  for (const fake::Request& r : f.svc.requestsTo("/api/conversations"))
    if (r.param("project") == project) ++count;
  return count;
}

// How many strings share this text (a text built at run time; a literal's is
// not counted).
int sharers(QString& text) { return text.data_ptr().d_ptr()->ref_.loadRelaxed(); }

}  // namespace

// Each test builds its own fixture and controller, so requests, answers and filters do not carry
// over from one test to the next. The localisation is the one thing they share.
class TestSidebarState : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;
  const tavro::AppLocalizations& l10n() const { return tavro::AppLocalizations::of(); }

 private slots:
  // Qt Test runs this once before the first test. The tests compare against English sentences, so
  // the language is fixed here, and the member keeps the object alive for as long as the test
  // object.
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  // The rows fix an order of precedence. The team and enterprise keys win over the plan's name, as
  // "Acme" never shows; otherwise a name that is not empty is used as it stands; only then does
  // the key choose a label.
  void planLabels_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::newRow("team with a name") << "team" << "Acme" << "Team";
    QTest::newRow("enterprise") << "enterprise" << "Acme" << "Enterprise";
    QTest::newRow("own name") << "pro" << "Pro annuel" << "Pro annuel";
    QTest::newRow("guest") << "guest" << "" << "Guest";
    QTest::newRow("pro") << "pro" << "" << "Pro";
    QTest::newRow("max") << "max" << "" << "Max";
    QTest::newRow("max20") << "max20" << "" << "Max 20×";
    // A key with no label of its own falls back to the free plan's label rather than showing the
    // raw key.
    QTest::newRow("unknown") << "gold" << "" << "Free";
  }
  void planLabels() {
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QCOMPARE(tavro::planLabel(l10n(), Plan({.key = key, .name = name})), label);
  }

  void namesAndTitles() {
    using tavro::User;
    QCOMPARE(tavro::displayNameOf(l10n(), User::fromJson({{"name", "  "}, {"email", " a@b.co "}})),
             QStringLiteral("a@b.co"));
    QCOMPARE(tavro::displayNameOf(l10n(), User::fromJson({{"name", " Lina "}})), QStringLiteral("Lina"));
    QCOMPARE(tavro::displayNameOf(l10n(), std::nullopt), QStringLiteral("You"));
    // The French default title is recognised as a placeholder and shown in the interface language.
    QCOMPARE(tavro::conversationTitle(l10n(), QStringLiteral("Nouvelle conversation")),
             QStringLiteral("New conversation"));
    // The match is exact. A lower-case first letter and a trailing space make this an ordinary
    // title, which comes back untouched, with its space kept.
    QCOMPARE(tavro::conversationTitle(l10n(), QStringLiteral("nouvelle conversation ")),
             QStringLiteral("nouvelle conversation "));
    QCOMPARE(tavro::tierLabel(l10n(), tavro::TavroTier::standard), QStringLiteral("Tavro"));
    QCOMPARE(tavro::tierLabel(l10n(), tavro::TavroTier::complex), QStringLiteral("Tavro Expert"));
    // Without usage or session the plan is free.
    QCOMPARE(tavro::currentPlan(nullptr, std::nullopt).key(), QStringLiteral("free"));
  }

  // One controller stays attached while the list is loaded three times, failing, then empty, then
  // filled. This shows that its texts follow the list's state and that nothing from an earlier
  // load lingers. Each answer is scripted before the load that uses it, replacing the previous one
  // for that path.
  void theListSaysWhatItIsDoing() {
    ChatFixture f;
    f.svc.on("GET", "/api/conversations", fake::Response::error(500, "internal"));
    SidebarController sidebar;
    sidebar.setChat(f.chat.get());
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    QVERIFY(sidebar.listError());
    QVERIFY(sidebar.retryShown());
    QVERIFY(sidebar.recentShown());
    // The expected text is taken from the list's own error, so the test checks that the sidebar
    // passes it on and does not depend on the wording.
    QCOMPARE(sidebar.listStatus(), f.chat->conversations()->conversationsError()->message(l10n()));

    f.svc.on("GET", "/api/conversations", fake::Response::json({{"data", Json::array()}}));
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    QCOMPARE(sidebar.listStatus(), QStringLiteral("No conversations yet."));
    QVERIFY(!sidebar.retryShown());

    // One conversation is starred and the other has no starred field at all, so there is a starred
    // section to show and the status text gives way to the rows.
    f.svc.on("GET", "/api/conversations",
             fake::Response::json({{"data", {{{"id", "c_a"}, {"starred", true}}, {{"id", "c_b"}}}}}));
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    QVERIFY(sidebar.listStatus().isEmpty());
    QVERIFY(sidebar.starredShown());
    QCOMPARE(sidebar.recentGap(), 16);
  }

  void choosingAProjectFiltersOnce() {
    ChatFixture f;
    // The projects must be scripted before init, which is what leads to their being loaded.
    f.svc.on("GET", "/api/projects", fake::Response::json({{"projects", {{{"id", "p1"}, {"name", "Alpha"}}}}}));
    QVERIFY(finish(f.chat->init()).done);
    // The end of init is not taken as proof that the projects have arrived, so their flag is
    // awaited separately before the controller is attached.
    QVERIFY(runUntil([&] { return f.chat->conversations()->projectsLoaded(); }));
    SidebarController sidebar;
    sidebar.setChat(f.chat.get());
    QVERIFY(sidebar.filterShown());
    QCOMPARE(sidebar.filterLabel(), QStringLiteral("All conversations"));
    // The entry for all conversations comes first and starts out ticked, which puts p1 at index 1
    // for the check after the choice.
    QCOMPARE(keysOf(*sidebar.projectChoices()), (QStringList{SidebarController::kAllConversations, "p1"}));
    QVERIFY(sidebar.projectChoices()->at(0).ticked);

    sidebar.chooseProject(QStringLiteral("p1"));
    QVERIFY(sidebar.filterMode());
    // Read before the event loop runs again, so the filter mode and the loading text must be set
    // within the call to chooseProject itself.
    QCOMPARE(sidebar.listStatus(), QStringLiteral("Loading…"));
    QVERIFY(runUntil([&] { return !f.chat->conversations()->loadingFiltered(); }));
    QCOMPARE(projectRequests(f, "p1"), size_t(1));
    QVERIFY(sidebar.filterFound());
    QCOMPARE(sidebar.filterLabel(), QStringLiteral("Alpha"));
    QVERIFY(sidebar.projectChoices()->at(1).ticked);

    // The ticked entry again changes nothing and asks nothing.
    sidebar.chooseProject(QStringLiteral("p1"));
    QVERIFY(!f.chat->conversations()->loadingFiltered());
    // One pass through the event loop gives a request queued by the second choice the chance to
    // show up; without it the count could stay at 1 merely because nothing had run yet.
    QTest::qWait(0);
    QCOMPARE(projectRequests(f, "p1"), size_t(1));

    sidebar.chooseProject(SidebarController::kAllConversations);
    QVERIFY(!f.chat->conversations()->projectFilter());
    QVERIFY(!sidebar.filterMode());
  }

  void aTypingBurstSearchesOnceAfterTheDelay() {
    // Declared before the fixture and the controller, so it is destroyed after them and outlasts
    // the search delay they may still have running.
    tavro::test::ManualClock timers;
    ChatFixture f;
    SidebarController sidebar;
    sidebar.setChat(f.chat.get());
    for (const QString& typed : {QStringLiteral("c"), QStringLiteral("ca"), QStringLiteral("caf")})
      f.chat->conversations()->search(typed);
    QVERIFY(sidebar.searchActive());
    QCOMPARE(sidebar.searchStatus(), QStringLiteral("Searching…"));
    // Three calls leave one timer: each keystroke replaces the wait of the one before. The search
    // already counts as active, although no request has gone out.
    QCOMPARE(timers.active(), 1);
    QVERIFY(timers.pending(tavro::ConversationListController::kSearchDelay));
    QVERIFY(f.svc.requestsTo("/api/conversations").empty());

    QCOMPARE(timers.advance(tavro::ConversationListController::kSearchDelay), 1);
    QVERIFY(runUntil([&] { return !f.chat->conversations()->searching(); }));
    const auto searches = f.svc.requestsTo("/api/conversations");
    QCOMPARE(searches.size(), size_t(1));
    // The text sent is the last one typed, so "c" and "ca" never reach the service.
    QCOMPARE(searches.front().param("q"), std::string("caf"));

    // Cleared before its delay: no request at all.
    f.chat->conversations()->search(QStringLiteral("autre"));
    f.chat->conversations()->clearSearch();
    // Clearing takes the waiting timer away with it, which leaves nothing that could send "autre"
    // later.
    QCOMPARE(timers.active(), 0);
    QVERIFY(!sidebar.searchActive());
  }

  void theMenuFollowsTheAccountAndFeatures() {
    ChatFixture f;
    SidebarController sidebar;
    sidebar.setChat(f.chat.get());
    // No session: an account's menu; features not loaded: Memory, no Tasks.
    QCOMPARE(keysOf(*sidebar.menu()),
             (QStringList{"settings", "projects", "memory", "build", "language", "help", "signOut"}));
    // The pointer from find is used without a check. The key comparison just before guards it,
    // since a failed QCOMPARE leaves the test function at once.
    QVERIFY(sidebar.menu()->find(QStringLiteral("signOut"))->dividerAbove);
    QCOMPARE(sidebar.menu()->find(QStringLiteral("help"))->trailingIcon, QStringLiteral("arrowUpRight"));

    f.svc.on("GET", "/api/ai/features", fake::Response::json({{"memory", false}, {"automations", true}}));
    QVERIFY(finish(f.chat->conversations()->loadFeatures()).done);
    // The same menu is rebuilt when the features arrive: memory false drops its row, and
    // automations true puts one in its place between projects and build.
    QCOMPARE(keysOf(*sidebar.menu()),
             (QStringList{"settings", "projects", "automations", "build", "language", "help", "signOut"}));
  }

  void aMenuChoiceClosesTheDrawerFirstWhenItLeads() {
    ChatFixture f;
    SidebarController sidebar;
    sidebar.setChat(f.chat.get());
    // All three signals write to this one list, so it records their order relative to each other,
    // which a separate spy per signal would not show.
    QStringList order;
    connect(&sidebar, &SidebarController::closeDrawerRequested, this, [&] { order << "close"; });
    connect(&sidebar, &SidebarController::pageRequested, this,
            [&](SidebarController::Page page, const QString&) { order << QString::number(int(page)); });
    connect(&sidebar, &SidebarController::languageSheetRequested, this, [&] { order << "language"; });
    sidebar.act(QStringLiteral("settings"));
    sidebar.act(QStringLiteral("language"));
    sidebar.act(QStringLiteral("build"));
    // Settings and build each lead to a page, so the close comes just before the page number.
    // Language asks for its sheet without any close.
    QCOMPARE(order, (QStringList{"close", QString::number(int(SidebarController::Page::Settings)), "language",
                                 "close", QString::number(int(SidebarController::Page::StoreBuild))}));
  }

  // The star, rename and delete coroutines take the id by value and hand it
  // on in a closure: every copy made on the way must be given back, whatever
  // the answer. (GCC 12 destroys a closure built inside a co_await expression
  // twice, which took the id's text away from under the conversation list.)
  void tileActionsGiveTheIdBack_data() {
    // Delete alone has a row that succeeds, because the test expects the deletion's sentence
    // whenever the action is not refused; a successful star or rename would not fit that check.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("refused");
    QTest::newRow("star, refused") << "star" << true;
    QTest::newRow("rename, refused") << "rename" << true;
    QTest::newRow("delete, refused") << "delete" << true;
    QTest::newRow("delete") << "delete" << false;
  }
  void tileActionsGiveTheIdBack() {
    QFETCH(QString, action);
    QFETCH(bool, refused);
    ChatFixture f;
    f.svc.on("GET", "/api/conversations", fake::Response::json({{"data", {{{"id", "c_a"}, {"title", "A"}}}}}));
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    // Both methods get the same answer, so one setup serves star, rename and delete alike.
    const fake::Response answer = refused ? fake::Response::error(500, "internal") : fake::Response::noContent();
    f.svc.on("PATCH", "/api/conversations/c_a", answer);
    f.svc.on("DELETE", "/api/conversations/c_a", answer);
    SidebarController sidebar;
    sidebar.setChat(f.chat.get());
    tavro::test::NoticeSpy snacks;

    QString id = QString::fromLatin1("c_a");
    // The second reference sets the baseline of 2 and keeps the original text within reach for the
    // final check.
    const QString held = id;
    QCOMPARE(sharers(id), 2);
    if (action == u"star")
      sidebar.toggleStar(id, true);
    else if (action == u"rename")
      sidebar.rename(id, QStringLiteral("B"));
    else
      sidebar.remove(id);
    // The notice marks the end of the action. Counting before it would also count copies the
    // running coroutine still rightly holds.
    QVERIFY(runUntil([&] { return snacks.size() == 1; }));
    // A refusal's sentence, or the deletion's.
    QCOMPARE(snacks.texts.front() == l10n().conversationDeleted(), !refused);
    // A copy never released would leave 3 here, and one released twice would leave 1, so only a
    // balanced count passes.
    QCOMPARE(sharers(id), 2);
    QCOMPARE(held, QStringLiteral("c_a"));
  }
};

// The tests need an event loop for timers and coroutines but no windows, so they run on a core
// application without a display.
QTEST_GUILESS_MAIN(TestSidebarState)
#include "tst_sidebar_state.moc"
