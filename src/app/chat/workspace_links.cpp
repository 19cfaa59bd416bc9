// The folder of a message or of the open conversation, and the decisions
// on a reply's proposed changes (see workspace_links.h).
#include "chat/workspace_links.h"

#include "chat/chat_controller.h"
#include "chat/tool_relay.h"
#include "util/off_thread.h"
#include "workspace/workspace_fs.h"

#include <QPointer>

namespace tavro {

namespace {

const QString kApplied = QStringLiteral("applied");
const QString kRejected = QStringLiteral("rejected");
const QString kPending = QStringLiteral("pending");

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

WorkspaceLinks::WorkspaceLinks(ChatController& chat) : QObject(&chat), chat_(chat) {}

bool WorkspaceLinks::folderOffered() const {
  const std::optional<AiFeatures>& features = chat_.conversations()->features();
  return !chat_.isGuest() && features && features->workspace();
}

QString WorkspaceLinks::workspaceKeyFor(const ChatMessage& message) const {
  const std::optional<QString> serverId = message.hasServerId() ? std::optional(message.id()) : std::nullopt;
  if (const std::optional<QString> key = chat_.conversationWith(serverId, message.localKey())) return *key;
  return chat_.openKey();
}

std::optional<WorkspaceFolder> WorkspaceLinks::workspaceFolderOf(const ChatMessage& message) const {
  if (chat_.isGuest()) return std::nullopt;
  return chat_.workspace()->folderFor(workspaceKeyFor(message));
}

std::optional<WorkspaceFolder> WorkspaceLinks::workspaceFolder() const {
  if (!folderOffered()) return std::nullopt;
  return chat_.workspace()->folderFor(chat_.openKey());
}

QCoro::Task<std::optional<WorkspaceFolder>> WorkspaceLinks::openWorkspaceFolder() {
  if (!folderOffered()) co_return std::nullopt;
  QCoro::Task<std::optional<WorkspaceFolder>> picking = chat_.workspace()->pick(chat_.openKey());
  co_return co_await std::move(picking);
}

void WorkspaceLinks::closeWorkspaceFolder() { chat_.workspace()->close(chat_.openKey()); }

std::optional<WorkspaceProposal> WorkspaceLinks::proposal(const QString& messageKey, const QString& proposalId) const {
  const std::optional<ChatMessage> message = chat_.messageByKey(messageKey);
  if (!message) return std::nullopt;
  for (const WorkspaceProposal& p : message->workspaceChanges())
    if (p.id() == proposalId) return p;
  return std::nullopt;
}

QCoro::Task<std::optional<QList<WorkspaceApplyFailure>>> WorkspaceLinks::applyWorkspaceChanges(
    ChatMessage message, QString proposalId, std::optional<QStringList> changeIds) {
  if (chat_.isGuest() || !message.hasServerId()) co_return std::nullopt;
  QPointer<WorkspaceLinks> self(this);
  const QString messageKey = message.localKey();
  if (targetsOf(proposal(messageKey, proposalId), changeIds).isEmpty()) co_return std::nullopt;

  const QString key = workspaceKeyFor(message);
  std::optional<WorkspaceFolder> folder = chat_.workspace()->folderFor(key);
  if (!folder || !folder->hasAccess()) {
    QCoro::Task<std::optional<WorkspaceFolder>> picking = chat_.workspace()->pick(key);
    folder = co_await std::move(picking);
    if (!self || chat_.isDisposed() || !folder || !folder->hasAccess()) co_return std::nullopt;
  }
  // The pick may have taken a while: the card may have changed meanwhile.
  const QList<WorkspaceChange> targets = targetsOf(proposal(messageKey, proposalId), changeIds);
  if (targets.isEmpty()) co_return std::nullopt;

  QList<WorkspaceApplyFailure> failures;
  const WorkspaceFsPtr fs = folder->fs;
  QCoro::Task<bool> checking = offThread([fs] { return fs->checkAccess(); });
  const bool reachable = co_await std::move(checking);
  if (!self || chat_.isDisposed()) co_return failures;
  if (!reachable) {
    for (const WorkspaceChange& change : targets)
      failures.append({change.path(), WorkspaceException(WorkspaceErrorKind::permission, change.path())});
    co_return failures;
  }
  for (const WorkspaceChange& change : targets) {
    try {
      QCoro::Task<void> applying =
          chat_.workspace()->apply(fs, change, WorkspaceController::changeKey(message.id(), proposalId, change.id()));
      co_await std::move(applying);
    } catch (const WorkspaceException& error) {
      if (!self || chat_.isDisposed()) co_return failures;
      failures.append({change.path(), error});
      continue;
    }
    if (!self || chat_.isDisposed()) co_return failures;
    chat_.replies()->tools().setChangeStatus(messageKey, proposalId, {change.id()}, kApplied);
    chat_.replies()->tools().recordChangeStatus(messageKey, change.id(), kApplied);
    chat_.notify();
  }
  co_return failures;
}

void WorkspaceLinks::rejectWorkspaceChanges(const ChatMessage& message, const QString& proposalId) {
  if (chat_.isGuest() || !message.hasServerId()) return;
  const QList<WorkspaceChange> pending = targetsOf(proposal(message.localKey(), proposalId), std::nullopt);
  if (pending.isEmpty()) return;
  QStringList ids;
  for (const WorkspaceChange& change : pending) ids.append(change.id());
  chat_.replies()->tools().setChangeStatus(message.localKey(), proposalId, ids, kRejected);
  for (const QString& id : ids) chat_.replies()->tools().recordChangeStatus(message.localKey(), id, kRejected);
  chat_.notify();
}

QCoro::Task<> WorkspaceLinks::undoWorkspaceChange(ChatMessage message, QString proposalId, QString changeId) {
  QPointer<WorkspaceLinks> self(this);
  QCoro::Task<bool> undoing = chat_.workspace()->undo(WorkspaceController::changeKey(message.id(), proposalId, changeId));
  const bool undone = co_await std::move(undoing);
  if (!undone || !self || chat_.isDisposed()) co_return;
  chat_.replies()->tools().setChangeStatus(message.localKey(), proposalId, {changeId}, kRejected);
  chat_.replies()->tools().recordChangeStatus(message.localKey(), changeId, kRejected);
  chat_.notify();
}

bool WorkspaceLinks::canUndoWorkspaceChange(const ChatMessage& message, const QString& proposalId,
                                            const QString& changeId) const {
  return chat_.workspace()->canUndo(WorkspaceController::changeKey(message.id(), proposalId, changeId));
}

QCoro::Task<std::optional<QString>> WorkspaceLinks::workspaceCurrentContent(ChatMessage message, QString path) {
  const std::optional<WorkspaceFolder> folder = workspaceFolderOf(message);
  if (!folder || !folder->hasAccess()) throw WorkspaceException(WorkspaceErrorKind::unavailable, QString());
  QCoro::Task<std::optional<QString>> reading = chat_.workspace()->readCurrent(folder->fs, std::move(path));
  co_return co_await std::move(reading);
}

}  // namespace tavro
