#pragma once
// The messages of the open conversation, one row per message, keyed by the
// message's local key (its id when it has none). The conversation engine
// fills it: `append` for a new message, `replace` for every streamed change
// (one dataChanged for that row, naming only the roles that changed),
// `remove`, `resetFor` when another conversation opens, and `follow` when
// the draft becomes a conversation of the service. Each row has a
// `MessageRow` object (the "row" role) that views hold: it follows its row's
// changes only and goes with its row (a reset makes every row anew).

#include <QtQml/qqmlregistration.h>

#include "chat/message_row.h"
#include "models/chat_message.h"
#include "util/record_list_model.h"

namespace tavro {

class MessageListModel : public RecordListModel<ChatMessage> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the chat state")
  /// The key of the conversation shown; empty for none or a new one.
  Q_PROPERTY(QString conversationKey READ conversationKey NOTIFY conversationKeyChanged)

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  ///< "key": the row's key (local key, else id)
    MessageIdRole,               ///< "messageId": the service's id, or a local placeholder
    IsUserRole,                  ///< "isUser": written by the person
    ContentRole,                 ///< "content": the text, Markdown for replies
    StatusRole,                  ///< "status": "pending", "streaming", "complete", "error" or "cancelled"
    LiveRole,                    ///< "live": pending or streaming
    TierRole,                    ///< "tier": the answer tier's key, empty when none
    CreatedAtRole,               ///< "createdAt": invalid when unknown
    FeedbackRole,                ///< "feedback": "up", "down" or empty
    ThinkingRole,                ///< "thinking": the reasoning text, trimmed
    ResearchRole,                ///< "research": a research reply
    MessageRole,                 ///< "message": the whole record (changes with any field)
    RowRole,                     ///< "row": the row's MessageRow, the same object while the row lives
  };
  Q_ENUM(Role)

  explicit MessageListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QString conversationKey() const { return conversationKey_; }
  /// The object of the row at `row`; null outside the list.
  MessageRow* rowAt(qsizetype row) const { return row >= 0 && row < rows_.size() ? rows_.at(row) : nullptr; }
  /// The object of the row with this key; null when there is none.
  MessageRow* rowObject(const QString& key) const { return rowAt(indexOf(key)); }

  /// The row key of a message: its local key, else its id.
  static QString rowKey(const ChatMessage& message);

  /// Starts over with another conversation's messages (one model reset).
  void resetFor(const QString& conversationKey, QList<ChatMessage> messages);
  /// The same conversation under a new key (a draft the service created):
  /// the rows are brought to `messages` one by one, never reset.
  void follow(const QString& conversationKey, QList<ChatMessage> messages);

 protected:
  QString keyOf(const ChatMessage& message) const override { return rowKey(message); }
  QVariant roleData(const ChatMessage& message, int role) const override;
  QList<int> changedRoles(const ChatMessage& before, const ChatMessage& after) const override;

 signals:
  void conversationKeyChanged();

 private:
  void rowsCameIn(int first, int last);
  void rowsWentAway(int first, int last);
  void rowsMovedBy(int start, int end, int destination);
  void rowsStartedOver();
  void rowsChanged(int first, int last, const QList<int>& roles);

  QString conversationKey_;
  /// One per row, in the rows' order.
  QList<MessageRow*> rows_;
};

}  // namespace tavro
