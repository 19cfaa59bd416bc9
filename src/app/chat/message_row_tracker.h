#pragma once
// Follows one message of the open conversation by its key through the
// message list's row signals, for a view that is not inside the message's
// row (the creation panel, the diff pane) or that also reads the rows
// before it (a creation is folded from the replies before it). It says
// `changed` when the followed message or a row before it changes, or when
// the message comes or goes; a change after it says nothing.

#include <QObject>
#include <QPointer>
#include <optional>

#include "chat/message_list_model.h"

namespace tavro {

class MessageRowTracker : public QObject {
  Q_OBJECT

 public:
  explicit MessageRowTracker(QObject* parent = nullptr) : QObject(parent) {}

  /// Follows the row with `key` in `model` (either may be empty).
  void follow(MessageListModel* model, const QString& key);

  MessageListModel* model() const { return model_; }
  const QString& key() const { return key_; }
  /// The followed row's object; null while the key has no row.
  MessageRow* row() const { return row_; }
  std::optional<ChatMessage> message() const;
  /// The messages from the first row to the followed one; empty while the key has no row.
  QList<ChatMessage> upToRow() const;

 signals:
  void changed();

 private:
  void relocate();
  void rowsChangedFrom(int first);

  QPointer<MessageListModel> model_;
  QString key_;
  QPointer<MessageRow> row_;
  qsizetype index_ = -1;
};

}  // namespace tavro
