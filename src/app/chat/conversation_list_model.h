#pragma once
// Conversations as the sidebar lists them, one row per conversation, keyed by
// its id. The chat state keeps four of them in step with its lists (recent,
// starred, the project filter's and the search's); each change goes row by
// row.

#include <QtQml/qqmlregistration.h>

#include "models/conversation.h"
#include "util/record_list_model.h"

namespace tavro {

class ConversationListModel : public RecordListModel<Conversation> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Kept by the chat state")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "conversationId": the conversation's id (the row's key)
    TitleRole,                  ///< "title": as the service gave it
    UpdatedAtRole,              ///< "updatedAt": invalid when unknown
    StarredRole,                ///< "starred"
    SnippetRole,                ///< "snippet": the matching text of a search result, else empty
    ProjectIdRole,              ///< "projectId": empty outside a project
    UnreadRole,                 ///< "unread"
    AutomationRole,             ///< "automationId": the scheduled task that wrote it, else empty
    ChannelRole,                ///< "channel": the messaging channel's key, else empty
  };
  Q_ENUM(Role)

  explicit ConversationListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const Conversation& conversation) const override { return conversation.id(); }
  QVariant roleData(const Conversation& conversation, int role) const override;
};

}  // namespace tavro
