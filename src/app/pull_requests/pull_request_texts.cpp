/*
 * Builds the texts and sizes of a pull request's details from the card, its files, its test result
 * and the parsed diff lines. The functions keep no state: translated words come from the catalogue
 * passed in, while signs and separators are fixed here. Actions and test statuses are compared as
 * strings, with a fallback for unknown values. Label, tone and icon each make that comparison on
 * their own, so a new status has to be added to all three.
 */
#include "pull_requests/pull_request_texts.h"

#include <QLocale>
#include <algorithm>

#include "l10n/app_localizations.h"
#include "models/json.h"
#include "util/format.h"

namespace tavro {

namespace {

// Shared by the deletion counts and the removed rows, so both show the same character; it does not
// equal an ASCII hyphen in comparisons.
const QString kPullRequestMinus = QStringLiteral("\u2212");

// Cuts whitespace at the end only, so an indented first line keeps its indent.
QString pullRequestTrimmedEnd(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}

// File names are left-to-right runs: in a right-to-left sentence they are
// held between left-to-right marks, or a leading "." and the parentheses
// around them go astray (isolate marks did not hold in Qt 6.4 layouts).
QString pullRequestIsolatedNames(const AppLocalizations& l10n, const QStringList& files) {
  const QString names = files.join(QStringLiteral(", "));
  // The direction follows the catalogue's own locale, not the application's default one, so the
  // marks fit the sentence the names are put into.
  if (QLocale(l10n.localeName()).textDirection() != Qt::RightToLeft) return names;
  return QChar(0x200E) + names + QChar(0x200E);
}

// Counts decimal digits by repeated division: 1234 goes to 123, 12 and 1, which gives 4. Zero
// skips the loop and counts as one digit.
int pullRequestDigitCount(int value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

bool isPullRequestCommit(const ConnectorActionCard& card) {
  return card.kind() == QLatin1String("github_pull_request_commit");
}

QString pullRequestNumberText(const ConnectorActionCard& card) {
  const QString title = asString(field(card.display(), "pull_title")).trimmed();
  QString text = QLatin1Char('#') + card.text(QStringLiteral("number"));
  // The title was trimmed above, so one made of spaces alone leaves no separator dangling after
  // the number.
  if (!title.isEmpty()) text += QStringLiteral(" · ") + title;
  return text;
}

QString pullRequestBranchesText(const ConnectorActionCard& card) {
  const QString branch = card.text(QStringLiteral("branch"));
  // The base is not read for a commit, so such a card need not carry one.
  if (isPullRequestCommit(card)) return branch;
  return branch + QStringLiteral(" → ") + card.text(QStringLiteral("base"));
}

QString pullRequestShownBody(const ConnectorActionCard& card, const QString& description, bool includeTests) {
  // Without the section the description is returned untouched, trailing whitespace included.
  if (!card.hasTestsOption() || !includeTests) return description;
  // A blank description is dropped altogether, or the body would begin with empty lines.
  if (description.trimmed().isEmpty()) return card.testsSection();
  // Trimming the end first makes the gap the same however the description ends: "Fix" followed by
  // three line breaks still gets exactly two before the section.
  return pullRequestTrimmedEnd(description) + QStringLiteral("\n\n") + card.testsSection();
}

QString pullRequestWorkflowsText(const AppLocalizations& l10n, const QStringList& files) {
  // Stops here so that no warning with empty parentheses appears.
  if (files.isEmpty()) return {};
  return l10n.pullRequestWorkflowsWarning() + QStringLiteral(" (") + pullRequestIsolatedNames(l10n, files) + QLatin1Char(')');
}

QString pullRequestSecretsText(const AppLocalizations& l10n, const QStringList& files) {
  if (files.isEmpty()) return {};
  return l10n.pullRequestSecretsWarning(pullRequestIsolatedNames(l10n, files));
}

QString pullRequestFilesSummary(const AppLocalizations& l10n, const QList<PullRequestFileDiff>& files) {
  // Summed in 64 bits, so totals over many files have room beyond the range of int.
  qint64 additions = 0;
  qint64 deletions = 0;
  for (const PullRequestFileDiff& file : files) {
    additions += file.additions();
    deletions += file.deletions();
  }
  return l10n.pullRequestFilesSummary(files.size(), additions, deletions);
}

QString pullRequestFileActionLabel(const AppLocalizations& l10n, const QString& action) {
  if (action == QLatin1String("create")) return l10n.pullRequestFileAdded();
  if (action == QLatin1String("delete")) return l10n.pullRequestFileDeleted();
  // Any other action, an empty one included, counts as modified. pullRequestFileActionTone makes
  // the same three-way split, and the two must change together for label and colour to agree.
  return l10n.pullRequestFileModified();
}

PullRequestTone::Tone pullRequestFileActionTone(const QString& action) {
  if (action == QLatin1String("create")) return PullRequestTone::Success;
  if (action == QLatin1String("delete")) return PullRequestTone::Danger;
  return PullRequestTone::Accent;
}

QString pullRequestAdditionsText(qint64 additions) { return QLatin1Char('+') + QString::number(additions); }

QString pullRequestDeletionsText(qint64 deletions) { return kPullRequestMinus + QString::number(deletions); }

int pullRequestDiffAreaHeight(qsizetype lineCount) {
  // Computed in 64 bits and capped before the cast, so a huge line count cannot overflow int. No
  // lines give 12, 18 lines give 19 * 18 + 12 = 354, and 19 lines would give 373 and are held at
  // 360.
  return int(std::min<qint64>(19 * qint64(lineCount) + 12, kPullRequestDiffAreaMax));
}

double pullRequestGutterWidth(const QList<DiffLine>& lines) {
  int largest = 0;
  // Either side can have the larger number, so both are compared, and a missing one counts as 0. A
  // largest number of 120 has 3 digits and gives 3 * 7.4 + 8 = 30.2; an empty list counts as one
  // digit and gives 15.4.
  for (const DiffLine& line : lines) largest = std::max({largest, line.oldLine().value_or(0), line.newLine().value_or(0)});
  return pullRequestDigitCount(largest) * 7.4 + 8;
}

QString pullRequestGapText(const AppLocalizations& l10n, int hidden) {
  // The count is all that tells the two kinds of gap row apart: below 1 stands for the missing
  // final newline, so a gap that hides lines must carry at least 1.
  if (hidden < 1) return l10n.pullRequestNoNewline();
  return QStringLiteral("⋯ ") + l10n.workspaceDiffHidden(hidden);
}

QString pullRequestDiffSign(DiffOp op) {
  switch (op) {
    case DiffOp::added: return QStringLiteral("+");
    case DiffOp::removed: return kPullRequestMinus;
    case DiffOp::same:
    case DiffOp::gap: break;
  }
  // One space rather than an empty string, so the sign is one character long for every row.
  return QStringLiteral(" ");
}

QString pullRequestTestsStatusLabel(const AppLocalizations& l10n, const PullRequestTests& tests) {
  const QString& status = tests.status();
  if (status == QLatin1String("passed")) return l10n.pullRequestTestsPassed();
  if (status == QLatin1String("failed")) return l10n.pullRequestTestsFailed();
  if (status == QLatin1String("error")) return l10n.pullRequestTestsError();
  return l10n.pullRequestTestsNotRun();
}

PullRequestTone::Tone pullRequestTestsTone(const PullRequestTests& tests) {
  // Checked before the status, so a stale pass loses its success colour. The label and the icon do
  // not look at staleness and still show it as passed.
  if (tests.stale()) return PullRequestTone::Muted;
  const QString& status = tests.status();
  if (status == QLatin1String("passed")) return PullRequestTone::Success;
  if (status == QLatin1String("failed")) return PullRequestTone::Danger;
  if (status == QLatin1String("error")) return PullRequestTone::Warning;
  return PullRequestTone::Muted;
}

QString pullRequestTestsIcon(const PullRequestTests& tests) {
  const QString& status = tests.status();
  if (status == QLatin1String("passed")) return QStringLiteral("check");
  if (status == QLatin1String("failed")) return QStringLiteral("close");
  if (status == QLatin1String("error")) return QStringLiteral("info");
  return QStringLiteral("terminal");
}

QString pullRequestTestsCommandLine(const PullRequestTests& tests) {
  // An absent command and an empty one are treated alike.
  const QString command = tests.command().value_or(QString());
  if (command.isEmpty()) return {};
  QString line = QStringLiteral("$ ") + command;
  // The closing slash is added here, so the folder is expected without one: "web" becomes
  // "(web/)".
  if (!tests.projectDir().isEmpty()) line += QStringLiteral("   (") + tests.projectDir() + QStringLiteral("/)");
  return line;
}

QString pullRequestTestsCounts(const AppLocalizations& l10n, const PullRequestTests& tests) {
  QStringList parts;
  // This tests whether a count is present, not its value, so a known 0 is still shown; the skipped
  // count below must also be above 0.
  if (tests.passed()) parts << l10n.pullRequestTestsPassedCount(*tests.passed());
  if (tests.failed()) parts << l10n.pullRequestTestsFailedCount(*tests.failed());
  if (tests.skipped().value_or(0) > 0) parts << l10n.pullRequestTestsSkippedCount(*tests.skipped());
  // The division is done in floating point, so 12340 ms reaches the formatter as 12.34 and not as
  // 12.
  if (tests.status() != QLatin1String("error"))
    parts << l10n.pullRequestTestsDuration(formatDecimal(double(tests.durationMs()) / 1000.0, 1, l10n.localeName()));
  return parts.join(QStringLiteral(" · "));
}

QString pullRequestTestsReason(const AppLocalizations& l10n, const std::optional<QString>& reason) {
  // An absent reason becomes an empty key, which matches none of the names below and ends at the
  // sandbox text.
  const QString key = reason.value_or(QString());
  if (key == QLatin1String("no_test_command")) return l10n.pullRequestTestsReasonNoCommand();
  if (key == QLatin1String("tool_missing")) return l10n.pullRequestTestsReasonToolMissing();
  if (key == QLatin1String("install_failed")) return l10n.pullRequestTestsReasonInstallFailed();
  if (key == QLatin1String("no_tests")) return l10n.pullRequestTestsReasonNoTests();
  if (key == QLatin1String("timeout")) return l10n.pullRequestTestsReasonTimeout();
  if (key == QLatin1String("too_many_files") || key == QLatin1String("too_large"))
    return l10n.pullRequestTestsReasonTooLarge();
  if (key == QLatin1String("sandbox_busy")) return l10n.pullRequestTestsReasonBusy();
  if (key == QLatin1String("stopped")) return l10n.pullRequestTestsReasonStopped();
  return l10n.pullRequestTestsReasonSandbox();
}

}  // namespace tavro

#include "moc_pull_request_texts.cpp"
