#pragma once
// Follows one message row for a view: the row, held weakly, hands its
// message to a callback at every change of that row. A member rather than a
// base, since some of the views are list models.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

#include "chat/message_row.h"
#include "models/chat_message.h"

namespace tavro {

class MessageRowFollower {
 public:
  using OnMessage = std::function<void(const ChatMessage&)>;

  /// `context` owns the follower: the callback runs in its thread.
  MessageRowFollower(QObject* context, OnMessage onMessage) : context_(context), onMessage_(std::move(onMessage)) {}
  ~MessageRowFollower() { QObject::disconnect(link_); }
  MessageRowFollower(const MessageRowFollower&) = delete;
  MessageRowFollower& operator=(const MessageRowFollower&) = delete;

  MessageRow* row() const { return row_; }
  /// Follows `row` from now on (null: none); false, changing nothing, when it
  /// is the row followed. The callback is not called here: the owner hands
  /// the first message on when its own signals are out.
  bool setRow(MessageRow* row) {
    if (row == row_) return false;
    QObject::disconnect(link_);
    row_ = row;
    if (row) link_ = QObject::connect(row, &MessageRow::messageChanged, context_, [this] { onMessage_(row_->message()); });
    return true;
  }
  /// The row's message, or an empty one without a row.
  ChatMessage message() const { return row_ ? row_->message() : ChatMessage(); }

 private:
  QObject* context_;
  OnMessage onMessage_;
  QPointer<MessageRow> row_;
  QMetaObject::Connection link_;
};

}  // namespace tavro
