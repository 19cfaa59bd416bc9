#include "chat/message_list_model.h"

namespace tavro {

MessageListModel::MessageListModel(QObject* parent) : RecordListModel(parent) {}

QHash<int, QByteArray> MessageListModel::roleNames() const {
  return {{KeyRole, "key"},           {MessageIdRole, "messageId"}, {IsUserRole, "isUser"},
          {ContentRole, "content"},   {StatusRole, "status"},       {LiveRole, "live"},
          {TierRole, "tier"},         {CreatedAtRole, "createdAt"}, {FeedbackRole, "feedback"},
          {ThinkingRole, "thinking"}, {ResearchRole, "research"}, {MessageRole, "message"}};
}

QString MessageListModel::rowKey(const ChatMessage& message) {
  return message.localKey().isEmpty() ? message.id() : message.localKey();
}

void MessageListModel::resetFor(const QString& conversationKey, QList<ChatMessage> messages) {
  reset(std::move(messages));
  if (conversationKey == conversationKey_) return;
  conversationKey_ = conversationKey;
  emit conversationKeyChanged();
}

void MessageListModel::follow(const QString& conversationKey, QList<ChatMessage> messages) {
  assign(std::move(messages));
  if (conversationKey == conversationKey_) return;
  conversationKey_ = conversationKey;
  emit conversationKeyChanged();
}

QVariant MessageListModel::roleData(const ChatMessage& message, int role) const {
  switch (role) {
    case KeyRole: return rowKey(message);
    case MessageIdRole: return message.id();
    case IsUserRole: return message.isUser();
    case ContentRole: return message.content();
    case StatusRole: return message.status();
    case LiveRole: return message.isLive();
    case TierRole: return message.tier().value_or(QString());
    case CreatedAtRole: return message.createdAt().value_or(QDateTime());
    case FeedbackRole: return message.feedback().value_or(QString());
    case ThinkingRole: return message.thinkingText();
    case ResearchRole: return message.research();
    case MessageRole: return QVariant::fromValue(message);
  }
  return {};
}

// Field by field: a streamed event changes one or two fields of a message
// whose other fields are shared with the copy before it.
QList<int> MessageListModel::changedRoles(const ChatMessage& before, const ChatMessage& after) const {
  QList<int> roles;
  if (before == after) return roles;
  if (rowKey(before) != rowKey(after)) roles << KeyRole;
  if (before.id() != after.id()) roles << MessageIdRole;
  if (before.isUser() != after.isUser()) roles << IsUserRole;
  if (before.contentView() != after.contentView()) roles << ContentRole;
  if (before.status() != after.status()) roles << StatusRole;
  if (before.isLive() != after.isLive()) roles << LiveRole;
  if (before.tier() != after.tier()) roles << TierRole;
  if (before.createdAt() != after.createdAt()) roles << CreatedAtRole;
  if (before.feedback() != after.feedback()) roles << FeedbackRole;
  if (before.thinking() != after.thinking()) roles << ThinkingRole;
  if (before.research() != after.research()) roles << ResearchRole;
  roles << MessageRole;
  return roles;
}

}  // namespace tavro
