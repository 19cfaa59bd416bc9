// The tool relay's side of proposed changes: their statuses on the message,
// and each decision reported to the service; one taken while its reply still
// streams waits for the reply's end and is retried when the service does not
// know the change yet (404).
#include "api/conversation_api.h"
#include "chat/message_cache.h"
#include "chat/open_conversation.h"
#include "chat/reply_session_controller.h"
#include "chat/tool_relay.h"
#include "util/logging.h"
#include "util/off_thread.h"
#include "workspace/workspace_fs.h"

#include <qcoro/qcorotimer.h>

namespace tavro {

void ToolRelay::setChangeStatus(const QString& messageKey, const QString& proposalId, const QStringList& changeIds,
                                const QString& status) {
  in_.cache.patch(messageKey, [&](const ChatMessage& m) {
    QList<WorkspaceProposal> proposals = m.workspaceChanges();
    for (WorkspaceProposal& p : proposals)
      if (p.id() == proposalId) p = p.withStatus(changeIds, status);
    return m.copyWith({.workspaceChanges = proposals});
  });
}

void ToolRelay::recordChangeStatus(const QString& messageKey, const QString& changeId, const QString& status) {
  const std::optional<ChatMessage> message = in_.cache.byKey(messageKey);
  if (!message || !message->hasServerId()) return;
  if (!message->isLive() && session_.assistantKey() != messageKey) {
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
  const std::optional<ChatMessage> message = in_.cache.byKey(*assistantKey);
  if (!message || !message->hasServerId()) return;
  for (const auto& [changeId, status] : queued)
    postChangeStatus(message->id(), changeId, status, int(kStatusRetryDelays.size()));
}

QCoro::Task<> ToolRelay::postChangeStatus(QString serverMessageId, QString changeId, QString status, int retries) {
  QPointer<ReplySessionController> self(&session_);
  for (int attempt = 0;; ++attempt) {
    bool notFound = false;
    try {
      QCoro::Task<> posting = ConversationApi(in_.api).setWorkspaceChangeStatus(serverMessageId, changeId, status);
      co_await std::move(posting);
      co_return;
    } catch (const ApiException& error) {
      notFound = error.statusCode() == 404;
    }
    if (!notFound || attempt >= retries || !self || session_.isDisposed()) {
      qCDebug(lcChat) << "statut de changement abandonné" << changeId;
      co_return;
    }
    const std::chrono::milliseconds wait = kStatusRetryDelays.at(size_t(attempt)) / statusRetryDivisor_;
    QCoro::Task<> waiting = QCoro::sleepFor(wait);
    co_await std::move(waiting);
    if (!self || session_.isDisposed()) co_return;
  }
}

}  // namespace tavro
