#pragma once
// A part of a reply that shows one folded line and opens into its detail
// (folder activity, code runs): it follows the message record and words
// itself again when the language changes.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QVariant>

#include "models/chat_message.h"

namespace tavro {

class FoldedReplyPartController : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  /// The message record (a ChatMessage).
  Q_PROPERTY(QVariant message READ messageValue WRITE setMessage NOTIFY messageChanged)
  /// The part's detail shows.
  Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)

 public:
  explicit FoldedReplyPartController(QObject* parent = nullptr);

  QVariant messageValue() const { return QVariant::fromValue(message_); }
  void setMessage(const QVariant& value);
  void setRecord(const ChatMessage& message);
  bool expanded() const { return expanded_; }
  void setExpanded(bool on);

  Q_INVOKABLE void toggle() { setExpanded(!expanded_); }

 signals:
  void messageChanged();
  void expandedChanged();

 protected:
  /// Derives the part's header and rows from `message_`.
  virtual void refresh() = 0;

  ChatMessage message_;

 private:
  bool expanded_ = false;
};

}  // namespace tavro
