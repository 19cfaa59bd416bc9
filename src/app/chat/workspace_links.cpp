// The folder of a message or of the open conversation, and the decisions
// on a reply's proposed changes (see workspace_links.h).
#include "chat/workspace_links.h"

#include "chat/conversation_list_controller.h"
#include "chat/message_cache.h"
#include "chat/open_conversation.h"
#include "chat/tool_relay.h"
#include "util/off_thread.h"
#include "workspace/workspace_fs.h"

#include <QPointer>

namespace tavro {

namespace {

// These strings are both compared with the statuses of the changes and passed on unchanged to the
// service.
const QString kApplied = QStringLiteral("applied");
const QString kRejected = QStringLiteral("rejected");
const QString kPending = QStringLiteral("pending");

// Without a selection only pending changes qualify; with one, all but the applied do, so a
// rejected change can be chosen again. For A pending, B rejected and C applied, no selection gives
// A, and selecting B and C gives B. An empty selection gives nothing. The proposal's order is
// kept.
QList<WorkspaceChange> targetsOf(const std::optional<WorkspaceProposal>& proposal,
                                 const std::optional<QStringList>& selection) {
  QList<WorkspaceChange> out;
  if (!proposal) return out;
  for (const WorkspaceChange& change : proposal->changes()) {
    if (selection ? (selection->contains(change.id()) && change.status() != kApplied) : change.status() == kPending)
      out.append(change);
  }
  return out;
}

}  // namespace

WorkspaceLinks::WorkspaceLinks(Parts parts, QObject* parent) : QObject(parent), in_(parts) {}

// While the features are not known, no folder is offered.
bool WorkspaceLinks::folderOffered() const {
  const std::optional<AiFeatures>& features = in_.conversations.features();
  return !in_.open.guest && features && features->workspace();
}

// Finds the conversation that holds the message, by server id or local key, so a message outside
// the open conversation still gets its own folder. The open conversation is only the fallback.
QString WorkspaceLinks::workspaceKeyFor(const ChatMessage& message) const {
  const std::optional<QString> serverId = message.hasServerId() ? std::optional(message.id()) : std::nullopt;
  if (const std::optional<QString> key = in_.cache.holderOf(serverId, message.localKey(), OpenConversation::draftKey)) return *key;
  return in_.open.openKey();
}

// Unlike workspaceFolder(), this does not ask whether folders are offered: a message keeps its
// linked folder for anyone but a guest.
std::optional<WorkspaceFolder> WorkspaceLinks::workspaceFolderOf(const ChatMessage& message) const {
  if (in_.open.guest) return std::nullopt;
  return in_.workspace.folderFor(workspaceKeyFor(message));
}

std::optional<WorkspaceFolder> WorkspaceLinks::workspaceFolder() const {
  if (!folderOffered()) return std::nullopt;
  return in_.workspace.folderFor(in_.open.openKey());
}

// The conversation key is read before the wait, so opening another conversation during the pick
// does not redirect the chosen folder.
QCoro::Task<std::optional<WorkspaceFolder>> WorkspaceLinks::openWorkspaceFolder() {
  if (!folderOffered()) co_return std::nullopt;
  QCoro::Task<std::optional<WorkspaceFolder>> picking = in_.workspace.pick(in_.open.openKey());
  co_return co_await std::move(picking);
}

void WorkspaceLinks::closeWorkspaceFolder() { in_.workspace.close(in_.open.openKey()); }

// Reads the cache anew on each call. The message that callers hold is a copy and may carry
// outdated statuses.
std::optional<WorkspaceProposal> WorkspaceLinks::proposal(const QString& messageKey, const QString& proposalId) const {
  const std::optional<ChatMessage> message = in_.cache.byKey(messageKey);
  if (!message) return std::nullopt;
  for (const WorkspaceProposal& p : message->workspaceChanges())
    if (p.id() == proposalId) return p;
  return std::nullopt;
}

QCoro::Task<std::optional<QList<WorkspaceApplyFailure>>> WorkspaceLinks::applyWorkspaceChanges(
    ChatMessage message, QString proposalId, std::optional<QStringList> changeIds) {
  if (in_.open.guest || !message.hasServerId()) co_return std::nullopt;
  QPointer<WorkspaceLinks> self(this);
  const QString messageKey = message.localKey();
  // Checked before the folder, so nobody is asked to pick one when there is nothing to apply.
  if (targetsOf(proposal(messageKey, proposalId), changeIds).isEmpty()) co_return std::nullopt;

  const QString key = workspaceKeyFor(message);
  std::optional<WorkspaceFolder> folder = in_.workspace.folderFor(key);
  if (!folder || !folder->hasAccess()) {
    QCoro::Task<std::optional<WorkspaceFolder>> picking = in_.workspace.pick(key);
    folder = co_await std::move(picking);
    if (!self || disposed_ || !folder || !folder->hasAccess()) co_return std::nullopt;
  }
  // The pick may have taken a while: the card may have changed meanwhile.
  const QList<WorkspaceChange> targets = targetsOf(proposal(messageKey, proposalId), changeIds);
  if (targets.isEmpty()) co_return std::nullopt;

  QList<WorkspaceApplyFailure> failures;
  const WorkspaceFsPtr fs = folder->fs;
  // One access check comes before the first write. If it fails, every target is reported as a
  // permission failure and none is attempted. The lambda holds its own copy of fs because it runs
  // off this thread.
  QCoro::Task<bool> checking = offThread([fs] { return fs->checkAccess(); });
  const bool reachable = co_await std::move(checking);
  if (!self || disposed_) co_return failures;
  if (!reachable) {
    for (const WorkspaceChange& change : targets)
      failures.append({change.path(), WorkspaceException(WorkspaceErrorKind::permission, change.path())});
    co_return failures;
  }
  // Changes are applied one after another, and a WorkspaceException on one does not stop the rest.
  // If the second of three fails, the first and third become applied and the list returned holds
  // only the second.
  for (const WorkspaceChange& change : targets) {
    try {
      // The key joins server message, proposal and change; undoWorkspaceChange and
      // canUndoWorkspaceChange must build the same one to find this change again.
      QCoro::Task<void> applying =
          in_.workspace.apply(fs, change, WorkspaceController::changeKey(message.id(), proposalId, change.id()));
      co_await std::move(applying);
    } catch (const WorkspaceException& error) {
      if (!self || disposed_) co_return failures;
      failures.append({change.path(), error});
      continue;
    }
    if (!self || disposed_) co_return failures;
    // Recorded after each change rather than at the end, so changes already written keep their
    // status if the links are disposed midway.
    in_.relay.setChangeStatus(messageKey, proposalId, {change.id()}, kApplied);
    in_.relay.recordChangeStatus(messageKey, change.id(), kApplied);
    emit changed();
  }
  co_return failures;
}

void WorkspaceLinks::rejectWorkspaceChanges(const ChatMessage& message, const QString& proposalId) {
  if (in_.open.guest || !message.hasServerId()) return;
  // Only pending changes are rejected; those already applied keep their status and need an undo.
  const QList<WorkspaceChange> pending = targetsOf(proposal(message.localKey(), proposalId), std::nullopt);
  if (pending.isEmpty()) return;
  QStringList ids;
  for (const WorkspaceChange& change : pending) ids.append(change.id());
  // All statuses are set in one patch, but the service is told of each change separately.
  in_.relay.setChangeStatus(message.localKey(), proposalId, ids, kRejected);
  for (const QString& id : ids) in_.relay.recordChangeStatus(message.localKey(), id, kRejected);
  emit changed();
}

// An undone change ends as rejected, not pending. Applying everything therefore skips it, while
// selecting it explicitly can apply it again.
QCoro::Task<> WorkspaceLinks::undoWorkspaceChange(ChatMessage message, QString proposalId, QString changeId) {
  QPointer<WorkspaceLinks> self(this);
  QCoro::Task<bool> undoing = in_.workspace.undo(WorkspaceController::changeKey(message.id(), proposalId, changeId));
  const bool undone = co_await std::move(undoing);
  // A failed undo leaves the status as it was, since the file may still hold the applied change.
  if (!undone || !self || disposed_) co_return;
  in_.relay.setChangeStatus(message.localKey(), proposalId, {changeId}, kRejected);
  in_.relay.recordChangeStatus(message.localKey(), changeId, kRejected);
  emit changed();
}

bool WorkspaceLinks::canUndoWorkspaceChange(const ChatMessage& message, const QString& proposalId,
                                            const QString& changeId) const {
  return in_.workspace.canUndo(WorkspaceController::changeKey(message.id(), proposalId, changeId));
}

// As this is a coroutine, the exception for a missing folder reaches the caller when the task is
// awaited, not at the call itself.
QCoro::Task<std::optional<QString>> WorkspaceLinks::workspaceCurrentContent(ChatMessage message, QString path) {
  const std::optional<WorkspaceFolder> folder = workspaceFolderOf(message);
  if (!folder || !folder->hasAccess()) throw WorkspaceException(WorkspaceErrorKind::unavailable, QString());
  QCoro::Task<std::optional<QString>> reading = in_.workspace.readCurrent(folder->fs, std::move(path));
  co_return co_await std::move(reading);
}

}  // namespace tavro

#include "moc_workspace_links.cpp"
