#pragma once
// Conversations and the operations on a message outside its reply stream.

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <optional>

#include "models/conversation.h"
#include "models/conversation_detail.h"

namespace tavro {

class ApiClient;

/// The result of a tool call that the service asked this computer to run.
struct ToolResult {
  QString callId;                 ///< the tool call's id
  std::optional<QString> error;   ///< sent instead of the output when given
  std::optional<QString> output;  ///< the empty text when not given
};

class ConversationApi {
 public:
  explicit ConversationApi(ApiClient& api) : api_(api) {}

  /// The person's conversations, only those of a project when one is given.
  QCoro::Task<QList<Conversation>> conversations(std::optional<QString> projectId = {});
  QCoro::Task<QList<Conversation>> searchConversations(QString query);
  QCoro::Task<ConversationDetail> conversation(QString id);
  QCoro::Task<Conversation> createConversation(std::optional<QString> projectId = {});
  QCoro::Task<Conversation> renameConversation(QString id, QString title);
  QCoro::Task<Conversation> setStarred(QString id, bool starred);
  QCoro::Task<> deleteConversation(QString id);
  QCoro::Task<> deleteAllConversations();

  QCoro::Task<> sendToolResult(QString messageId, ToolResult result);
  /// Reports the person's decision on a proposed folder change.
  QCoro::Task<> setWorkspaceChangeStatus(QString messageId, QString changeId, QString status);
  /// `value` is the feedback key ("up" or "down"); empty clears the rating.
  QCoro::Task<> sendFeedback(QString messageId, QString value, std::optional<QString> comment = {});

 private:
  QCoro::Task<QList<Conversation>> listAt(QString path);
  QCoro::Task<Conversation> patch(QString id, Json body);

  ApiClient& api_;
};

}  // namespace tavro
