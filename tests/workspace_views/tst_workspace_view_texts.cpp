// The wording of the workspace and device views: folder-tool calls, folder
// errors, the diff's gutter, device tools and their inputs, the code runs'
// header and the device cards' one decision.

#include <QSignalSpy>
#include <QTest>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "messages/code_runs_controller.h"
#include "device_actions/device_actions_controller.h"
#include "workspace_views/workspace_activity_controller.h"
#include "workspace_views/workspace_view_texts.h"

using tavro::ChatMessage;
using tavro::CodeRun;
using tavro::CodeRunStatus;
using tavro::DeviceActivity;
using tavro::DeviceActivityStatus;
using tavro::Json;
using tavro::WorkspaceActivity;

// The data tables below use these types as columns, which QTest stores by metatype. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(tavro::WorkspaceActivity)
Q_DECLARE_METATYPE(QList<tavro::CodeRun>)

namespace {

WorkspaceActivity folderCall(WorkspaceActivity::Data data) { return WorkspaceActivity(std::move(data)); }

// The code text is fixed because no test here looks at it. What varies is the status and the
// output, from which the header and the rows are derived.
CodeRun codeRun(const char* id, CodeRunStatus status, const char* output = "") {
  return CodeRun({.id = id, .code = "print(1)", .output = output, .status = status});
}

}  // namespace

// Compares finished English texts, so a change in the wording has to be made here as well.
// Controllers are fed through setRecord() with a hand-built message and then read back, without
// any view on screen.
class TestWorkspaceViewTexts : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;
  // Looks the texts up on each call through a static accessor, while l10n_ keeps the chosen
  // language set up for the whole run.
  const tavro::AppLocalizations& words() const { return tavro::AppLocalizations::of(); }

 private slots:
  // Fixes the language to English before the first row, so the results do not depend on the
  // system's locale.
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  void callsAreWorded_data() {
    QTest::addColumn<WorkspaceActivity>("activity");
    QTest::addColumn<QString>("label");
    using A = WorkspaceActivity::Data;
    QTest::newRow("list src") << folderCall(A{.name = "list_files", .path = "src"}) << "Tavro browsed src/";
    // The path is trimmed and gets exactly one trailing slash, so " src/ " and "src" read the
    // same.
    QTest::newRow("list src/") << folderCall(A{.name = "list_files", .path = " src/ "}) << "Tavro browsed src/";
    // "./" and a missing path both mean the root, which is worded as the folder and not shown as a
    // path.
    QTest::newRow("list root") << folderCall(A{.name = "list_files", .path = "./"}) << "Tavro browsed the folder";
    QTest::newRow("list no path") << folderCall(A{.name = "list_files"}) << "Tavro browsed the folder";
    // A range needs a start of at least 1 and an end not before it. 5 to 5 is shown, even for a
    // single line, while 0 to 10 and 5 to 3 in the next rows drop the range and keep the file
    // name.
    QTest::newRow("read 5-5") << folderCall(A{.name = "read_file", .path = "a.txt", .startLine = 5, .endLine = 5})
                              << "Tavro read a.txt (lines 5–5)";
    QTest::newRow("read 0-10") << folderCall(A{.name = "read_file", .path = "a.txt", .startLine = 0, .endLine = 10})
                               << "Tavro read a.txt";
    QTest::newRow("read 5-3") << folderCall(A{.name = "read_file", .path = "a.txt", .startLine = 5, .endLine = 3})
                              << "Tavro read a.txt";
    // The range is valid here, but it is held back until the call has finished.
    QTest::newRow("read running") << folderCall(A{.name = "read_file", .path = "a.txt", .startLine = 1,
                                                  .endLine = 4, .running = true})
                                  << "Tavro read a.txt";
    // Without a path, the input summary takes its place in the sentence.
    QTest::newRow("read by summary") << folderCall(A{.name = "read_file", .inputSummary = "b.md"})
                                     << "Tavro read b.md";
    // A count of 0 is a result and is worded as such. It differs from an absent count, which adds
    // no brackets at all, and 1 takes the singular.
    QTest::newRow("search none") << folderCall(A{.name = "search_files", .query = "todo", .resultCount = 0})
                                 << "Tavro searched “todo” (no results)";
    QTest::newRow("search one") << folderCall(A{.name = "search_files", .query = "todo", .resultCount = 1})
                                << "Tavro searched “todo” (1 result)";
    QTest::newRow("search no count") << folderCall(A{.name = "search_files", .query = "todo"})
                                     << "Tavro searched “todo”";
    // An unknown tool still gets a sentence, built from its raw name.
    QTest::newRow("other") << folderCall(A{.name = "stat"}) << "Tavro used stat";
    // Failure is added to the normal wording as a suffix, so the reader still sees what was
    // attempted.
    QTest::newRow("failed") << folderCall(A{.name = "list_files", .path = "src", .failed = true})
                            << "Tavro browsed src/ · failed";
  }
  void callsAreWorded() {
    QFETCH(WorkspaceActivity, activity);
    QFETCH(QString, label);
    QCOMPARE(tavro::workspaceActivityLabel(words(), activity), label);
  }

  void folderErrorsAreWordedShort_data() {
    // The kind travels as an int, which QTest can store without a metatype declaration, and is
    // cast back in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    using K = tavro::WorkspaceErrorKind;
    QTest::newRow("protected") << int(K::protectedFile) << "protected file";
    // Some kinds are worded by a neighbouring reason: an invalid path reads as outside the folder,
    // and a path that is not a directory as not a file.
    QTest::newRow("invalid") << int(K::invalidPath) << "outside the folder";
    QTest::newRow("unavailable") << int(K::unavailable) << "access denied";
    QTest::newRow("not a directory") << int(K::notDirectory) << "not a file";
    QTest::newRow("binary") << int(K::binary) << "binary file";
    QTest::newRow("io") << int(K::io) << "read or write error";
  }
  void folderErrorsAreWordedShort() {
    QFETCH(int, kind);
    QFETCH(QString, reason);
    const tavro::WorkspaceException error(tavro::WorkspaceErrorKind(kind), QStringLiteral("x"));
    // Only the short reason is returned. The error's path "x" does not appear in it.
    QCOMPARE(tavro::workspaceErrorReason(words(), error), reason);
  }

  void theGutterFitsTheLargestNumber() {
    using tavro::DiffLine;
    using tavro::DiffOp;
    // Both expected widths fit 10 plus 7.6 for each digit of the largest number: 9 has one digit
    // and gives 17.6, 999 has three and gives 32.8.
    QCOMPARE(tavro::diffGutterWidth({DiffLine(DiffOp::same, "a", 9, 9)}), 17.6);
    // The removed line has a number on one side only and the gap has none, so missing numbers must
    // not disturb the maximum.
    QCOMPARE(tavro::diffGutterWidth({DiffLine(DiffOp::removed, "a", 999), DiffLine(DiffOp::gap, "", {}, {}, 3)}),
             32.8);
  }

  void theActivityHeaderFollowsTheLatestRunningCall() {
    tavro::WorkspaceActivityController view;
    using A = WorkspaceActivity::Data;
    // Builds the same two calls each time and varies only their running flags, so the second
    // setRecord() looks like an update of the same message.
    const auto message = [](bool firstRunning, bool secondRunning) {
      return ChatMessage({.id = "m_1",
                          .workspaceTools = {WorkspaceActivity(A{.name = "list_files", .path = "src",
                                                                 .running = firstRunning}),
                                             WorkspaceActivity(A{.name = "search_files", .query = "x",
                                                                 .running = secondRunning})},
                          .localKey = "m_1"});
    };
    view.setRecord(message(true, true));
    QVERIFY(view.running());
    // Both calls are running and the later one names the header, in the same words as its own
    // label.
    QCOMPARE(view.header(), QStringLiteral("Tavro searched “x”"));
    view.setRecord(message(false, false));
    QVERIFY(!view.running());
    // Once nothing runs, the header turns from a single call into a summary with the number of
    // calls.
    QCOMPARE(view.header(), QStringLiteral("Tavro looked through your folder · 2 steps"));
    QCOMPARE(view.rows()->size(), 2);
    QCOMPARE(view.rows()->at(1).glyph, QStringLiteral("search"));
    // The list stays collapsed through both records, so starting or finishing calls does not open
    // it.
    QVERIFY(!view.expanded());
  }

  void deviceToolsAreTitledAndTheirInputsListed() {
    QCOMPARE(tavro::deviceToolTitle(words(), "run_command"), QStringLiteral("Command"));
    // A tool without a translation shows its raw name, both as title and as description, and never
    // an empty text.
    QCOMPARE(tavro::deviceToolTitle(words(), "teleport"), QStringLiteral("teleport"));
    QCOMPARE(tavro::deviceToolDescription(words(), "teleport"), QStringLiteral("teleport"));
    QCOMPARE(tavro::deviceStateLabel(words(), DeviceActivityStatus::expired), QStringLiteral("No reply in time"));
    // Five members give three fields: the blank body and the null cc are dropped, and the number 3
    // becomes the text "3". The others keep the order of the input, where sorting would put count
    // first.
    const Json input = Json::parse(R"({"to":"ana@example.com","subject":"Hi","body":"  ","cc":null,"count":3})");
    const QList<QPair<QString, QString>> fields = tavro::deviceDetailFields(input);
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields.at(0), (QPair<QString, QString>("to", "ana@example.com")));
    QCOMPARE(fields.at(1), (QPair<QString, QString>("subject", "Hi")));
    QCOMPARE(fields.at(2), (QPair<QString, QString>("count", "3")));
  }

  void deviceRowsShowCommandsExitCodesAndOutput() {
    tavro::DeviceActionsController view;
    // Output and exit code are optional, because an exit code of 0 is a real result and must stay
    // distinct from having none.
    const auto activity = [](const char* id, const char* name, Json input, DeviceActivityStatus status,
                             std::optional<QString> output = {}, std::optional<qint64> code = {}) {
      return DeviceActivity({.id = id, .name = name, .status = status, .input = std::move(input),
                             .output = std::move(output), .exitCode = code});
    };
    view.setRecord(ChatMessage(
        {.id = "m_1",
         .deviceActions = {activity("a", "run_command", {{"command", 42}}, DeviceActivityStatus::pendingConsent),
                           activity("b", "run_command", {{"command", " ls -l "}}, DeviceActivityStatus::done,
                                    QStringLiteral("total 0\n"), 0),
                           activity("c", "run_command", {{"command", "make"}}, DeviceActivityStatus::running,
                                    QStringLiteral("cc …"), 2),
                           activity("d", "send_prepared_message", {{"to", "x"}}, DeviceActivityStatus::failed)},
         .localKey = "m_1"}));
    // A reference into the view's own model, so it is valid only while view lives.
    const tavro::DeviceActionListModel& rows = *view.actions();
    QVERIFY(rows.at(0).pending);
    // The command was sent as the number 42. It is shown as text, since the input is JSON from
    // outside and need not have the expected type.
    QCOMPARE(rows.at(0).command, QStringLiteral("42"));
    // The command keeps its spaces exactly as they would be run, while commandLine is the trimmed
    // form for a single line.
    QCOMPARE(rows.at(1).command, QStringLiteral(" ls -l "));
    QCOMPARE(rows.at(1).commandLine, QStringLiteral("ls -l"));
    QCOMPARE(rows.at(1).exitText, QStringLiteral("exit 0"));
    QVERIFY(!rows.at(1).exitFailed);
    QCOMPARE(rows.at(1).stateTone, QStringLiteral("success"));
    // The trailing newline of "total 0\n" is removed, so the card shows no empty last line.
    QCOMPARE(rows.at(1).output, QStringLiteral("total 0"));
    // The record already carries exit code 2, but a code is shown only once the command is no
    // longer running.
    QCOMPARE(rows.at(2).exitText, QString());  // still running
    QCOMPARE(rows.at(3).stateTone, QStringLiteral("danger"));
    // Tools other than run_command list their input as fields, here just "to".
    QCOMPARE(rows.at(3).fields.size(), 1);
  }

  // Only the first answer of a card counts; remember needs a device-information tool.
  void aConsentIsDecidedOnce() {
    tavro::DeviceActionsController view;
    view.setRecord(ChatMessage({.id = "m_1",
                                .deviceActions = {DeviceActivity::started("c1", "read_contacts", Json::object(),
                                                                          DeviceActivityStatus::pendingConsent)},
                                .localKey = "m_1"}));
    QVERIFY(view.actions()->at(0).canRemember);
    QVERIFY(!view.actions()->at(0).decided);
    // The row counts as decided right after this call, with no new record in between, so the
    // buttons need not wait for the server's answer.
    view.allow("c1", true);
    QVERIFY(view.actions()->at(0).decided);
    view.deny("c1");  // ignored: already decided
    QVERIFY(view.actions()->at(0).decided);
  }

  // Separates what the runs say from whether the message is still live. The title adds a count
  // from two runs on, and lastFailed looks at the final run alone, so an earlier failure that was
  // followed by a success does not count.
  void codeRunsHeaderAndRows_data() {
    QTest::addColumn<QList<CodeRun>>("runs");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("lastFailed");
    QTest::newRow("one finished") << QList<CodeRun>{codeRun("r1", CodeRunStatus::done, "1\n")} << false
                                  << "Code run" << false << false;
    // The running one is neither first nor last, so the header has to look at all the runs.
    QTest::newRow("second running, live")
        << QList<CodeRun>{codeRun("r1", CodeRunStatus::done), codeRun("r2", CodeRunStatus::running),
                          codeRun("r3", CodeRunStatus::done)}
        << true << "Running code…" << true << false;
    QTest::newRow("last failed") << QList<CodeRun>{codeRun("r1", CodeRunStatus::done),
                                                   codeRun("r2", CodeRunStatus::done),
                                                   codeRun("r3", CodeRunStatus::error, "boom")}
                                 << false << "Code run · 3" << false << true;
    QTest::newRow("earlier failed") << QList<CodeRun>{codeRun("r1", CodeRunStatus::error),
                                                      codeRun("r2", CodeRunStatus::done)}
                                    << false << "Code run · 2" << false << false;
    // A run left in the running state by a message that has ended must not look active for good.
    // Its output is only white space and has to come out empty.
    QTest::newRow("running, no longer live") << QList<CodeRun>{codeRun("r1", CodeRunStatus::running, " \n ")}
                                             << false << "Code run" << false << false;
  }
  void codeRunsHeaderAndRows() {
    QFETCH(QList<CodeRun>, runs);
    QFETCH(bool, live);
    QFETCH(QString, title);
    QFETCH(bool, running);
    QFETCH(bool, lastFailed);
    tavro::CodeRunsController view;
    // The live column becomes the message's status: "streaming" when true, "complete" when false.
    view.setRecord(ChatMessage({.id = "m_1", .status = live ? "streaming" : "complete", .codeRuns = runs,
                                .localKey = "m_1"}));
    QCOMPARE(view.title(), title);
    QCOMPARE(view.running(), running);
    QCOMPARE(view.lastFailed(), lastFailed);
    const tavro::CodeRunListModel& rows = *view.runs();
    for (qsizetype i = 0; i < rows.size(); ++i) {
      // A row follows the same rule as the header: its own status must be running and the message
      // must be live.
      QCOMPARE(rows.at(i).running, live && runs.at(i).status() == CodeRunStatus::running);
      QCOMPARE(rows.at(i).outputLabel, runs.at(i).status() == CodeRunStatus::error ? "Error" : "Output");
      // Checks the end of the output only. An empty output passes too, as it ends in neither
      // character.
      QVERIFY(!rows.at(i).output.endsWith(u' ') && !rows.at(i).output.endsWith(u'\n'));
    }
  }
};

QTEST_MAIN(TestWorkspaceViewTexts)
#include "tst_workspace_view_texts.moc"
