/*
 * Holds the fold state of one file's diff and parses the text only while it is unfolded.
 * parsedFor_ records which text the rows and the gutter width belong to: parseIfShown compares it
 * with diff_ to skip work already done, so folding and unfolding again keeps the rows.
 */
#include "pull_requests/pull_request_file_controller.h"

#include "l10n/l10n.h"

namespace tavro {

PullRequestFileController::PullRequestFileController(QObject* parent) : QObject(parent) {
  if (L10n* scope = L10n::instance())
    connect(scope, &L10n::languageChanged, this, [this] {
      emit labelsChanged();
      lines_.relabel();
    });
}

void PullRequestFileController::setAction(const QString& action) {
  if (action == action_) return;
  action_ = action;
  emit actionChanged();
  emit labelsChanged();
}

void PullRequestFileController::setDiff(const QString& diff) {
  if (diff == diff_) return;
  diff_ = diff;
  emit diffChanged();
  // The rows of the old text go; a shown diff is parsed again at once, a
  // folded one at its next unfolding.
  if (expanded()) {
    parseIfShown();
  } else if (parsedFor_) {
    parsedFor_.reset();
    lines_.setLines({});
    emit linesChanged();
  }
}

void PullRequestFileController::setStartsUnfolded(bool unfolded) {
  // expanded_ has no value until the first call here or the first toggle, so a toggle that comes
  // earlier also wins over a later start value.
  if (expanded_) return;
  startsUnfolded_ = unfolded;
  expanded_ = unfolded;
  emit startsUnfoldedChanged();
  emit expandedChanged();
  emit labelsChanged();
  parseIfShown();
}

QString PullRequestFileController::actionLabel() const {
  const L10n* scope = L10n::instance();
  return scope ? pullRequestFileActionLabel(*scope->l10n(), action_) : QString();
}

QString PullRequestFileController::toggleTip() const {
  const L10n* scope = L10n::instance();
  if (!scope) return {};
  return expanded() ? scope->l10n()->pullRequestHideChanges() : scope->l10n()->pullRequestShowChanges();
}

void PullRequestFileController::toggle() {
  expanded_ = !expanded();
  emit expandedChanged();
  emit labelsChanged();
  parseIfShown();
}

void PullRequestFileController::parseIfShown() {
  // An unset parsedFor_ differs even from an empty diff_, so an empty diff is still parsed once
  // and empty() can become true.
  if (!expanded() || parsedFor_ == diff_) return;
  const QList<DiffLine> parsed = parseUnifiedDiff(diff_);
  parsedFor_ = diff_;
  gutterWidth_ = pullRequestGutterWidth(parsed);
  lines_.setLines(parsed);
  // Sent last, because its listeners read the row count and the gutter width together.
  emit linesChanged();
}

}  // namespace tavro

#include "moc_pull_request_file_controller.cpp"
