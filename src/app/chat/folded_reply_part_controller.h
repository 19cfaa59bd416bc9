#pragma once
// A part of a reply that shows one folded line and opens into its detail
// (folder activity, code runs): it follows the message record and words
// itself again when the language changes.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QVariant>

#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "models/chat_message.h"

namespace tavro {

class FoldedReplyPartController : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  /// The message's row: the view follows its changes.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY rowChanged)
  /// The part's detail shows.
  Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)

 public:
  explicit FoldedReplyPartController(QObject* parent = nullptr);

  MessageRow* row() const { return follower_.row(); }
  void setRow(MessageRow* row);
  void setRecord(const ChatMessage& message);
  bool expanded() const { return expanded_; }
  void setExpanded(bool on);

  Q_INVOKABLE void toggle() { setExpanded(!expanded_); }

 signals:
  void rowChanged();
  void messageChanged();
  void expandedChanged();

 protected:
  /// Derives the part's header and rows from `message_`.
  virtual void refresh() = 0;

  MessageRowFollower follower_{this, [this](const ChatMessage& message) { setRecord(message); }};
  ChatMessage message_;

 private:
  bool expanded_ = false;
};

}  // namespace tavro
