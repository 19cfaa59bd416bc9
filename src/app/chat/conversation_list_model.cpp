/*
 * Turns one conversation into the values a QML delegate reads by name. The base model asks
 * roleData for one role of one record, and roleNames gives QML the name of that role, so a new
 * role needs an entry in both.
 */
#include "chat/conversation_list_model.h"

namespace tavro {

ConversationListModel::ConversationListModel(QObject* parent) : RecordListModel(parent) {}

QHash<int, QByteArray> ConversationListModel::roleNames() const {
  return {{IdRole, "conversationId"}, {TitleRole, "title"},         {UpdatedAtRole, "updatedAt"},
          {StarredRole, "starred"},   {SnippetRole, "snippet"},     {ProjectIdRole, "projectId"},
          {UnreadRole, "unread"},     {AutomationRole, "automationId"}, {ChannelRole, "channel"}};
}

QVariant ConversationListModel::roleData(const Conversation& conversation, int role) const {
  switch (role) {
    case IdRole: return conversation.id();
    case TitleRole: return conversation.title();
    // An absent optional becomes an empty value of the same type, so a delegate binds to a date or
    // a string, not to undefined.
    case UpdatedAtRole: return conversation.updatedAt().value_or(QDateTime());
    case StarredRole: return conversation.starred();
    case SnippetRole: return conversation.snippet().value_or(QString());
    case ProjectIdRole: return conversation.projectId().value_or(QString());
    case UnreadRole: return conversation.unread();
    case AutomationRole: return conversation.automationId().value_or(QString());
    case ChannelRole: return conversation.channel().value_or(QString());
  }
  return {};
}

}  // namespace tavro

#include "moc_conversation_list_model.cpp"
