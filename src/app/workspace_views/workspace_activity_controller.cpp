/*
 * Turns the folder-tool calls of message_ into list rows and one header line. refresh() rebuilds
 * both from the message: the rows are handed over each time, while headerChanged() is held back
 * unless the wording or the running state differs.
 */
#include "workspace_views/workspace_activity_controller.h"

#include "l10n/l10n.h"
#include "workspace_views/workspace_view_texts.h"

namespace tavro {

WorkspaceActivityController::WorkspaceActivityController(QObject* parent)
    : FoldedReplyPartController(parent), rows_(new ReplyRowListModel(this)) {}

void WorkspaceActivityController::refresh() {
  const AppLocalizations& l10n = AppLocalizations::of();
  const QList<WorkspaceActivity>& activities = message_.workspaceTools();
  QList<ReplyRow> rows;
  const WorkspaceActivity* current = nullptr;
  for (qsizetype i = 0; i < activities.size(); ++i) {
    const WorkspaceActivity& activity = activities.at(i);
    // The loop goes on after a match, so a later running call replaces an earlier one: with calls
    // 0 and 2 running, the header words call 2.
    if (activity.running()) current = &activity;
    rows.append({.key = QString::number(i),
                 .text = workspaceActivityLabel(l10n, activity),
                 .glyph = activity.running() ? QString() : workspaceActivityGlyph(activity),
                 .running = activity.running(),
                 .error = activity.failed()});
  }
  rows_->setRows(std::move(rows));
  const bool running = current != nullptr;
  const QString header =
      current ? workspaceActivityLabel(l10n, *current) : l10n.workspaceActivitySummary(activities.size());
  if (running == running_ && header == header_) return;
  running_ = running;
  header_ = header;
  emit headerChanged();
}

}  // namespace tavro

#include "moc_workspace_activity_controller.cpp"
