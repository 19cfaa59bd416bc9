#pragma once
// The texts and measures of a pull request's details, in the interface
// language: the rows read from the card, the shown description with its
// tests section, the warnings, the files' summary and action labels, the
// diff area's height and gutter, and the test result's lines. Pure functions
// over the records, so that tests reach every rule.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "models/connector_actions.h"
#include "util/line_diff.h"

namespace tavro {

class AppLocalizations;

/// The palette role a label or icon takes.
namespace PullRequestTone {
Q_NAMESPACE
QML_NAMED_ELEMENT(PullRequestTone)
enum Tone {
  Muted,    ///< the muted text colour
  Success,  ///< added, passed
  Danger,   ///< removed, failed
  Warning,  ///< could not run
  Accent,   ///< modified
};
Q_ENUM_NS(Tone)
}  // namespace PullRequestTone

/// The card adds a commit to an existing pull request.
bool isPullRequestCommit(const ConnectorActionCard& card);
/// "#42", then " · " and the pull request's title when there is one.
QString pullRequestNumberText(const ConnectorActionCard& card);
/// The branch alone for a commit, else "branch → base".
QString pullRequestBranchesText(const ConnectorActionCard& card);
/// The description as shown: with the tests section after an empty line
/// when the card offers it and it is included.
QString pullRequestShownBody(const ConnectorActionCard& card, const QString& description, bool includeTests);
/// The workflows warning with the file names; empty without any.
QString pullRequestWorkflowsText(const AppLocalizations& l10n, const QStringList& files);
/// The secrets warning with the file names; empty without any.
QString pullRequestSecretsText(const AppLocalizations& l10n, const QStringList& files);
/// "2 files · +5 −3" (the minus is U+2212).
QString pullRequestFilesSummary(const AppLocalizations& l10n, const QList<PullRequestFileDiff>& files);

/// "Added", "Deleted" or "Modified" by the file's action.
QString pullRequestFileActionLabel(const AppLocalizations& l10n, const QString& action);
PullRequestTone::Tone pullRequestFileActionTone(const QString& action);
/// "+5" and "−3".
QString pullRequestAdditionsText(qint64 additions);
QString pullRequestDeletionsText(qint64 deletions);

/// The most a diff area takes; longer diffs scroll inside it.
inline constexpr int kPullRequestDiffAreaMax = 360;
/// 19 per line and 12 of padding, at most kPullRequestDiffAreaMax.
int pullRequestDiffAreaHeight(qsizetype lineCount);
/// The width of a line-number column: 7.4 per digit of the largest number, plus 8.
double pullRequestGutterWidth(const QList<DiffLine>& lines);
/// A gap row: the missing final newline, or "⋯ " and the hidden lines.
QString pullRequestGapText(const AppLocalizations& l10n, int hidden);
/// "+", "−" (U+2212) or a blank by the row's operation.
QString pullRequestDiffSign(DiffOp op);

/// The test result's status line, its tone and its TavroIcon name; a stale
/// result takes the muted tone.
QString pullRequestTestsStatusLabel(const AppLocalizations& l10n, const PullRequestTests& tests);
PullRequestTone::Tone pullRequestTestsTone(const PullRequestTests& tests);
QString pullRequestTestsIcon(const PullRequestTests& tests);
/// "$ npm test   (web/)"; empty without a command.
QString pullRequestTestsCommandLine(const PullRequestTests& tests);
/// "0 passed · 2 failed · 12.3 s": the counts given, skipped only above 0,
/// the duration unless the tests could not run; empty when nothing is left.
QString pullRequestTestsCounts(const AppLocalizations& l10n, const PullRequestTests& tests);
/// Why the tests could not run; the generic sandbox text for any other reason.
QString pullRequestTestsReason(const AppLocalizations& l10n, const std::optional<QString>& reason);

}  // namespace tavro
