/*
 * Derives the folded header and the rows of a reply's code runs from `message_`. `refresh`
 * rebuilds all rows and hands them to the model, then announces the header only if it changed;
 * `copy` reads the code back from those rows.
 */
#include "messages/code_runs_controller.h"

#include "l10n/l10n.h"
#include "workspace_views/workspace_view_texts.h"
#include "util/clipboard.h"
#include "services/notice_controller.h"

namespace tavro {

CodeRunsController::CodeRunsController(QObject* parent)
    : FoldedReplyPartController(parent), runs_(new CodeRunListModel(this)) {}

namespace {

// "42\n\n" becomes "42", and pure white space becomes empty; leading space stays, as it may be
// indentation.
QString withoutTrailingSpace(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}

}  // namespace

void CodeRunsController::refresh() {
  const AppLocalizations& l10n = AppLocalizations::of();
  const QList<CodeRun>& runs = message_.codeRuns();
  // A run still marked as running in a message that is no longer live must not show as running.
  const bool live = message_.isLive();
  QList<CodeRunRow> rows;
  for (const CodeRun& run : runs) {
    const bool failed = run.status() == CodeRunStatus::error;
    rows.append({.id = run.id(),
                 .heading = run.title().value_or(run.language()),
                 .code = run.code(),
                 .running = live && run.status() == CodeRunStatus::running,
                 .failed = failed,
                 .outputLabel = failed ? l10n.codeRunFailed() : l10n.codeRunOutput(),
                 .output = withoutTrailingSpace(run.output())});
  }
  runs_->assign(std::move(rows));
  const bool running = codeRunsRunning(runs, live);
  // Only the last run counts: an error followed by a success gives false.
  const bool lastFailed = !running && !runs.isEmpty() && runs.last().status() == CodeRunStatus::error;
  const QString title = codeRunsTitle(l10n, runs, live);
  // The rows are already assigned here, so an early return loses no change to them.
  if (running == running_ && lastFailed == lastFailed_ && title == title_) return;
  running_ = running;
  lastFailed_ = lastFailed;
  title_ = title;
  emit headerChanged();
}

void CodeRunsController::copy(const QString& runId) {
  const std::optional<CodeRunRow> row = runs_->find(runId);
  // The run may have left the list since the click; then nothing is copied or said.
  if (!row) return;
  const AppLocalizations& l10n = AppLocalizations::of();
  NoticeController::instance()->inform(copyToClipboard(row->code) ? l10n.codeCopied() : l10n.copyFailed());
}

}  // namespace tavro

#include "moc_code_runs_controller.cpp"
