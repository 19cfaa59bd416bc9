#pragma once
// One row of the open conversation's messages as an object its views hold:
// the row's current message, replaced in place by every change of that row
// only. The message list owns it and drops it with its row; a conversation
// opened anew gets new rows, so no view keeps an old conversation's message.

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "models/chat_message.h"

namespace tavro {

class MessageRow : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The row's message (QML passes it on; C++ views read it typed).
  Q_PROPERTY(tavro::ChatMessage message READ message WRITE setMessage NOTIFY messageChanged)
  /// The row's key: the message's local key, else its id.
  Q_PROPERTY(QString key READ key NOTIFY keyChanged)

 public:
  explicit MessageRow(QObject* parent = nullptr) : QObject(parent) {}
  MessageRow(ChatMessage message, QObject* parent) : QObject(parent), message_(std::move(message)) {}

  const ChatMessage& message() const { return message_; }
  void setMessage(const ChatMessage& message);
  QString key() const { return keyOf(message_); }

  static QString keyOf(const ChatMessage& message) {
    return message.localKey().isEmpty() ? message.id() : message.localKey();
  }

 signals:
  void messageChanged();
  void keyChanged();

 private:
  ChatMessage message_;
};

}  // namespace tavro

Q_DECLARE_METATYPE(tavro::ChatMessage)
