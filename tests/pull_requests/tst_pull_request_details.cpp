// The rules of a pull request's details: the rows read from the card, the
// shown description with its tests section, the warnings only while
// pending, the files' summary, the diff area's height and gutter, gap rows,
// the test result's lines and reasons; a file's fold state and its parsed
// rows; the reply's pull-request cards with the include-tests choice.

#include <QSignalSpy>
#include <QTest>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "models/chat_message.h"
#include "chat/chat_testing.h"
#include "pull_requests/pull_request_cards_controller.h"
#include "pull_requests/pull_request_details_controller.h"
#include "pull_requests/pull_request_file_controller.h"
#include "pull_requests/pull_request_tests_controller.h"
#include "pull_requests/pull_request_texts.h"
#include "util/clock.h"

using tavro::ConnectorActionCard;
using tavro::DiffLine;
using tavro::DiffOp;
using tavro::Json;
using tavro::PullRequestTests;

namespace {

ConnectorActionCard pullRequestCardOf(const Json& value) { return ConnectorActionCard::fromJson(value); }

// Builds one entry of a card's "files" list. The defaults suit tests that look only at paths and
// counts.
Json pullRequestFileJson(const char* path, int additions, int deletions, const char* diff = "",
                         const char* action = "update") {
  return {{"path", path}, {"action", action}, {"additions", additions}, {"deletions", deletions}, {"diff", diff}};
}

const char* const kFiveLineDiff =
    "@@ -1,3 +1,4 @@\n"
    " first\n"
    "-second\n"
    "+second, changed\n"
    "+added\n"
    " third\n";

}  // namespace

class TestPullRequestDetails : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10nHost_;
  // Asks the host on each call instead of keeping a reference, so that texts fetched after
  // setLanguage() come in the new language.
  const tavro::AppLocalizations& l10n() const { return *l10nHost_->l10n(); }

 private slots:
  void initTestCase() { l10nHost_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  // A commit goes to an existing pull request, so only its branch is shown. A pull request to open
  // shows the branch and the base it would merge into.
  void rowsOfNewPullRequestAndCommit() {
    const ConnectorActionCard commit = pullRequestCardOf(
        {{"id", "a_1"},
         {"kind", "github_pull_request_commit"},
         {"input", {{"repo", "acme/site"}, {"number", 42}, {"branch", "fix-menu"}, {"commit_message", "Fix"}}},
         {"display", {{"pull_title", "  Menu fixes  "}}}});
    QVERIFY(tavro::isPullRequestCommit(commit));
    // The title comes from the display part of the card, the number from its input, and the blanks
    // around the title are trimmed.
    QCOMPARE(tavro::pullRequestNumberText(commit), QStringLiteral("#42 · Menu fixes"));
    QCOMPARE(tavro::pullRequestBranchesText(commit), QStringLiteral("fix-menu"));
    // The number may also arrive as a string. Without a title the separator is left out too.
    const ConnectorActionCard untitled =
        pullRequestCardOf({{"id", "a_2"}, {"kind", "github_pull_request_commit"}, {"input", {{"number", "42"}}}});
    QCOMPARE(tavro::pullRequestNumberText(untitled), QStringLiteral("#42"));

    const ConnectorActionCard open = pullRequestCardOf(
        {{"id", "a_3"}, {"kind", "github_pull_request"}, {"input", {{"branch", "feature"}, {"base", "main"}}}});
    QVERIFY(!tavro::isPullRequestCommit(open));
    QCOMPARE(tavro::pullRequestBranchesText(open), QStringLiteral("feature → main"));
  }

  void shownBody_data() {
    QTest::addColumn<Json>("input");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("include");
    QTest::addColumn<QString>("shown");
    // The choice exists only when the card has both a non-blank tests_section and include_tests;
    // the rows below remove one or the other.
    const Json option = {{"tests_section", "  ## Tests\n3 passed  "}, {"include_tests", true}};
    // Without include_tests there is nothing to add, so the description comes back exactly as
    // given, trailing line breaks included, even though include is true.
    QTest::newRow("no option") << Json{{"tests_section", "## Tests"}} << "Body\n\n" << true << "Body\n\n";
    QTest::newRow("option, not included") << option << "Body" << false << "Body";
    // A blank description is dropped whole, so the trimmed section starts the text with no empty
    // lines before it.
    QTest::newRow("blank description") << option << " \n " << true << "## Tests\n3 passed";
    // Trailing blank lines go first and one empty line is then put between the two parts, so the
    // gap does not depend on how the description ended.
    QTest::newRow("trailing blank lines trimmed")
        << option << "Body\n\n \n" << true << "Body\n\n## Tests\n3 passed";
    QTest::newRow("blank section is no option")
        << Json{{"tests_section", "  "}, {"include_tests", true}} << "Body" << true << "Body";
  }
  void shownBody() {
    QFETCH(Json, input);
    QFETCH(QString, description);
    QFETCH(bool, include);
    QFETCH(QString, shown);
    const ConnectorActionCard card = pullRequestCardOf({{"id", "a_1"}, {"kind", "github_pull_request"}, {"input", input}});
    QCOMPARE(tavro::pullRequestShownBody(card, description, include), shown);
  }

  void summaryAndFileLabels() {
    // The entry with an empty path is dropped, and its counts with it: 4 + 1 gives +5 and 1 + 2
    // gives 3 deletions, without the nines. The deletions use the minus sign U+2212, not a hyphen,
    // so a plain "-" would fail the comparison.
    const ConnectorActionCard two = pullRequestCardOf(
        {{"id", "a_1"},
         {"display", {{"files", Json::array({pullRequestFileJson("a.txt", 4, 1), pullRequestFileJson("b.txt", 1, 2),
                                              pullRequestFileJson("", 9, 9)})}}}});
    QCOMPARE(tavro::pullRequestFilesSummary(l10n(), two.pullRequestFiles()), QStringLiteral("2 files · +5 \u22123"));
    // A malformed list shows no files and +0 −0.
    const ConnectorActionCard broken = pullRequestCardOf({{"id", "a_2"}, {"display", {{"files", "oops"}}}});
    QCOMPARE(tavro::pullRequestFilesSummary(l10n(), broken.pullRequestFiles()), QStringLiteral("0 files · +0 \u22120"));

    QCOMPARE(tavro::pullRequestFileActionLabel(l10n(), "create"), QStringLiteral("Added"));
    QCOMPARE(tavro::pullRequestFileActionTone("create"), tavro::PullRequestTone::Success);
    QCOMPARE(tavro::pullRequestFileActionLabel(l10n(), "delete"), QStringLiteral("Deleted"));
    QCOMPARE(tavro::pullRequestFileActionTone("delete"), tavro::PullRequestTone::Danger);
    // An action that is neither "create" nor "delete" is labelled as a modification, so an unknown
    // one still gets a readable label.
    QCOMPARE(tavro::pullRequestFileActionLabel(l10n(), "rename"), QStringLiteral("Modified"));
    QCOMPARE(tavro::pullRequestFileActionTone("update"), tavro::PullRequestTone::Accent);
    QCOMPARE(tavro::pullRequestDeletionsText(3), QStringLiteral("\u22123"));
  }

  void diffMeasures() {
    // These values fit 19 per row plus 12: 5 rows give 95 + 12 = 107 and 18 rows give 342 + 12 =
    // 354.
    QCOMPARE(tavro::pullRequestDiffAreaHeight(5), 107);
    QCOMPARE(tavro::pullRequestDiffAreaHeight(18), 354);
    // 19 rows would give 373, so the cap of 360 applies from here on, however long the diff is.
    QCOMPARE(tavro::pullRequestDiffAreaHeight(19), 360);
    QCOMPARE(tavro::pullRequestDiffAreaHeight(5000), 360);
    // The gutter fits 7.4 per digit plus 8. An empty diff is measured as if it had one digit, 7.4
    // + 8 = 15.4, so the width never falls to the margin alone.
    QCOMPARE(tavro::pullRequestGutterWidth({}), 15.4);
    QCOMPARE(tavro::pullRequestGutterWidth({DiffLine(DiffOp::same, "x", 9, 9)}), 15.4);
    // The widest line number on either side decides: 999 on the removed line has three digits, 3 ×
    // 7.4 + 8 = 30.2, while the 12 of the added line has two.
    QCOMPARE(tavro::pullRequestGutterWidth({DiffLine(DiffOp::removed, "x", 999), DiffLine(DiffOp::added, "y", {}, 12)}),
             30.2);
    // A count of 0 does not mean an empty gap: it marks the missing newline at the end of a file.
    // Other counts are numbers of skipped lines, with a singular for 1.
    QCOMPARE(tavro::pullRequestGapText(l10n(), 0), QStringLiteral("No newline at end of file"));
    QCOMPARE(tavro::pullRequestGapText(l10n(), 1), QStringLiteral("⋯ 1 unchanged line"));
    QCOMPARE(tavro::pullRequestGapText(l10n(), 12), QStringLiteral("⋯ 12 unchanged lines"));
  }

  void testLines_data() {
    QTest::addColumn<Json>("tests");
    QTest::addColumn<QString>("counts");
    QTest::addColumn<QString>("command");
    // The passed count is shown even at 0, but a skipped count of 0 is left out. The duration is
    // in seconds with one decimal, so 12345 ms reads 12.3 s. Without a command the command line is
    // empty.
    QTest::newRow("failed")
        << Json{{"status", "failed"}, {"passed", 0}, {"failed", 2}, {"skipped", 0}, {"duration_ms", 12345}}
        << "0 passed · 2 failed · 12.3 s" << "";
    // A missing failed count is left out like a zero. The folder follows the command in
    // parentheses with a slash added.
    QTest::newRow("passed with skipped and folder")
        << Json{{"status", "passed"}, {"passed", 1}, {"skipped", 3}, {"duration_ms", 800}, {"command", "npm test"},
                {"project_dir", "web"}}
        << "1 passed · 3 skipped · 0.8 s" << "$ npm test   (web/)";
    // With an error the counts line is empty even though a duration was sent; the command is still
    // shown.
    QTest::newRow("error has no duration")
        << Json{{"status", "error"}, {"duration_ms", 5000}, {"command", "pytest"}} << "" << "$ pytest";
  }
  void testLines() {
    QFETCH(Json, tests);
    QFETCH(QString, counts);
    QFETCH(QString, command);
    const PullRequestTests result = PullRequestTests::fromJson(tests);
    QCOMPARE(tavro::pullRequestTestsCounts(l10n(), result), counts);
    QCOMPARE(tavro::pullRequestTestsCommandLine(result), command);
  }

  void testStatusAndReasons() {
    // A stale result keeps its label but loses its success colour, since it no longer vouches for
    // the present changes.
    const PullRequestTests stale = PullRequestTests::fromJson({{"status", "passed"}, {"stale", true}});
    QCOMPARE(tavro::pullRequestTestsStatusLabel(l10n(), stale), QStringLiteral("Tests passed"));
    QCOMPARE(tavro::pullRequestTestsTone(stale), tavro::PullRequestTone::Muted);
    QCOMPARE(tavro::pullRequestTestsTone(PullRequestTests::fromJson({{"status", "error"}})),
             tavro::PullRequestTone::Warning);
    // A status that is not recognised reads as tests not run, never as passed.
    const PullRequestTests odd = PullRequestTests::fromJson({{"status", "exploded"}});
    QCOMPARE(tavro::pullRequestTestsStatusLabel(l10n(), odd), QStringLiteral("Tests not run"));

    QCOMPARE(tavro::pullRequestTestsReason(l10n(), QStringLiteral("too_many_files")),
             QStringLiteral("The repository is too large for the sandbox."));
    QCOMPARE(tavro::pullRequestTestsReason(l10n(), QStringLiteral("timeout")),
             QStringLiteral("The time limit was exceeded: the sandbox was stopped."));
    // An unknown reason code and a missing one give the same general sentence, so a new code from
    // the service still shows something readable.
    QCOMPARE(tavro::pullRequestTestsReason(l10n(), QStringLiteral("mystery")),
             QStringLiteral("The sandbox could not prepare or run the tests."));
    QCOMPARE(tavro::pullRequestTestsReason(l10n(), std::nullopt), tavro::pullRequestTestsReason(l10n(), "mystery"));

    // The controller shows the reason only for an error, and the output trimmed.
    tavro::PullRequestTestsController view;
    view.setTests(PullRequestTests::fromJson({{"status", "failed"}, {"reason", "timeout"}, {"output", "\n  boom \n"}}));
    // The status is "failed", so the timeout reason that came with it stays hidden.
    QCOMPARE(view.reasonText(), QString());
    QCOMPARE(view.output(), QStringLiteral("boom"));
    // The output starts folded even when there is some, and the toggle text names what the next
    // press will do.
    QVERIFY(!view.outputShown());
    view.toggleOutput();
    QCOMPARE(view.outputToggleText(), QStringLiteral("Hide the output"));
  }

  void detailsShowWarningsOnlyWhilePending() {
    tavro::PullRequestDetailsController details;
    // The card is set before any pending state, so its workflow file gives no warning yet. The
    // warning is worked out from the card and the pending flag together.
    details.setCard(pullRequestCardOf(
        {{"id", "a_1"},
         {"kind", "github_pull_request"},
         {"display", {{"warnings", {{"workflows", {".github/workflows/ci.yml"}}, {"secrets", Json::array()}}}}}}));
    QCOMPARE(details.workflowWarning(), QString());
    // Created after setCard(), so it counts only the signal caused by the change of the pending
    // flag.
    QSignalSpy warnings(&details, &tavro::PullRequestDetailsController::warningsChanged);
    details.setPending(true);
    QCOMPARE(warnings.count(), 1);
    QVERIFY(details.workflowWarning().endsWith(QStringLiteral("Only confirm if you asked for it. "
                                                              "(.github/workflows/ci.yml)")));
    // The list of secrets is empty, so there is no warning even while pending.
    QCOMPARE(details.secretWarning(), QString());
    details.setPending(false);
    QCOMPARE(details.workflowWarning(), QString());

    // In a right-to-left sentence the file names are held between
    // left-to-right marks, so that their leading "." and the parentheses stay
    // in place.
    const QStringList names{QStringLiteral(".env"), QStringLiteral("config/keys.js")};
    // In a left-to-right language the names are joined without marks, so the plain list is found
    // in the sentence.
    QVERIFY(tavro::pullRequestSecretsText(l10n(), names).contains(QStringLiteral(".env, config/keys.js.")));
    l10nHost_->setLanguage(QStringLiteral("ar"));
    // One pair of U+200E marks encloses the whole joined list, not each name, and the parentheses
    // of the workflows text stand outside it.
    const QString isolated = QChar(0x200E) + names.join(QStringLiteral(", ")) + QChar(0x200E);
    QVERIFY(tavro::pullRequestSecretsText(l10n(), names).contains(isolated));
    QVERIFY(tavro::pullRequestWorkflowsText(l10n(), names).endsWith(QStringLiteral(" (") + isolated + u')'));
    // The host is shared by all tests of the class and later ones compare English texts, so the
    // language must be put back.
    l10nHost_->setLanguage(QStringLiteral("en"));
  }

  void detailsFilesStartUnfoldedOnlyAlone() {
    tavro::PullRequestDetailsController details;
    details.setCard(pullRequestCardOf(
        {{"id", "a_1"}, {"display", {{"files", Json::array({pullRequestFileJson("a.txt", 1, 0)})}}}}));
    // A single file opens by itself; with two, both start folded.
    QVERIFY(details.filesStartUnfolded());
    QVERIFY(!details.hasTests());
    // A redrawn card with another file keeps the first row and adds one.
    QSignalSpy inserted(details.files(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(details.files(), &QAbstractItemModel::modelReset);
    details.setCard(pullRequestCardOf(
        {{"id", "a_1"},
         {"display", {{"files", Json::array({pullRequestFileJson("a.txt", 1, 0), pullRequestFileJson("b.txt", 2, 1)})}}}}));
    QVERIFY(!details.filesStartUnfolded());
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(details.summary(), QStringLiteral("2 files · +3 \u22121"));
  }

  // Setting a diff on a folded file only stores it. Parsing waits for the first unfolding, so a
  // card with many large files costs nothing until one is opened.
  void fileParsesAtFirstUnfoldingAndKeepsFoldState() {
    tavro::PullRequestFileController file;
    file.setDiff(QString::fromUtf8(kFiveLineDiff));
    file.setStartsUnfolded(false);
    QVERIFY(!file.expanded());
    QVERIFY(!file.parsed());
    QCOMPARE(file.lines()->size(), 0);
    // Only the first value given counts.
    file.setStartsUnfolded(true);
    QVERIFY(!file.expanded());

    file.toggle();
    QVERIFY(file.expanded());
    QVERIFY(file.parsed());
    // The five rows of kFiveLineDiff, and so the same height of 107 as in diffMeasures.
    QCOMPARE(file.lines()->size(), 5);
    QCOMPARE(file.areaHeight(), 107);
    QCOMPARE(file.toggleTip(), QStringLiteral("Hide changes"));

    // Folded, a new diff drops the rows until the next unfolding; the state stays.
    file.toggle();
    // This diff gives three rows: the removed line, the added line and the marker for the missing
    // newline, which takes a row of its own as a gap with count 0.
    file.setDiff(QStringLiteral("@@ -1 +1 @@\n-a\n+b\n\\ No newline at end of file\n"));
    QVERIFY(!file.expanded());
    QVERIFY(!file.parsed());
    QCOMPARE(file.lines()->size(), 0);
    file.toggle();
    QCOMPARE(file.lines()->size(), 3);
    const QModelIndex marker = file.lines()->index(2);
    QCOMPARE(marker.data(tavro::PullRequestDiffLineModel::KindRole).toInt(), int(tavro::PullRequestDiffLineModel::Gap));
    QCOMPARE(marker.data(tavro::PullRequestDiffLineModel::GapTextRole).toString(),
             QStringLiteral("No newline at end of file"));

    // Unfolded, a new diff is parsed again at once; an empty one shows "Empty file".
    file.setDiff(QString());
    QVERIFY(file.parsed());
    // An empty diff still counts as parsed, which separates a file without content from one that
    // has not been unfolded yet.
    QVERIFY(file.empty());
  }

  void replyCardsCarryPendingAndTheIncludeChoice() {
    const QDateTime now = tavro::tavroNow();
    const Json option = {{"tests_section", "## Tests"}, {"include_tests", true}, {"title", "Fix"}, {"body", "Body"}};
    // Only pull-request kinds become rows, so the gmail draft is skipped and the model's rows 0, 1
    // and 2 are a_1, a_3 and a_4. The expiry of a_3 lies 60 seconds before now.
    const Json cardList = Json::array(
        {{{"id", "a_1"}, {"kind", "github_pull_request"}, {"input", option}},
         {{"id", "a_2"}, {"kind", "gmail_draft"}},
         {{"id", "a_3"}, {"kind", "github_pull_request_commit"}, {"expires_at", tavro::toStd(tavro::toIsoUtc(now.addSecs(-60)))}},
         {{"id", "a_4"}, {"kind", "github_pull_request"}, {"status", "done"}}});
    const tavro::ChatMessage message({.id = "m_1", .connectorActions = tavro::connectorActionCardsFrom(cardList)});
    tavro::PullRequestCardsController cards;
    cards.setMessage(message);
    tavro::PullRequestCardListModel* model = cards.cards();
    QCOMPARE(model->size(), 3);
    const auto role = [&](int row, int r) { return model->index(row).data(r); };
    using Model = tavro::PullRequestCardListModel;
    QCOMPARE(role(0, Model::CardIdRole).toString(), QStringLiteral("a_1"));
    QCOMPARE(role(0, Model::HeaderRole).toString(), QStringLiteral("Pull request to open"));
    QCOMPARE(role(0, Model::TitleRole).toString(), QStringLiteral("Fix"));
    QCOMPARE(role(0, Model::DescriptionRole).toString(), QStringLiteral("Body"));
    // Pending needs a card that is neither decided nor expired: a_1 has no status and no expiry,
    // and the other two rows each fail one condition.
    QVERIFY(role(0, Model::PendingRole).toBool());
    // Before any choice the value comes from the card's own include_tests.
    QVERIFY(role(0, Model::IncludeTestsRole).toBool());
    QCOMPARE(role(1, Model::HeaderRole).toString(), QStringLiteral("Commit to add to the pull request"));
    QVERIFY(!role(1, Model::PendingRole).toBool());  // expired
    QVERIFY(!role(2, Model::PendingRole).toBool());  // done

    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    cards.setIncludeTests(QStringLiteral("a_1"), false);
    QVERIFY(!role(0, Model::IncludeTestsRole).toBool());
    // One signal naming only the changed role, so a view refreshes the checkbox without rebinding
    // the title or the description.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{Model::IncludeTestsRole});
    // A card that awaits no decision keeps its default.
    cards.setIncludeTests(QStringLiteral("a_4"), true);
    QVERIFY(!role(2, Model::IncludeTestsRole).toBool());
    // The choice survives a new version of the message.
    cards.setMessage(message.copyWith({.content = QStringLiteral("More text")}));
    QVERIFY(!role(0, Model::IncludeTestsRole).toBool());
  }
};

QTEST_GUILESS_MAIN(TestPullRequestDetails)
#include "tst_pull_request_details.moc"
