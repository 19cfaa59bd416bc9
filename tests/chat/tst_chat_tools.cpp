// The tool relay against scripted replies: a folder-tool result kept until
// "start" brings the message's id, the read limit after a 413, device calls
// refused, denied or left to expire (each posts an error result), and change
// statuses queued during a reply, retried on 404 and then dropped, and
// proposed changes applied by selection, undone and applied again.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>

#include "chat_testing.h"
#include "device/device_capabilities.h"
#include "workspace/workspace_fs_io.h"
#include "workspace/workspace_picker.h"

using tavro::Json;
using tavro::ChatController;
using tavro::ChatMessage;
using tavro::DeviceActivityStatus;
using tavro::test::ChatFixture;
using tavro::test::finish;
using tavro::test::runUntil;
namespace fake = tavro::fake;

namespace {

// The ids in these paths have to agree with the scripts below: openWithReply opens c_1, and
// startEvent gives the assistant message the id m_a, which is where its tool results are then
// posted.
const std::string kReplyPath = "/api/conversations/c_1/messages";
const std::string kResultsPath = "/api/messages/m_a/tool-results";

fake::SseEvent sse(const std::string& name, const Json& data, int delayMs = 0) {
  return {.event = name, .data = data.dump(), .delayMs = delayMs};
}

// Until this event arrives the client knows the reply only by a local key, which is why the tests
// look it up as "local-a1" and keep using that key afterwards.
fake::SseEvent startEvent(int delayMs = 0) {
  return sse("start",
               {{"assistant_message_id", "m_a"},
                {"user_message", {{"id", "m_u"}, {"role", "user"}, {"content", "Question"}}}},
               delayMs);
}

fake::SseEvent doneEvent(int delayMs = 0) { return sse("done", Json::object(), delayMs); }

// The input is the same for whichever tool is named, because the tests check how a call is
// answered and never what it was asked to read or run.
fake::SseEvent toolEvent(const std::string& id, const std::string& name, int delayMs = 0) {
  return sse("client_tool", {{"id", id}, {"name", name}, {"input", {{"path", "notes.txt"}}}}, delayMs);
}

/// A chat state with c_1 open, its next reply scripted.
void openWithReply(ChatFixture& f, const std::vector<fake::SseEvent>& events) {
  QVERIFY(finish(f.chat->init()).done);
  QVERIFY(finish(f.chat->opener()->openConversation(QStringLiteral("c_1"))).done);
  f.svc.on("POST", kReplyPath, fake::Response::events(events));
}

// Parses each body posted to the path, in the order requestsTo lists them, so a test can index the
// second post as bodies[1].
std::vector<Json> bodiesTo(const ChatFixture& f, const std::string& path) {
  std::vector<Json> out;
  for (const fake::Request& r : f.svc.requestsTo(path)) out.push_back(r.json());
  return out;
}

}  // namespace

// Each test scripts the fake service first, sends a question, then waits with runUntil for cards
// or posts to appear, since replies and tool results arrive asynchronously. A fresh ChatFixture
// per test or data row keeps requests and cards from carrying over. The localisation is English,
// yet the literal error texts expected in posted results are French.
class TestChatTools : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;

 private slots:
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  void aToolCallBeforeStartIsAnsweredOnceTheIdIsKnown() {
    ChatFixture f;
    f.svc.on("POST", kResultsPath, fake::Response::json({{"ok", true}}));
    // The 150 ms on the start event opens a gap in which the tool call is known but the message id
    // is not; the checks on the card and on the empty request list have to fall inside it.
    openWithReply(f, {toolEvent("t1", "list_files"), startEvent(150), doneEvent(50)});
    f.chat->composer()->setText(QStringLiteral("Question"));
    (void)f.chat->replies()->send();
    // The card is filled before the message has its id; nothing is posted yet.
    QVERIFY(runUntil([&] { return !f.at("local-a1").workspaceTools().isEmpty(); }));
    QVERIFY(!f.at("local-a1").workspaceTools().first().running());
    QVERIFY(f.svc.requestsTo(kResultsPath).empty());
    QVERIFY(f.idle());
    QVERIFY(runUntil([&] { return f.svc.requestsTo(kResultsPath).size() == 1; }));
    const Json body = bodiesTo(f, kResultsPath).front();
    QVERIFY(body["id"] == "t1");
    QVERIFY(body["error"] == "aucun dossier de travail ouvert");
    // The missing folder shows on the card too: the call counts as failed, not only as finished.
    QVERIFY(f.at("local-a1").workspaceTools().first().failed());
  }

  void afterA413TheNextReadAnswersTheReadLimit() {
    ChatFixture f;
    // Answers are used in order: the result of t1 meets the 413, that of t2 is accepted.
    f.svc.onSequence("POST", kResultsPath,
                     {fake::Response::error(413, "too_large"), fake::Response::json({{"ok", true}})});
    // The second read comes once the client took in the 413, however slow it is.
    auto capped = std::make_shared<std::atomic<bool>>(false);
    fake::SseEvent second = toolEvent("t2", "read_file");
    // The gate holds its own share of the flag, so the flag stays valid for as long as the
    // scripted event does.
    second.after = [capped] { return capped->load(); };
    openWithReply(f, {startEvent(), toolEvent("t1", "read_file"), second, doneEvent(100)});
    f.chat->composer()->setText(QStringLiteral("Question"));
    (void)f.chat->replies()->send();
    // This wait also drives the script. Its predicate opens the gate once m_a is marked as capped,
    // which releases t2 and then the done event. Setting the flag after the wait instead would
    // hold t2 back, and the reply could not end.
    QVERIFY(runUntil([&] {
      if (f.chat->replies()->tools().readCapped().contains(QStringLiteral("m_a"))) *capped = true;
      return *capped && !f.chat->replies()->replyInProgress();
    }));
    QVERIFY(runUntil([&] { return f.svc.requestsTo(kResultsPath).size() == 2; }));
    // The accepted second post does not lift the cap, which stays with the message.
    QVERIFY(f.chat->replies()->tools().readCapped().contains(QStringLiteral("m_a")));
    const std::vector<Json> bodies = bodiesTo(f, kResultsPath);
    QVERIFY(bodies[1]["id"] == "t2");
    QVERIFY(bodies[1]["error"] == "limite de lecture atteinte pour cette réponse (1 Mo)");
    for (const auto& card : f.at("local-a1").workspaceTools()) QVERIFY(card.failed());
  }

  // An empty answer means nobody decides on the call. The status travels as an int so that it can
  // be a plain data column, and is compared as one.
  void aDeviceCallAlwaysGetsAnAnswer_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("left unanswered") << "run_command" << "" << int(DeviceActivityStatus::expired)
                                     << tavro::device_text::expiredError();
    QTest::newRow("denied") << "run_command" << "deny" << int(DeviceActivityStatus::denied)
                            << tavro::device_text::deniedError();
    // Nobody answers in this row or the next either, but the expected status is failed, not
    // expired: these calls are refused for what they are, not for lack of consent.
    QTest::newRow("write through the relay") << "write_file" << "" << int(DeviceActivityStatus::failed)
                                             << tavro::device_text::proposalOnly();
    QTest::newRow("capability off") << "read_calendar" << "" << int(DeviceActivityStatus::failed)
                                    << tavro::device_text::capabilityUnavailable();
  }
  void aDeviceCallAlwaysGetsAnAnswer() {
    QFETCH(QString, tool);
    QFETCH(QString, answer);
    QFETCH(int, status);
    QFETCH(QString, error);
    ChatFixture f;
    // files_plus is the one device capability offered here, and the one switched on below, which
    // leaves read_calendar without its own.
    f.svc.on("GET", "/api/ai/features", fake::Response::json({{"workspace", true}, {"device", {{"files_plus", true}}}}));
    f.svc.on("POST", kResultsPath, fake::Response::json({{"ok", true}}));
    f.chat->device()->setEnabled(tavro::DeviceCapability::filesPlus, true);
    // With no answer, 50 ms lets the request expire well before the done event at 1500 ms. With a
    // denial, 100 s keeps expiry from getting in before the test's decision.
    f.chat->device()->setConsentLimit(answer.isEmpty() ? std::chrono::milliseconds(50) : std::chrono::seconds(100));
    openWithReply(f, {startEvent(), toolEvent("t1", tool.toStdString()), doneEvent(1500)});
    f.chat->composer()->setText(QStringLiteral("Question"));
    (void)f.chat->replies()->send();
    // Reads the card afresh on each call, so waits see its current status; value(0) gives a
    // default card instead of asserting when the list is empty.
    const auto card = [&] { return f.at("local-a1").deviceActions().value(0); };
    QVERIFY(runUntil([&] { return !f.at("local-a1").deviceActions().isEmpty(); }));
    if (answer == QLatin1String("deny")) {
      // The denial has to wait until the call is actually asking for consent.
      QVERIFY(runUntil([&] { return card().status() == DeviceActivityStatus::pendingConsent; }));
      f.chat->device()->deny(QStringLiteral("t1"));
    }
    // Answered while the reply still streams.
    QVERIFY(runUntil([&] { return f.svc.requestsTo(kResultsPath).size() == 1; }));
    QVERIFY(f.chat->replies()->replyInProgress());
    QCOMPARE(int(card().status()), status);
    const Json body = bodiesTo(f, kResultsPath).front();
    QVERIFY(body["id"] == "t1");
    QCOMPARE(QString::fromStdString(body["error"].get<std::string>()), error);
    QVERIFY(f.idle());
  }

  void aQueuedStatusIsRetriedOn404ThenDropped_data() {
    QTest::addColumn<int>("notFoundAnswers");
    QTest::addColumn<bool>("duringReply");
    QTest::addColumn<int>("posts");
    // Two 404s, then success: the first post plus two retries make 3.
    QTest::newRow("known at the second retry") << 2 << true << 3;
    // Nine 404s outlast the retries: the first post plus three retries make 4, and the success
    // queued behind them is never reached.
    QTest::newRow("never known") << 9 << true << 4;
    // A status decided once the reply has ended is posted directly, and its 404 is not retried, so
    // there is 1 post.
    QTest::newRow("decided after the reply") << 9 << false << 1;
  }
  void aQueuedStatusIsRetriedOn404ThenDropped() {
    QFETCH(int, notFoundAnswers);
    QFETCH(bool, duringReply);
    QFETCH(int, posts);
    ChatFixture f;
    // Shortens the waits between retries, so that they fit in the test's own waits.
    f.chat->replies()->tools().setStatusRetryDivisor(100);
    std::vector<fake::Response> answers(size_t(notFoundAnswers), fake::Response::error(404, "not_found"));
    answers.push_back(fake::Response::json({{"ok", true}}));
    const std::string statusPath = "/api/messages/m_a/changes/ch1";
    f.svc.onSequence("POST", statusPath, answers);
    const Json proposal = {
        {"id", "pr1"},
        {"summary", "Une note"},
        {"changes", {{{"id", "ch1"}, {"path", "notes.txt"}, {"action", "create"}, {"content", "x"}}}}};
    // The 400 ms before done leave time to reject the change while the reply is still in progress.
    openWithReply(f, {startEvent(), sse("changes", proposal), doneEvent(400)});
    f.chat->composer()->setText(QStringLiteral("Question"));
    (void)f.chat->replies()->send();
    QVERIFY(runUntil([&] { return !f.at("local-a1").workspaceChanges().isEmpty(); }));
    if (!duringReply) QVERIFY(f.idle());
    f.chat->workspaceLinks()->rejectWorkspaceChanges(f.at("local-a1"), QStringLiteral("pr1"));
    // The card shows the decision at once, whatever the server later answers.
    QCOMPARE(f.at("local-a1").workspaceChanges().first().changes().first().status(), QStringLiteral("rejected"));
    // During a reply the status is only queued; posting starts after the reply ends.
    if (duringReply) QVERIFY(f.svc.requestsTo(statusPath).empty());
    QVERIFY(f.idle());
    QVERIFY(runUntil([&] { return f.svc.requestsTo(statusPath).size() == size_t(posts); }));
    // The wait above stops as soon as the count is reached, so this pause gives a surplus retry
    // time to show up before the count is compared again.
    QTest::qWait(200);
    QCOMPARE(f.svc.requestsTo(statusPath).size(), size_t(posts));
    QVERIFY(bodiesTo(f, statusPath).front()["status"] == "rejected");
  }

  void applyingASelectionSkipsAppliedChangesAndRedoesRejectedOnes() {
    QTemporaryDir dir;
    const QString root = dir.path();
    int picks = 0;
    // The picker is shared state reached through a reference. The replacement captures this test's
    // locals by reference, so the saved picker is put back before they go out of scope.
    const tavro::WorkspaceFolderPicker desktopPicker = tavro::workspaceFolderPicker();
    tavro::workspaceFolderPicker() = [&](std::optional<QString>) -> QCoro::Task<tavro::WorkspaceFsPtr> {
      ++picks;
      co_return tavro::IoWorkspaceFs::open(root);
    };
    ChatFixture f;
    // The pattern accepts the status of either change, ch1 or ch2.
    f.svc.on("POST", "/api/messages/m_a/changes/([^/]+)", fake::Response::json({{"ok", true}}));
    const Json proposal = {{"id", "pr1"},
                           {"changes",
                            {{{"id", "ch1"}, {"path", "a.txt"}, {"action", "create"}, {"content", "A"}},
                             {{"id", "ch2"}, {"path", "b.txt"}, {"action", "create"}, {"content", "B"}}}}};
    openWithReply(f, {startEvent(), sse("changes", proposal), doneEvent()});
    QVERIFY(f.sendAndWait(QStringLiteral("Question")));
    const auto statuses = [&] {
      QStringList out;
      for (const auto& change : f.at("local-a1").workspaceChanges().first().changes()) out << change.status();
      return out;
    };
    // Passing nullopt selects no change by name. The result is an optional within an optional,
    // flattened here: a task without a value and a task that returned nullopt both read as
    // nullopt, while a successful apply gives an empty list.
    const auto apply = [&](std::optional<QStringList> selection) {
      auto outcome = tavro::test::start(
          f.chat->workspaceLinks()->applyWorkspaceChanges(f.at("local-a1"), QStringLiteral("pr1"), std::move(selection)));
      runUntil([&] { return outcome->done; });
      return outcome->value ? *outcome->value : std::nullopt;
    };

    // No folder linked yet: the person picks one for the conversation.
    const auto first = apply(QStringList{"ch1"});
    QVERIFY(first && first->isEmpty());
    QCOMPARE(picks, 1);
    QVERIFY(QFile::exists(root + "/a.txt"));
    QCOMPARE(statuses(), (QStringList{"applied", "pending"}));

    // Undoing removes the file that the change created and leaves the change rejected, not
    // pending.
    QVERIFY(finish(f.chat->workspaceLinks()->undoWorkspaceChange(f.at("local-a1"), QStringLiteral("pr1"), QStringLiteral("ch1"))).done);
    QVERIFY(!QFile::exists(root + "/a.txt"));
    QCOMPARE(statuses(), (QStringList{"rejected", "pending"}));

    // Naming ch1 explicitly brings it back from rejected, while ch2 is applied for the first time.
    const auto second = apply(QStringList{"ch1", "ch2"});
    QVERIFY(second && second->isEmpty());
    // The folder picked for the first apply is still linked, so nobody is asked again.
    QCOMPARE(picks, 1);
    QCOMPARE(statuses(), (QStringList{"applied", "applied"}));
    // Nothing pending is left: nothing to apply.
    QVERIFY(!apply(std::nullopt));
    // Each decision was reported once, at once (the reply had ended).
    QVERIFY(runUntil([&] { return f.svc.requestsTo("/api/messages/m_a/changes/ch1").size() == 3; }));
    tavro::workspaceFolderPicker() = desktopPicker;
  }
};

// Runs on a QCoreApplication, without a GUI. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestChatTools)
#include "tst_chat_tools.moc"
