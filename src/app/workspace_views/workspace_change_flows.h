#pragma once
// What the buttons of the changes card, the diff pane and the folder chip
// start: the chat state's workspace links apply, undo or open; these flows
// word the outcome for the snack bar. Each returns without touching anything
// once the links are gone.

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/chat_message.h"

namespace tavro {

class WorkspaceLinks;

/// How a flow ended that the view must follow up.
enum class WorkspaceFlowEnd {
  done,
  /// This platform cannot give folder access: the view explains it.
  unsupported,
};

/// Applies the pending changes, or the listed ones; the first failure shows
/// as "Couldn't apply {path}: {reason}", any other error as "Couldn't open
/// this folder.".
QCoro::Task<WorkspaceFlowEnd> applyChangesFlow(QPointer<WorkspaceLinks> links, ChatMessage message,
                                               QString proposalId, std::optional<QStringList> ids);
/// "Change to {path} undone." or "Couldn't restore {path}.".
QCoro::Task<> undoChangeFlow(QPointer<WorkspaceLinks> links, ChatMessage message, QString proposalId,
                             QString changeId, QString path);
/// Lets the person pick the open conversation's folder; a failure shows
/// "Couldn't open this folder.", a cancelled picker nothing.
QCoro::Task<WorkspaceFlowEnd> openFolderFlow(QPointer<WorkspaceLinks> links);

}  // namespace tavro
