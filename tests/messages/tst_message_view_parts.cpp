// Which parts an assistant reply shows and in what order, the texts of its
// parts (notes, failed tools, agents, thinking, research, memory tiles), the
// message view controller's rows and rules (three source chips and "+N",
// the agents' ticker, the comment limit) and the copy confirmation.

#include <QSignalSpy>
#include <QTest>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "messages/reply_parts.h"
#include "messages/copy_confirmation.h"
#include "messages/message_part_list_model.h"
#include "messages/message_view_controller.h"
#include "messages/message_view_texts.h"
#include "support/manual_clock.h"
#include "util/clipboard.h"
#include "util/clock.h"

using tavro::AgentActivity;
using tavro::ChatMessage;
using tavro::MemoryUpdate;
using tavro::MessageNote;
using tavro::NoteKind;
using tavro::ReplyContext;
using tavro::ReplyPart;
using tavro::ToolActivity;
using tavro::ToolStatus;
using tavro::WebSource;
using namespace std::chrono_literals;

// The data tables carry these types as column values. QTest::addColumn and QFETCH identify a
// column's type through Qt's metatype system, and the macro has to stand at global scope, outside
// the anonymous namespace below.
Q_DECLARE_METATYPE(tavro::ReplyContext)
Q_DECLARE_METATYPE(QList<tavro::ReplyPart>)

namespace {

// Fills in identity where a row left it out. The id is settled first because the local key copies
// it: reply({.id = "local-a3"}) ends with "local-a3" in both fields, a row without an id with
// "m_9" in both.
ChatMessage reply(ChatMessage::Data data) {
  if (data.id.isEmpty()) data.id = QStringLiteral("m_9");
  if (data.localKey.isEmpty()) data.localKey = data.id;
  return ChatMessage(std::move(data));
}

// A null code becomes an empty optional, not an empty string, so "no code reported" stays distinct
// from a code. The first branch spells out the optional type because both branches of the
// conditional need a common one.
ToolActivity tool(const char* name, ToolStatus status, const char* code = nullptr) {
  return ToolActivity({.name = name, .status = status, .label = QStringLiteral("Working"),
                       .code = code ? std::optional<QString>(code) : std::nullopt});
}

// A duration or a sighting left out stays an empty optional. The ticker test relies on this: it
// passes std::nullopt as the duration, so the elapsed time can come from seenAt alone.
AgentActivity agent(qint64 index, const char* status, std::optional<qint64> durationMs = {},
                    std::optional<QDateTime> seenAt = {}) {
  return AgentActivity({.index = index, .name = QStringLiteral("Agent %1").arg(index), .status = status,
                        .durationMs = durationMs, .seenAt = seenAt});
}

}  // namespace

// QTest runs the private slots one by one. A slot with a twin ending in _data runs once per row of
// that table, and its values are fetched by column name, so a renamed column has to be renamed in
// both slots.
class TestMessageViewParts : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10nHost_;
  // Valid once initTestCase() has made the host. QTest calls that slot before any data slot, so
  // texts_data() may use it while it builds its rows.
  const tavro::AppLocalizations& l10n() const { return *l10nHost_->l10n(); }

 private slots:
  // The language is fixed to English because the expected texts below are written in it.
  void initTestCase() { l10nHost_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }
  // Runs after every test and every row, also when a check failed. The ticker test installs a time
  // source that captures a local variable by reference; the empty function put here keeps it from
  // being called after that variable is gone.
  void cleanup() { tavro::setTavroNow({}); }

  void partsAndTheirOrder_data() {
    QTest::addColumn<ChatMessage>("message");
    QTest::addColumn<ReplyContext>("context");
    QTest::addColumn<QList<ReplyPart>>("parts");
    const ReplyContext none;
    // This row and the next differ in projectHasFiles alone, so that flag is what turns the dots
    // into the build's line.
    QTest::newRow("empty pending reply: only the dots")
        << reply({.status = "pending"}) << none << QList{ReplyPart::thinkingDots};
    QTest::newRow("empty pending reply, project with files: the build's thinking line")
        << reply({.status = "pending"}) << ReplyContext{.projectHasFiles = true} << QList{ReplyPart::buildThinking};
    // Two rules meet here: the creation brings the build status and the card, and 1200 ms of
    // thinking without any thinking text brings the build's thinking line ahead of them.
    QTest::newRow("a creation never shows the dots; thinking time known gives the build line")
        << reply({.status = "streaming", .thinkingMs = 1200}) << ReplyContext{.hasCreation = true}
        << QList{ReplyPart::buildThinking, ReplyPart::buildStatus, ReplyPart::creationCard};
    QTest::newRow("reasoning text wins over the build line and the dots")
        << reply({.status = "pending", .thinking = "Let me see"}) << ReplyContext{.projectHasFiles = true}
        << QList{ReplyPart::thinking};
    // The searches are filled in on purpose: with research set, the same data that gives a search
    // part in the next row gives none here.
    QTest::newRow("research, even while searching, never the search")
        << reply({.status = "streaming", .searches = {"soupe"}, .research = true}) << none
        << QList{ReplyPart::research};
    QTest::newRow("searching while live; no dots beside it")
        << reply({.status = "pending", .searches = {"soupe"}}) << none << QList{ReplyPart::search};
    // No status is given, so the message's default has to count as finished. The tool is a failed
    // one because a finished reply drops tools that are running or done, and the prose is handed
    // over in the context besides the content.
    QTest::newRow("a finished reply with everything, in order")
        << reply({.content = "Voici.",
                  .note = MessageNote(NoteKind::stopped),
                  .sources = {WebSource("https://a.example")},
                  .memoryUpdates = {MemoryUpdate({.content = "x"})},
                  .thinking = "Hmm",
                  .tools = {tool("web_fetch", ToolStatus::error)},
                  .automationId = "auto_1",
                  .agents = {agent(0, "done")}})
        << ReplyContext{.prose = tavro::GrowingText(QStringLiteral("Voici."))}
        << QList{ReplyPart::automationLabel, ReplyPart::thinking, ReplyPart::tools, ReplyPart::agents,
                 ReplyPart::prose, ReplyPart::sources, ReplyPart::memory, ReplyPart::note};
  }
  void partsAndTheirOrder() {
    QFETCH(ChatMessage, message);
    QFETCH(ReplyContext, context);
    QFETCH(QList<ReplyPart>, parts);
    // The lists are compared whole, so a missing part, an extra one and a swapped pair all fail
    // the row.
    QCOMPARE(tavro::replyParts(message, context).shown, parts);
  }

  void answerActionsAndNote_data() {
    QTest::addColumn<ChatMessage>("message");
    QTest::addColumn<bool>("canRetry");
    QTest::addColumn<bool>("actions");
    QTest::addColumn<bool>("rate");
    QTest::addColumn<bool>("noteRetry");
    // The columns are independent: a live reply expects canRate() true while actions() is false,
    // so canRate() alone does not say that the rating is on screen.
    QTest::newRow("live: no actions") << reply({.content = "x", .status = "streaming"}) << false << false << true
                                      << false;
    // The content is two spaces: whitespace counts as no answer, so there is nothing to copy or
    // rate.
    QTest::newRow("blank and not retryable: none") << reply({.content = "  "}) << false << false << false << false;
    QTest::newRow("blank but retryable: retry only") << reply({.content = ""}) << true << true << false << false;
    // The service rates a reply under its own id, and an id starting with "local-" is not one yet.
    // The other actions stay.
    QTest::newRow("local id: no rating") << reply({.id = "local-a3", .content = "x"}) << false << true << false
                                         << false;
    // This row and the next both pass canRetry as true, so the note's kind alone decides whether
    // the note itself offers another try.
    QTest::newRow("overloaded, newest: try again")
        << reply({.content = "x", .status = "error", .note = MessageNote(NoteKind::overloaded)}) << true << true
        << true << true;
    QTest::newRow("stopped: no try again in the note")
        << reply({.content = "x", .status = "cancelled", .note = MessageNote::stopped()}) << true << true << true
        << false;
  }
  void answerActionsAndNote() {
    QFETCH(ChatMessage, message);
    QFETCH(bool, canRetry);
    const tavro::ReplyParts parts = tavro::replyParts(message, {.canRetry = canRetry});
    // QTEST takes the expected value straight from the named column of the current row, which is
    // why just the two inputs are fetched above.
    QTEST(parts.actions(), "actions");
    QTEST(parts.canRate(), "rate");
    QTEST(parts.noteRetry(), "noteRetry");
  }

  // Covers both filters of replyTools(). While the reply is live, a running code run stands in for
  // the running code_execution tool and web_fetch remains. Once the reply is over, running and
  // done tools are dropped and the failed one remains.
  void runningCodeToolsHideBehindTheCodeRun() {
    const tavro::CodeRun running({.id = "r1", .status = tavro::CodeRunStatus::running});
    const ChatMessage live = reply({.status = "streaming",
                                    .tools = {tool("code_execution", ToolStatus::running),
                                              tool("web_fetch", ToolStatus::running)},
                                    .codeRuns = {running}});
    // The size is checked before first(), which must not be called on an empty list.
    QCOMPARE(tavro::replyTools(live).size(), 1);
    QCOMPARE(tavro::replyTools(live).first().name(), QStringLiteral("web_fetch"));
    const ChatMessage over = reply({.tools = {tool("web_fetch", ToolStatus::running), tool("x", ToolStatus::done),
                                              tool("generate_image", ToolStatus::error)}});
    QCOMPARE(tavro::replyTools(over).size(), 1);
    QCOMPARE(tavro::replyTools(over).first().name(), QStringLiteral("generate_image"));
  }

  // The functions under test run here, while the table is being filled; texts() merely compares
  // two finished strings.
  void texts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const auto& l = l10n();
    QTest::newRow("storage full") << tavro::toolErrorText(l, QStringLiteral("storage_full"))
                                  << "Your file space is full";
    // A code without a text of its own falls back to a general sentence, so a new code from the
    // service still shows something readable.
    QTest::newRow("unknown tool code") << tavro::toolErrorText(l, QStringLiteral("x")) << "That didn't work";
    QTest::newRow("note stopped") << tavro::noteText(l, MessageNote::stopped()) << "Response stopped.";
    // The service's own message takes the place of the built-in text here. The next row has no
    // message and gets the general sentence.
    QTest::newRow("unavailable with the service's message")
        << tavro::noteText(l, MessageNote(NoteKind::unavailable, QStringLiteral("Maintenance"))) << "Maintenance";
    QTest::newRow("other without message") << tavro::noteText(l, MessageNote(NoteKind::other))
                                           << "The response was interrupted.";
    // 65000 ms are 65 s, shown as 1 minute and 5 seconds. At 0 ms the time is left out instead of
    // showing "0s", and a live header shows no time even when one is known.
    QTest::newRow("thinking 65 s") << tavro::thinkingHeader(l, false, 65000) << "Thinking · 1m 5s";
    QTest::newRow("thinking 0 ms") << tavro::thinkingHeader(l, false, 0) << "Thinking";
    QTest::newRow("thinking live") << tavro::thinkingHeader(l, true, 65000) << "Thinking…";
    // Zero pages are left out of the summary instead of being counted. With neither searches nor
    // pages, a live research falls back to "Researching…".
    QTest::newRow("research, two searches, live")
        << tavro::researchSummary(l, {"a", "b"}, 0, true) << "2 searches";
    QTest::newRow("research, nothing yet, live") << tavro::researchSummary(l, {}, 0, true) << "Researching…";
    QTest::newRow("research with pages") << tavro::researchSummary(l, {"a"}, 3, false) << "1 search · 3 pages read";
    QTest::newRow("agent timeout")
        << tavro::agentStatusText(l, AgentActivity({.status = "error", .error = QStringLiteral("timeout")}))
        << "Time limit reached";
    QTest::newRow("agent unknown error") << tavro::agentStatusText(l, AgentActivity({.status = "error"}))
                                         << "Failed";
    // Three updates give two tiles: the action "DELETE_memory" turns into "Forgotten", " chats "
    // is trimmed, the blank content is skipped, and an update without an action counts as
    // remembered. Joining with '|' checks number, order and text at once.
    QTest::newRow("memory tiles")
        << tavro::memoryTiles(l, {MemoryUpdate({.action = "DELETE_memory", .content = " chats "}),
                                  MemoryUpdate({.content = "  "}), MemoryUpdate({.content = "soupe"})})
               .join('|')
        << "Forgotten: chats|Remembered: soupe";
  }
  void texts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
  }

  // A qint64 column cannot hold "nothing", so -1 stands for it in "reported" and "shown". In
  // seenAgoMs a negative number is a real value: a sighting that lies ahead of now.
  void agentTimes_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("reported");  // -1: none
    QTest::addColumn<qint64>("seenAgoMs");
    QTest::addColumn<qint64>("shown");  // -1: none
    // For a running agent the longer time wins: 5000 ms reported against 2400 ms since it was seen
    // gives 5000.
    QTest::newRow("reported longer than seen") << "running" << qint64(5000) << qint64(2400) << qint64(5000);
    QTest::newRow("only seen") << "running" << qint64(-1) << qint64(2400) << qint64(2400);
    // Seen 3000 ms ahead of now, as when two clocks disagree: the difference would be -3000, so no
    // time is given at all.
    QTest::newRow("seen in the future") << "running" << qint64(-1) << qint64(-3000) << qint64(-1);
    // Seen 9000 ms ago but reported as 3000: once an agent is done, the time since its sighting no
    // longer counts.
    QTest::newRow("done keeps its report") << "done" << qint64(3000) << qint64(9000) << qint64(3000);
  }
  void agentTimes() {
    QFETCH(QString, status);
    QFETCH(qint64, reported);
    QFETCH(qint64, seenAgoMs);
    QFETCH(qint64, shown);
    // A fixed instant passed in as an argument keeps the results independent of the machine's
    // clock.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
    const AgentActivity a({.status = status,
                           .durationMs = reported < 0 ? std::nullopt : std::optional(reported),
                           .seenAt = now.addMSecs(-seenAgoMs)});
    QCOMPARE(tavro::agentElapsedMs(a, now).value_or(-1), shown);
  }

  // The second record goes to the same controller, so the test also shows that the counts are
  // worked out anew: with three sources every one has its chip and "+N" falls to 0.
  void fourSourcesShowThreeChipsAndOneMore() {
    tavro::MessageViewController view;
    QList<WebSource> sources;
    for (int i = 0; i < 4; ++i) sources << WebSource(QStringLiteral("https://www.site%1.example/p").arg(i));
    view.setRecord(reply({.content = "x", .sources = sources}));
    QCOMPARE(view.sourceChips(), 3);
    QCOMPARE(view.moreSources(), 1);
    QCOMPARE(view.sourcesLabel(), QStringLiteral("4 sources"));
    QCOMPARE(view.sources()->at(0).detail, QStringLiteral("site0.example"));
    QCOMPARE(view.sources()->at(0).mark, QStringLiteral("S"));
    sources.removeLast();
    view.setRecord(reply({.content = "x", .sources = sources}));
    QCOMPARE(view.moreSources(), 0);
  }

  // Two separate times are at work: "now", from which the elapsed time is computed, and the
  // timers, which move when advance() is called. A tick that finds "now" unchanged would have
  // nothing new to show.
  void theAgentsTickerRunsOnlyWhileALiveAgentRuns() {
    tavro::test::ManualClock timers;
    QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
    tavro::setTavroNow([&] { return now; });
    tavro::MessageViewController view;
    view.setRecord(reply({.status = "streaming", .agents = {agent(0, "running", std::nullopt, now)}}));
    QVERIFY(view.ticking());
    // Seen at this very instant, the agent has run for 0 ms, and the detail leaves the time out.
    QCOMPARE(view.agents()->at(0).detail, QStringLiteral("Working"));
    // Attached after the first record, so filling the list is not counted, just what the tick
    // changes.
    QSignalSpy rows(view.agents(), &QAbstractItemModel::dataChanged);
    // Moved before the timers, because the tick reads the time when it fires. 2400 ms are shown as
    // whole seconds, "2s".
    now = now.addMSecs(2400);
    timers.advance(1s);
    QCOMPARE(view.agents()->at(0).detail, QStringLiteral("Working · 2s"));
    QCOMPARE(rows.size(), 1);
    // A reply no longer live holds no ticker, even with an agent still "running".
    view.setRecord(reply({.status = "complete", .agents = {agent(0, "running", std::nullopt, now)}}));
    // ticking() is what the controller reports; the timer count after it proves that the timer has
    // really stopped.
    QVERIFY(!view.ticking());
    QCOMPARE(timers.active(), 0);
  }

  // The limit is 2000 UTF-16 units: a text of exactly 2000 passes unchanged, and of 2001 the last
  // one is dropped.
  void theCommentIsCutAtItsLimit() {
    const QString full(2000, QLatin1Char('a'));
    QCOMPARE(tavro::MessageViewController::limitComment(full), full);
    QCOMPARE(tavro::MessageViewController::limitComment(full + "b"), full);
    // A character outside the basic plane is never cut in half.
    const QString pair = QString(1999, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600");
    // The emoji takes two units, so the text has 1999 + 2 = 2001. A plain cut at 2000 would leave
    // half of the pair; the whole character goes and 1999 remain.
    QCOMPARE(tavro::MessageViewController::limitComment(pair).size(), 1999);
  }

  void theCopyConfirmationLastsTwoSecondsAfterTheLastCopy() {
    tavro::test::ManualClock timers;
    QStringList copied;
    const tavro::ClipboardWriter previous = tavro::clipboardWriter;
    // The writer is a global shared by the whole program, and this one captures a local list by
    // reference, so the previous writer is put back at the end. Its result says whether the copy
    // worked.
    tavro::clipboardWriter = [&](const QString& text) {
      copied << text;
      return true;
    };
    {
      // The button gets a scope of its own so that it is destroyed while its timer is still
      // pending.
      tavro::CopyConfirmation button;
      button.copy(QStringLiteral("one"));
      QVERIFY(button.copied());
      timers.advance(1000ms);
      // Restarts the two seconds at 1000 ms, which moves the end from 2000 to 3000 ms.
      button.copy(QStringLiteral("two"));
      timers.advance(1500ms);
      QVERIFY(button.copied());  // 2.5 s after the first copy, 1.5 s after the second
      timers.advance(500ms);
      QVERIFY(!button.copied());
      button.copy(QStringLiteral("three"));
      // Exactly one after three copies: a further copy restarts the timer and does not add
      // another.
      QCOMPARE(timers.active(), 1);
    }
    // A button that goes leaves no timer behind.
    QCOMPARE(timers.active(), 0);
    QCOMPARE(copied, (QStringList{"one", "two", "three"}));

    // A writer that reports failure: the button must not claim a copy that did not happen.
    tavro::clipboardWriter = [](const QString&) { return false; };
    tavro::CopyConfirmation failing;
    failing.copy(QStringLiteral("x"));
    QVERIFY(!failing.copied());
    tavro::clipboardWriter = previous;
  }

  // The reply's parts as rows: a part that appears is inserted in its place,
  // a text delta touches no row, a state change is one row's dataChanged;
  // never a reset, so the delegates of the parts already drawn stay.
  void thePartModelFollowsTheReplyRowByRow() {
    using Kind = tavro::MessagePartListModel::Kind;
    tavro::MessageViewController view;
    tavro::MessagePartListModel* parts = view.partList();
    // Reads the kinds from the model's records at the moment of the call, as plain ints, so that a
    // whole sequence can be compared in one check.
    const auto kinds = [parts] {
      QList<int> out;
      for (const tavro::MessagePartRow& row : parts->records()) out << row.kind;
      return out;
    };
    // Unlike the other three spies this one is never cleared, so the last check of the test covers
    // every step.
    QSignalSpy resets(parts, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(parts, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(parts, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(parts, &QAbstractItemModel::dataChanged);

    ChatMessage message = reply({.status = "pending"});
    view.setRecord(message);
    QCOMPARE(kinds(), (QList<int>{Kind::ThinkingDotsPart}));

    // A search starts: the dots give way to the running search.
    message = message.copyWith({.searches = QStringList{QStringLiteral("bread")}, .status = QStringLiteral("streaming")});
    view.setRecord(message);
    QCOMPARE(kinds(), (QList<int>{Kind::SearchPart}));
    QVERIFY(parts->at(0).active);
    // The spies have watched from the start, so this one removal is that of the dots.
    QCOMPARE(removed.size(), 1);

    // The text arrives: the prose comes after the search, which has finished.
    inserted.clear();
    // Cleared before the step, so that the counts below belong to this step alone.
    removed.clear();
    changed.clear();
    message = message.withContentDelta(u"Flour");
    view.setRecord(message);
    QCOMPARE(kinds(), (QList<int>{Kind::SearchPart, Kind::ProsePart}));
    QCOMPARE(inserted.size(), 1);
    // The arguments of rowsInserted are parent, first and last; index 1 is the first new row. The
    // prose went in at row 1, behind the search.
    QCOMPARE(inserted.constLast().at(1).toInt(), 1);
    QCOMPARE(changed.size(), 1);
    // The one changed row is the search at row 0, whose active flag has gone from true to false.
    QCOMPARE(changed.constLast().at(0).value<QModelIndex>().row(), 0);
    QVERIFY(!parts->at(0).active);

    // Text deltas touch no row.
    inserted.clear();
    changed.clear();
    for (int i = 0; i < 20; ++i) {
      // Messages are values: withContentDelta() returns a new one, which is assigned back so that
      // the 20 deltas pile up on one another.
      message = message.withContentDelta(u" and water");
      view.setRecord(message);
    }
    // A single sum for the three kinds of change: they cannot cancel out, since no count is
    // negative.
    QCOMPARE(inserted.size() + removed.size() + changed.size(), 0);

    // Sources come after the prose: one insertion at their place.
    message = message.withSources({WebSource(QStringLiteral("https://a.example"))});
    view.setRecord(message);
    QCOMPARE(kinds(), (QList<int>{Kind::SearchPart, Kind::ProsePart, Kind::SourcesPart}));
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.constLast().at(1).toInt(), 2);

    // Stopped: the search line goes, the note comes last; the rows between stay.
    message = message.copyWith({.note = MessageNote::stopped(), .status = QStringLiteral("cancelled")});
    view.setRecord(message);
    QCOMPARE(kinds(), (QList<int>{Kind::ProsePart, Kind::SourcesPart, Kind::NotePart}));
    QCOMPARE(removed.size(), 1);
    // Counted since the deltas: one insertion for the sources in the step before and one for the
    // note now.
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(resets.size(), 0);
  }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestMessageViewParts)
#include "tst_message_view_parts.moc"
