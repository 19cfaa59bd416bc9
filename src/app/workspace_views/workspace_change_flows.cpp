/*
 * Coroutines that run a folder action through WorkspaceLinks and turn its outcome into a snack. A
 * std::exception thrown by the action is logged and worded here instead of reaching the caller,
 * which learns at most a WorkspaceFlowEnd. The links may be destroyed while a flow is suspended,
 * so each flow tests the QPointer again after its co_await and before it shows a snack.
 */
#include "workspace_views/workspace_change_flows.h"

#include "l10n/app_localizations.h"
#include "chat/workspace_links.h"
#include "workspace_views/workspace_view_texts.h"
#include "util/logging.h"
#include "services/notice_controller.h"
#include "workspace/workspace_picker.h"

namespace tavro {

namespace {

void showWorkspaceSnack(const QString& text) { NoticeController::instance()->inform(text); }

bool folderPickerMissing() {
  // An empty function means that no support check is set, and the picker then counts as present.
  const std::function<bool()>& supported = workspacePickerSupported();
  return supported && !supported();
}

}  // namespace

QCoro::Task<WorkspaceFlowEnd> applyChangesFlow(QPointer<WorkspaceLinks> links, ChatMessage message,
                                               QString proposalId, std::optional<QStringList> ids) {
  if (!links) co_return WorkspaceFlowEnd::done;
  const std::optional<WorkspaceFolder> folder = links->workspaceFolderOf(message);
  // The picker matters only when the message's folder is absent or has lost access; with access,
  // applying goes ahead even where no picker exists.
  if ((!folder || !folder->hasAccess()) && folderPickerMissing()) co_return WorkspaceFlowEnd::unsupported;
  try {
    QCoro::Task<std::optional<QList<WorkspaceApplyFailure>>> applying =
        links->applyWorkspaceChanges(std::move(message), std::move(proposalId), std::move(ids));
    const std::optional<QList<WorkspaceApplyFailure>> failures = co_await std::move(applying);
    // No value and an empty list both end quietly, as neither holds a failure to word.
    if (!links || !failures || failures->isEmpty()) co_return WorkspaceFlowEnd::done;
    const AppLocalizations& l10n = AppLocalizations::of();
    const WorkspaceApplyFailure& first = failures->first();
    showWorkspaceSnack(l10n.workspaceApplyFailed(first.path, workspaceErrorReason(l10n, first.error)));
  } catch (const std::exception& error) {
    qCDebug(lcChat) << "application refusée" << error.what();
    if (links) showWorkspaceSnack(AppLocalizations::of().workspaceOpenFailed());
  }
  co_return WorkspaceFlowEnd::done;
}

QCoro::Task<> undoChangeFlow(QPointer<WorkspaceLinks> links, ChatMessage message, QString proposalId,
                             QString changeId, QString path) {
  if (!links) co_return;
  // The outcome is kept in a flag so that success and failure share the links test and the snack
  // after the try block.
  bool undone = true;
  try {
    QCoro::Task<> undoing = links->undoWorkspaceChange(std::move(message), std::move(proposalId), std::move(changeId));
    co_await std::move(undoing);
  } catch (const std::exception& error) {
    qCDebug(lcChat) << "annulation refusée" << error.what();
    undone = false;
  }
  if (!links) co_return;
  const AppLocalizations& l10n = AppLocalizations::of();
  showWorkspaceSnack(undone ? l10n.workspaceUndone(path) : l10n.workspaceUndoFailed(path));
}

QCoro::Task<WorkspaceFlowEnd> openFolderFlow(QPointer<WorkspaceLinks> links) {
  // Tested before the links, so a platform without a picker reports unsupported even when links is
  // null.
  if (folderPickerMissing()) co_return WorkspaceFlowEnd::unsupported;
  if (!links) co_return WorkspaceFlowEnd::done;
  try {
    QCoro::Task<std::optional<WorkspaceFolder>> opening = links->openWorkspaceFolder();
    co_await std::move(opening);
  } catch (const std::exception& error) {
    qCDebug(lcChat) << "dossier non ouvert" << error.what();
    if (links) showWorkspaceSnack(AppLocalizations::of().workspaceOpenFailed());
  }
  co_return WorkspaceFlowEnd::done;
}

}  // namespace tavro
