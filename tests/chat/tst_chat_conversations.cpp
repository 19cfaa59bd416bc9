// The list side of the chat state against the fake service: opening (a 404
// removes the conversation), the debounced search and its stale answers, the
// project filter, stars put back after a refusal, the deletes, the projects
// loaded once, a reload that omits a project, and which signals a change of
// the list reaches.

#include <atomic>
#include <QSignalSpy>
#include <QTest>

#include "chat_testing.h"

using tavro::Json;
using tavro::ChatController;
using tavro::Conversation;
using tavro::test::ChatFixture;
using tavro::test::finish;
using tavro::test::runUntil;
namespace fake = tavro::fake;

namespace {

// Exercises the list, search, project filter and opener of a chat state that each test builds
// afresh over the fake service. Tests use finish to run a task to its end, and start when
// something has to happen while the task is still out. Stale answers are produced on purpose with
// delayed, held or gated responses. A canned answer stays in force until replaced, so many tests
// load the demo list first and register theirs afterwards. Outcomes are read from the records, the
// row models and the service's request log.
std::optional<Conversation> find(const QList<Conversation>& list, const QString& id) {
  for (const Conversation& c : list)
    if (c.id() == id) return c;
  return std::nullopt;
}

// Keeps the order of the list, so comparing ids checks the sorting as well as the membership.
QStringList idsOf(const QList<Conversation>& list) {
  QStringList out;
  for (const Conversation& c : list) out << c.id();
  return out;
}

// A list answer with one conversation whose title is its id. The outermost braces after array are
// its element list and the next pair is the object; with one pair fewer the two fields would
// become the elements.
Json listOf(const std::string& id) { return {{"data", Json::array({{{"id", id}, {"title", id}}})}}; }

}  // namespace

class TestChatConversations : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;

 private slots:
  // No test reads l10n_; the member keeps the texts alive for the whole run.
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  void startLoadsTheListAndProjectsOnce() {
    ChatFixture f;
    QVERIFY(finish(f.chat->init()).done);
    // The full list includes the starred c_1 in its place; the starred list is a selection from
    // it.
    QCOMPARE(idsOf(f.chat->conversations()->records()), (QStringList{"c_2", "c_1", "c_3"}));
    QCOMPARE(idsOf(f.chat->conversations()->starredConversations()), QStringList{"c_1"});
    // Projects follow the features by themselves.
    QVERIFY(runUntil([&] { return f.chat->conversations()->projectsLoaded(); }));
    QCOMPARE(f.chat->conversations()->projects().size(), 1);
    // A usage refresh does not load them again.
    QVERIFY(finish(f.chat->conversations()->refreshUsage()).done);
    // Counts since the service started, so a single request covers both init and the usage
    // refresh.
    QCOMPARE(f.requests("GET", "/api/projects"), size_t(1));
  }

  void projectsSwitchedOffAreNotLoaded() {
    ChatFixture f;
    // Has to be registered before init, which fetches the features.
    f.svc.on("GET", "/api/ai/features", fake::Response::json({{"projects", false}}));
    QVERIFY(finish(f.chat->init()).done);
    QVERIFY(f.chat->conversations()->featuresLoaded());
    // No load is in progress either, so the zero below cannot be a request that is merely late.
    QVERIFY(!f.chat->conversations()->loadingProjects());
    QCOMPARE(f.requests("GET", "/api/projects"), size_t(0));
    QVERIFY(!f.chat->conversations()->projectsLoaded());
  }

  void aNewPlanReloadsTheFeatures() {
    ChatFixture f;
    QVERIFY(finish(f.chat->init()).done);
    QCOMPARE(f.requests("GET", "/api/ai/features"), size_t(1));
    QVERIFY(finish(f.chat->conversations()->refreshUsage()).done);
    QCOMPARE(f.requests("GET", "/api/ai/features"), size_t(1));
    // The fixture's usage names no plan, so this is the first plan key seen and the features are
    // fetched a second time. The same key in the next refresh leaves the count at 2.
    f.setUsage({{"window", {{"percent", 10}}}, {"plan", {{"key", "pro"}}}});
    QVERIFY(finish(f.chat->conversations()->refreshUsage()).done);
    QCOMPARE(f.requests("GET", "/api/ai/features"), size_t(2));
    QVERIFY(finish(f.chat->conversations()->refreshUsage()).done);
    QCOMPARE(f.requests("GET", "/api/ai/features"), size_t(2));
  }

  void openingShowsTheConversationAndA404RemovesIt() {
    ChatFixture f;
    QVERIFY(finish(f.chat->init()).done);
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_3"))).done);
    QCOMPARE(f.chat->currentIdText(), QStringLiteral("c_3"));
    QCOMPARE(f.chat->openMessages().size(), 2);
    // Opening a conversation must also leave its record in the list marked as read.
    QVERIFY(!find(f.chat->conversations()->records(), "c_3")->unread());
    QCOMPARE(f.chat->messages()->rowCount(), 2);

    // The conversation with a publication brings it along.
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_2"))).done);
    QVERIFY(f.chat->publications()->publication());
    QCOMPARE(f.chat->publications()->publication()->slug(), QStringLiteral("pub_1"));

    f.svc.on("GET", "/api/conversations/c_1", fake::Response::error(404, "not_found"));
    // The task itself completes; the failure is kept in loadError, while the conversation leaves
    // the list, the cache and the screen.
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_1"))).done);
    QVERIFY(f.chat->currentIdText().isEmpty());
    QCOMPARE(idsOf(f.chat->conversations()->records()), (QStringList{"c_2", "c_3"}));
    QVERIFY(f.chat->loadError());
    QCOMPARE(f.chat->loadError()->statusCode(), 404);
    QVERIFY(!f.chat->loadingMessages());
    QVERIFY(!f.chat->isCached(QStringLiteral("c_1")));
    QCOMPARE(f.chat->currentTitle(), QStringLiteral("Nouvelle conversation"));
  }

  // Opened again, a conversation keeps the records it showed where the
  // service sends them unchanged, so a long reply is held once, not once for
  // the screen and again in the cache; a changed one is taken.
  void openingAgainKeepsTheRecordsThatDidNotChange() {
    ChatFixture f;
    // Calling it again replaces the canned answer, so the same conversation can come back with
    // another reply while the question stays as it was.
    const auto serve = [&](const std::string& answer) {
      const Json messages = Json::array(
          {{{"id", "m_q"}, {"role", "user"}, {"content", "Montre"}, {"status", "complete"}},
           {{"id", "m_a"}, {"role", "assistant"}, {"content", answer}, {"status", "complete"}}});
      f.svc.on("GET", "/api/conversations/c_long",
               fake::Response::json({{"conversation", {{"id", "c_long"}, {"title", "Longue"}}}, {"messages", messages}}));
    };
    serve(std::string(20000, 'a'));
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_long"))).done);
    const QList<tavro::ChatMessage> first = f.chat->openMessages();
    QCOMPARE(first.size(), 2);
    // Another conversation is opened in between, so c_long leaves the screen and has to be brought
    // back.
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_3"))).done);
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_long"))).done);
    QList<tavro::ChatMessage> again = f.chat->openMessages();
    QCOMPARE(again.size(), 2);
    // Compares buffer addresses, because equal text would also pass with two copies in memory. The
    // list first still holds the old records, so their buffers cannot have been freed and reused
    // at the same address.
    for (qsizetype i = 0; i < again.size(); ++i) QCOMPARE(again[i].contentView().data(), first[i].contentView().data());

    serve(std::string(20000, 'b'));
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_long"))).done);
    again = f.chat->openMessages();
    // Records are kept one by one: the question still shares its old buffer although the reply
    // next to it changed.
    QCOMPARE(again[0].contentView().data(), first[0].contentView().data());
    QCOMPARE(again[1].content(), QString(20000, QLatin1Char('b')));
  }

  void openingTheConversationOfTheLiveReplyAsksNothing() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_1"))).done);
    // The stream sends no reply text and does not finish by itself, so the reply is still live
    // when the test leaves the conversation and returns.
    f.svc.on("POST", "/api/conversations/c_1/messages", fake::Response::silentStream());
    f.chat->composer()->setText(QStringLiteral("Encore ?"));
    (void)f.chat->replies()->send();
    QVERIFY(runUntil([&] { return f.chat->replies()->streaming(); }));
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_3"))).done);
    // Counted after the switch to c_3, so any further request could only come from going back to
    // c_1.
    const size_t fetched = f.svc.requestsTo("/api/conversations/c_1").size();
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_1"))).done);
    QCOMPARE(f.svc.requestsTo("/api/conversations/c_1").size(), fetched);
    // The two local keys are the question just sent and its live reply; both must still be there
    // on return.
    QCOMPARE(f.keys(), (QStringList{"m_1", "m_2", "local-u0", "local-a1"}));
    QVERIFY(!f.chat->loadingMessages());
    // Ends the open reply before the fixture is torn down.
    f.chat->replies()->stop();
  }

  void aSearchWaitsForTheLastKeystroke() {
    ChatFixture f;
    QSignalSpy changed(f.chat->conversations(), &tavro::ConversationListController::searchChanged);
    f.chat->conversations()->search(QStringLiteral("a"));
    // Replaces the first text before its delay is over, and the spaces are trimmed: " ab " is sent
    // as "ab".
    f.chat->conversations()->search(QStringLiteral(" ab "));
    // Already true while the delay runs, before any request has left, so the wait below covers
    // both the delay and the answer.
    QVERIFY(f.chat->conversations()->searching());
    QVERIFY(runUntil([&] { return !f.chat->conversations()->searching(); }));
    const auto searches = f.svc.requestsTo("/api/conversations");
    // This test never loads the list, so the search is the only thing that asks for this path.
    QCOMPARE(searches.size(), size_t(1));
    QCOMPARE(searches.front().param("q"), std::string("ab"));
    QVERIFY(f.chat->conversations()->searchResults());
    QVERIFY(!changed.isEmpty());
  }

  void staleSearchAnswersChangeNothing() {
    ChatFixture f;
    // A function picks the answer by query: "lent" gets c_lent after 400 ms, anything else gets
    // c_vif at once.
    f.svc.on("GET", "/api/conversations", [](const fake::Request& r) {
      fake::Response answer = fake::Response::json(listOf(r.param("q") == "lent" ? "c_lent" : "c_vif"));
      if (r.param("q") == "lent") answer.headDelayMs = 400;
      return answer;
    });
    // A later text answered first: the earlier answer arrives after it.
    f.chat->conversations()->search(QStringLiteral("lent"));
    // The first request must really be out. Otherwise the second text would just replace the first
    // during the delay, and no stale answer would exist.
    QVERIFY(runUntil([&] { return f.svc.requestsTo("/api/conversations").size() == 1; }));
    f.chat->conversations()->search(QStringLiteral("vif"));
    QVERIFY(runUntil([&] { return !f.chat->conversations()->searching(); }));
    // Longer than the 400 ms delay, so the older answer has had time to arrive and be ignored.
    QTest::qWait(600);
    QCOMPARE(idsOf(*f.chat->conversations()->searchResults()), QStringList{"c_vif"});

    // Cleared while the request is out: nothing comes back.
    f.chat->conversations()->search(QStringLiteral("lent"));
    // The third request is the repeated "lent", after one for "lent" and one for "vif".
    QVERIFY(runUntil([&] { return f.svc.requestsTo("/api/conversations").size() == 3; }));
    f.chat->conversations()->clearSearch();
    QTest::qWait(600);
    // Cleared means no result at all, which differs from a search that found nothing.
    QVERIFY(!f.chat->conversations()->searchResults());
    QVERIFY(!f.chat->conversations()->searching());
  }

  // shownAfter is the star as the list had it before the request: c_2 starts without one and c_1
  // with one.
  void aFailedStarShowsTheValueFromBefore_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<bool>("shownAfter");
    QTest::newRow("star refused") << "c_2" << true << false;
    QTest::newRow("unstar refused") << "c_1" << false << true;
    // Asked twice: the refusal keeps what the list showed, not the opposite.
    QTest::newRow("star again refused") << "c_1" << true << true;
  }
  void aFailedStarShowsTheValueFromBefore() {
    QFETCH(QString, id);
    QFETCH(bool, requested);
    QFETCH(bool, shownAfter);
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    // The pattern matches any single conversation id, so one registration serves all the rows.
    f.svc.on("PATCH", "/api/conversations/([^/]+)", fake::Response::error(500, "internal"));
    // The task is started but not waited for, so the next check sees the list while the refusal is
    // still to come.
    auto outcome = tavro::test::start(f.chat->conversations()->setStarred(id, requested));
    // Shown before the service answers.
    QCOMPARE(find(f.chat->conversations()->records(), id)->starred(), requested);
    QVERIFY(runUntil([&] { return outcome->done; }));
    // The refusal is reported to the caller as well as undone in the list.
    QVERIFY(outcome->error);
    QCOMPARE(find(f.chat->conversations()->records(), id)->starred(), shownAfter);
  }

  void theSidebarListsFollowRowByRow() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    const auto ids = [](const tavro::ConversationListModel* model) { return idsOf(model->records()); };
    // A starred conversation is left out of the recent rows, so the two models share no id.
    QCOMPARE(ids(f.chat->conversations()->recentList()), (QStringList{"c_2", "c_3"}));
    QCOMPARE(ids(f.chat->conversations()->starredList()), QStringList{"c_1"});
    QSignalSpy reset(f.chat->conversations()->recentList(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(f.chat->conversations()->recentList(), &QAbstractItemModel::rowsRemoved);
    QVERIFY(!finish(f.chat->conversations()->setStarred(QStringLiteral("c_3"), true)).error);
    QCOMPARE(ids(f.chat->conversations()->recentList()), QStringList{"c_2"});
    QCOMPARE(ids(f.chat->conversations()->starredList()), (QStringList{"c_1", "c_3"}));
    // Exactly one row removed and no reset: a reset would make a view rebuild all its rows for a
    // single star.
    QCOMPARE(removed.size(), 1);
    QVERIFY(reset.isEmpty());
    f.chat->conversations()->search(QStringLiteral("automne"));
    QVERIFY(runUntil([&] { return !f.chat->conversations()->searching(); }));
    QCOMPARE(ids(f.chat->conversations()->searchList()), QStringList{"c_1"});
    f.chat->conversations()->clearSearch();
    QVERIFY(f.chat->conversations()->searchList()->isEmpty());
  }

  void aStarAnsweredWithAnotherRecordKeepsTheRequestedValue() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    // The answer is about c_9 and says false. If it were taken for c_3, the star just requested
    // would be lost.
    f.svc.on("PATCH", "/api/conversations/c_3",
             fake::Response::json({{"conversation", {{"id", "c_9"}, {"starred", false}}}}));
    QVERIFY(!finish(f.chat->conversations()->setStarred(QStringLiteral("c_3"), true)).error);
    QVERIFY(find(f.chat->conversations()->records(), "c_3")->starred());
  }

  // A reload asked for before a star was made answers the list from before
  // it, and may come back after a later reload: neither puts the star back.
  void aReloadAskedBeforeAChangeKeepsTheChange() {
    ChatFixture f;
    auto* list = f.chat->conversations();
    QVERIFY(finish(list->loadConversations()).done);
    // Holds GET answers only, so the star's PATCH can finish while the reload is still waiting.
    f.svc.holdAnswers("GET", "/api/conversations");
    auto older = tavro::test::start(list->loadConversations(true));
    // Makes sure the reload has reached the service before the star is set.
    QVERIFY(runUntil([&] { return f.svc.heldAnswers() == 1; }));
    QVERIFY(!finish(list->setStarred(QStringLiteral("c_3"), true)).error);
    f.svc.releaseAnswers();
    QVERIFY(runUntil([&] { return older->done; }));
    QVERIFY(find(list->records(), "c_3")->starred());

    std::atomic<bool> newerTaken{false};
    fake::Response late = fake::Response::json(listOf("c_7"));
    late.chunked = true;
    // The body moves into one chunk that waits for newerTaken, and the plain body is emptied so
    // nothing is sent ahead of it. The flag is captured by reference, so it has to outlive the
    // response.
    late.chunks = {{late.body, 0, [&] { return newerTaken.load(); }}};
    late.body.clear();
    f.svc.on("GET", "/api/conversations", late);
    const size_t asked = f.svc.requestsTo("/api/conversations").size();
    auto stale = tavro::test::start(list->loadConversations(true));
    // The late answer must have been picked for this request before the next line registers
    // another one for the same path.
    QVERIFY(runUntil([&] { return f.svc.requestsTo("/api/conversations").size() > asked; }));
    f.svc.on("GET", "/api/conversations", fake::Response::json(listOf("c_8")));
    QVERIFY(finish(list->loadConversations(true)).done);
    newerTaken = true;
    QVERIFY(runUntil([&] { return stale->done; }));
    // c_7 arrived last but was asked for first, so the later reload's c_8 stays.
    QCOMPARE(idsOf(list->records()), QStringList{"c_8"});
  }

  void renameTrimsAndABlankTitleSendsNothing() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    // Three spaces trim to nothing: the task still completes, but no PATCH leaves and the title is
    // not blanked.
    QVERIFY(finish(f.chat->conversations()->renameConversation(QStringLiteral("c_1"), QStringLiteral("   "))).done);
    QCOMPARE(f.requests("PATCH", "/api/conversations"), size_t(0));
    QVERIFY(
        finish(f.chat->conversations()->renameConversation(QStringLiteral("c_1"), QStringLiteral("  Soupes  "))).done);
    QCOMPARE(find(f.chat->conversations()->records(), "c_1")->title(), QStringLiteral("Soupes"));
  }

  void aRefusedRenameKeepsTheTitle() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    f.svc.on("PATCH", "/api/conversations/c_1", fake::Response::error(500, "internal"));
    QVERIFY(finish(f.chat->conversations()->renameConversation(QStringLiteral("c_1"), QStringLiteral("Soupes"))).error);
    // Still the title from the demo content, although the rename asked for another.
    QCOMPARE(find(f.chat->conversations()->records(), "c_1")->title(), QStringLiteral("Idées de recettes d'automne"));
  }

  void theFilterTakesOnlyAnswersForTheFilterStillSet() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    QVERIFY(finish(f.chat->conversations()->setProjectFilter(QStringLiteral("p_1"))).done);
    QCOMPARE(idsOf(*f.chat->conversations()->filteredConversations()), QStringList{"c_2"});

    // Builds the id from the project asked for, so the result tells which request it answers:
    // p_vif gives c_p_vif.
    f.svc.on("GET", "/api/conversations", [](const fake::Request& r) {
      fake::Response answer = fake::Response::json(listOf("c_" + r.param("project")));
      if (r.param("project") == "p_lent") answer.headDelayMs = 300;
      return answer;
    });
    auto slow = tavro::test::start(f.chat->conversations()->setProjectFilter(QStringLiteral("p_lent")));
    QVERIFY(finish(f.chat->conversations()->setProjectFilter(QStringLiteral("p_vif"))).done);
    // Waiting for the slow task itself, not for a fixed time, means its answer has been dealt with
    // before the list is compared.
    QVERIFY(runUntil([&] { return slow->done; }));
    QCOMPARE(idsOf(*f.chat->conversations()->filteredConversations()), QStringList{"c_p_vif"});
    // The older request ended last, and the loading flag must not be left on by it.
    QVERIFY(!f.chat->conversations()->loadingFiltered());
  }

  void aReloadThatOmitsTheProjectKeepsIt() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    // This c_2 carries no project key at all. Absence is read as not told, so p_1 from the first
    // load is kept.
    f.svc.on("GET", "/api/conversations",
             fake::Response::json({{"data", Json::array({{{"id", "c_2"}, {"title", "Page"}}})}}));
    QVERIFY(finish(f.chat->conversations()->loadConversations(true)).done);
    QCOMPARE(find(f.chat->conversations()->records(), "c_2")->projectId(), std::optional<QString>("p_1"));

    // Removing the project takes it from every conversation.
    f.chat->opener()->newConversation(QStringLiteral("p_1"));
    f.chat->opener()->removeProject(QStringLiteral("p_1"));
    QVERIFY(!find(f.chat->conversations()->records(), "c_2")->projectId());
    QVERIFY(!f.chat->draftProjectId());
  }

  void deletingEverythingLeavesEmptyListsWhereAFilterOrQueryIsSet() {
    ChatFixture f;
    QVERIFY(finish(f.chat->init()).done);
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_2"))).done);
    QVERIFY(finish(f.chat->conversations()->setProjectFilter(QStringLiteral("p_1"))).done);
    f.chat->conversations()->search(QStringLiteral("café"));
    QVERIFY(runUntil([&] { return !f.chat->conversations()->searching(); }));
    QVERIFY(!finish(f.chat->opener()->deleteAllConversations()).error);
    QVERIFY(f.chat->conversations()->records().isEmpty());
    // A filter and a query are still set, so both hold an empty list. A null value would mean that
    // none was set.
    QCOMPARE(f.chat->conversations()->filteredConversations(), std::optional(QList<Conversation>()));
    QCOMPARE(f.chat->conversations()->searchResults(), std::optional(QList<Conversation>()));
    QVERIFY(f.chat->currentIdText().isEmpty());
    // c_2 was open and brought its publication with it; both that and its cached messages must go.
    QVERIFY(f.chat->publications()->all().empty());
    QVERIFY(!f.chat->isCached(QStringLiteral("c_2")));
  }

  void deletingOneConversationLeavesTheSearchAlone() {
    ChatFixture f;
    QVERIFY(finish(f.chat->conversations()->loadConversations()).done);
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_1"))).done);
    f.chat->conversations()->search(QStringLiteral("automne"));
    QVERIFY(runUntil([&] { return !f.chat->conversations()->searching(); }));
    QVERIFY(!finish(f.chat->opener()->deleteConversation(QStringLiteral("c_1"))).error);
    QVERIFY(!find(f.chat->conversations()->records(), "c_1"));
    QVERIFY(f.chat->currentIdText().isEmpty());
    // The search results stay as the service gave them, so the deleted c_1 is still among them.
    QVERIFY(find(*f.chat->conversations()->searchResults(), "c_1"));
    // A refused delete changes nothing.
    f.svc.on("DELETE", "/api/conversations/c_3", fake::Response::error(500, "internal"));
    QVERIFY(finish(f.chat->opener()->deleteConversation(QStringLiteral("c_3"))).error);
    // The conversation is still listed after the refusal, so nothing needs reloading to bring it
    // back.
    QVERIFY(find(f.chat->conversations()->records(), "c_3"));
  }

  // A rename, a star or a reload reaches the list's own signals and models;
  // the chat state's catch-all, the composer, the guest's limits and the
  // open conversation's rows hear nothing of it.
  void aListChangeNotifiesTheListOnly_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<bool>("openRecordChanges");
    // c_1 is starred and not open: the starred rows change, while the recent rows and the open
    // record stay silent.
    QTest::newRow("rename a starred one") << "rename c_1" << QStringList{"list.list", "list.starredRows"} << false;
    QTest::newRow("rename the open one") << "rename c_3" << QStringList{"list.list", "list.recentRows"} << true;
    // Starring moves c_2 from the recent rows to the starred ones, so both models report.
    QTest::newRow("star") << "star c_2" << QStringList{"list.list", "list.recentRows", "list.starredRows"} << false;
    // The new list holds c_9 alone. It empties the starred rows, replaces the recent ones and no
    // longer has the open c_3, so the open record changes too.
    QTest::newRow("reload") << "reload"
                            << QStringList{"list.list", "list.loading", "list.recentRows", "list.starredRows"} << true;
  }
  void aListChangeNotifiesTheListOnly() {
    QFETCH(QString, change);
    QFETCH(QStringList, emitted);
    QFETCH(bool, openRecordChanges);
    ChatFixture f;
    QVERIFY(finish(f.chat->init()).done);
    // Projects arrive after init has finished. Without this wait their signals could fall into the
    // counts below.
    QVERIFY(runUntil([&] { return f.chat->conversations()->projectsLoaded(); }));
    QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_3"))).done);
    QCOMPARE(f.chat->messages()->rowCount(), 2);
    tavro::ConversationListController* list = f.chat->conversations();
    // Filled after the conversation is open, so the signals of loading and opening are not
    // counted.
    tavro::test::SignalCounts counts;
    tavro::test::countChatSignals(counts, f.chat.get());
    tavro::test::countGuestLimitSignals(counts, f.chat->guestLimits());
    tavro::test::countListSignals(counts, list);
    // Watched apart from the counts, because countChatSignals does not include this signal and the
    // table has its own column for it.
    QSignalSpy openRecord(f.chat.get(), &ChatController::openConversationChanged);

    if (change.startsWith(QLatin1String("rename"))) {
      // Takes what follows the first space: "rename c_1" gives "c_1".
      const QString id = change.section(u' ', 1);
      QVERIFY(finish(list->renameConversation(id, QStringLiteral("Soupes"))).value);
      QCOMPARE(find(list->records(), id)->title(), QStringLiteral("Soupes"));
    } else if (change.startsWith(QLatin1String("star"))) {
      QVERIFY(finish(list->setStarred(change.section(u' ', 1), true)).value);
    } else {
      f.svc.on("GET", "/api/conversations", fake::Response::json(listOf("c_9")));
      QVERIFY(finish(list->loadConversations()).value);
      QCOMPARE(idsOf(list->records()), QStringList{"c_9"});
    }
    QStringList heard = counts.emitted();
    // Names come out in the order the spies were added, not the order of the signals, so both
    // sides are sorted.
    heard.sort();
    emitted.sort();
    // Equality also proves silence: a name from the composer, the guest limits or the open
    // messages would make the lists differ.
    QCOMPARE(heard, emitted);
    QCOMPARE(!openRecord.isEmpty(), openRecordChanges);
    if (change == QLatin1String("rename c_3")) QCOMPARE(f.chat->currentTitle(), QStringLiteral("Soupes"));
  }
};

// Controllers and item models need an event loop but no window, so a core application is enough.
QTEST_GUILESS_MAIN(TestChatConversations)
#include "tst_chat_conversations.moc"
