// The folder linked to a message or to the open conversation, and the
// proposed changes of a reply: applied one by one, rejected, undone. Each
// decision is reported to the service; one taken while its reply still
// streams waits for the reply's end and is retried when the service does not
// know the change yet (404).
#include "api/conversation_api.h"
#include "chat/chat_controller.h"
#include "chat/tool_relay.h"
#include "util/logging.h"
#include "util/off_thread.h"
#include "workspace/workspace_fs.h"

#include <qcoro/qcorotimer.h>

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

QString ChatController::workspaceKeyFor(const ChatMessage& message) const {
  const std::optional<QString> serverId = message.hasServerId() ? std::optional(message.id()) : std::nullopt;
  if (const std::optional<QString> key = conversationWith(serverId, message.localKey())) return *key;
  return openKey();
}

std::optional<WorkspaceFolder> ChatController::workspaceFolderOf(const ChatMessage& message) const {
  if (isGuest_) return std::nullopt;
  return workspace_->folderFor(workspaceKeyFor(message));
}

std::optional<WorkspaceFolder> ChatController::workspaceFolder() const {
  if (isGuest_ || !list_->features() || !list_->features()->workspace()) return std::nullopt;
  return workspace_->folderFor(openKey());
}

QCoro::Task<std::optional<WorkspaceFolder>> ChatController::openWorkspaceFolder() {
  if (isGuest_ || !list_->features() || !list_->features()->workspace()) co_return std::nullopt;
  QCoro::Task<std::optional<WorkspaceFolder>> picking = workspace_->pick(openKey());
  co_return co_await std::move(picking);
}

void ChatController::closeWorkspaceFolder() { workspace_->close(openKey()); }

std::optional<WorkspaceProposal> ChatController::proposal(const QString& messageKey, const QString& proposalId) const {
  const std::optional<ChatMessage> message = messageByKey(messageKey);
  if (!message) return std::nullopt;
  for (const WorkspaceProposal& p : message->workspaceChanges())
    if (p.id() == proposalId) return p;
  return std::nullopt;
}

void ToolRelay::setChangeStatus(const QString& messageKey, const QString& proposalId, const QStringList& changeIds,
                                const QString& status) {
  chat_.cache().patch(messageKey, [&](const ChatMessage& m) {
    QList<WorkspaceProposal> proposals = m.workspaceChanges();
    for (WorkspaceProposal& p : proposals)
      if (p.id() == proposalId) p = p.withStatus(changeIds, status);
    return m.copyWith({.workspaceChanges = proposals});
  });
}

QCoro::Task<std::optional<QList<WorkspaceApplyFailure>>> ChatController::applyWorkspaceChanges(
    ChatMessage message, QString proposalId, std::optional<QStringList> changeIds) {
  if (isGuest_ || !message.hasServerId()) co_return std::nullopt;
  QPointer<ChatController> self(this);
  const QString messageKey = message.localKey();
  if (targetsOf(proposal(messageKey, proposalId), changeIds).isEmpty()) co_return std::nullopt;

  const QString key = workspaceKeyFor(message);
  std::optional<WorkspaceFolder> folder = workspace_->folderFor(key);
  if (!folder || !folder->hasAccess()) {
    QCoro::Task<std::optional<WorkspaceFolder>> picking = workspace_->pick(key);
    folder = co_await std::move(picking);
    if (!self || disposed_ || !folder || !folder->hasAccess()) co_return std::nullopt;
  }
  // The pick may have taken a while: the card may have changed meanwhile.
  const QList<WorkspaceChange> targets = targetsOf(proposal(messageKey, proposalId), changeIds);
  if (targets.isEmpty()) co_return std::nullopt;

  QList<WorkspaceApplyFailure> failures;
  const WorkspaceFsPtr fs = folder->fs;
  QCoro::Task<bool> checking = offThread([fs] { return fs->checkAccess(); });
  const bool reachable = co_await std::move(checking);
  if (!self || disposed_) co_return failures;
  if (!reachable) {
    for (const WorkspaceChange& change : targets)
      failures.append({change.path(), WorkspaceException(WorkspaceErrorKind::permission, change.path())});
    co_return failures;
  }
  for (const WorkspaceChange& change : targets) {
    try {
      QCoro::Task<void> applying =
          workspace_->apply(fs, change, WorkspaceController::changeKey(message.id(), proposalId, change.id()));
      co_await std::move(applying);
    } catch (const WorkspaceException& error) {
      if (!self || disposed_) co_return failures;
      failures.append({change.path(), error});
      continue;
    }
    if (!self || disposed_) co_return failures;
    replies_->tools().setChangeStatus(messageKey, proposalId, {change.id()}, kApplied);
    replies_->tools().recordChangeStatus(messageKey, change.id(), kApplied);
    notify();
  }
  co_return failures;
}

void ChatController::rejectWorkspaceChanges(const ChatMessage& message, const QString& proposalId) {
  if (isGuest_ || !message.hasServerId()) return;
  const QList<WorkspaceChange> pending = targetsOf(proposal(message.localKey(), proposalId), std::nullopt);
  if (pending.isEmpty()) return;
  QStringList ids;
  for (const WorkspaceChange& change : pending) ids.append(change.id());
  replies_->tools().setChangeStatus(message.localKey(), proposalId, ids, kRejected);
  for (const QString& id : ids) replies_->tools().recordChangeStatus(message.localKey(), id, kRejected);
  notify();
}

QCoro::Task<> ChatController::undoWorkspaceChange(ChatMessage message, QString proposalId, QString changeId) {
  QPointer<ChatController> self(this);
  QCoro::Task<bool> undoing = workspace_->undo(WorkspaceController::changeKey(message.id(), proposalId, changeId));
  const bool undone = co_await std::move(undoing);
  if (!undone || !self || disposed_) co_return;
  replies_->tools().setChangeStatus(message.localKey(), proposalId, {changeId}, kRejected);
  replies_->tools().recordChangeStatus(message.localKey(), changeId, kRejected);
  notify();
}

bool ChatController::canUndoWorkspaceChange(const ChatMessage& message, const QString& proposalId,
                                            const QString& changeId) const {
  return workspace_->canUndo(WorkspaceController::changeKey(message.id(), proposalId, changeId));
}

QCoro::Task<std::optional<QString>> ChatController::workspaceCurrentContent(ChatMessage message, QString path) {
  const std::optional<WorkspaceFolder> folder = workspaceFolderOf(message);
  if (!folder || !folder->hasAccess()) throw WorkspaceException(WorkspaceErrorKind::unavailable, QString());
  QCoro::Task<std::optional<QString>> reading = workspace_->readCurrent(folder->fs, std::move(path));
  co_return co_await std::move(reading);
}

void ToolRelay::recordChangeStatus(const QString& messageKey, const QString& changeId, const QString& status) {
  const std::optional<ChatMessage> message = chat_.messageByKey(messageKey);
  if (!message || !message->hasServerId()) return;
  if (!message->isLive() && session_.streamAssistantKey_ != messageKey) {
    postChangeStatus(message->id(), changeId, status, 0);
    return;
  }
  // The service may not know the change before the reply ends.
  pendingChangeStatuses_[messageKey].insert_or_assign(changeId, status);
}

void ToolRelay::flushChangeStatuses(const std::optional<QString>& assistantKey) {
  if (!assistantKey) return;
  const std::map<QString, QString> queued = pendingChangeStatuses_.take(*assistantKey);
  if (queued.empty()) return;
  const std::optional<ChatMessage> message = chat_.messageByKey(*assistantKey);
  if (!message || !message->hasServerId()) return;
  for (const auto& [changeId, status] : queued)
    postChangeStatus(message->id(), changeId, status, int(kStatusRetryDelays.size()));
}

QCoro::Task<> ToolRelay::postChangeStatus(QString serverMessageId, QString changeId, QString status, int retries) {
  QPointer<ChatController> self(&chat_);
  for (int attempt = 0;; ++attempt) {
    bool notFound = false;
    try {
      QCoro::Task<> posting = ConversationApi(chat_.api()).setWorkspaceChangeStatus(serverMessageId, changeId, status);
      co_await std::move(posting);
      co_return;
    } catch (const ApiException& error) {
      notFound = error.statusCode() == 404;
    }
    if (!notFound || attempt >= retries || !self || chat_.isDisposed()) {
      qCDebug(lcChat) << "statut de changement abandonné" << changeId;
      co_return;
    }
    const std::chrono::milliseconds wait = kStatusRetryDelays.at(size_t(attempt)) / statusRetryDivisor_;
    QCoro::Task<> waiting = QCoro::sleepFor(wait);
    co_await std::move(waiting);
    if (!self || chat_.isDisposed()) co_return;
  }
}

}  // namespace tavro
