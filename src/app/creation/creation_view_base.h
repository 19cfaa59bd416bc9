#pragma once
// The reply and creation a creation view reads: from the reply's row (or,
// outside a row, from the open conversation's row with the reply's local key)
// and the rows before it. The card and the build rows derive from it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "chat/chat_controller.h"
#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "chat/message_row_tracker.h"
#include "models/chat_message.h"
#include "models/creation.h"

namespace tavro {

/// The reply and creation that a key names in a chat state.
class CreationViewBase : public QObject {
  Q_OBJECT
  /// The chat state the reply lives in.
  Q_PROPERTY(tavro::ChatController* chat READ chat WRITE setChat NOTIFY chatChanged)
  /// The reply's local key (followed in the chat state's messages when no row is given).
  Q_PROPERTY(QString messageKey READ messageKey WRITE setMessageKey NOTIFY chatChanged)
  /// The reply's row, when the view stands in it.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY chatChanged)
  /// The reply made a creation.
  Q_PROPERTY(bool hasCreation READ hasCreation NOTIFY changed)
  /// The creation is being written (the reply streams).
  Q_PROPERTY(bool writing READ writing NOTIFY changed)

 public:
  explicit CreationViewBase(QObject* parent = nullptr);

  ChatController* chat() const { return chat_; }
  void setChat(ChatController* chat);
  const QString& messageKey() const { return key_; }
  void setMessageKey(const QString& key);
  MessageRow* row() const { return follower_.row(); }
  void setRow(MessageRow* row);
  /// The message and its creation, as the host would hand them (tests).
  void setRecords(std::optional<ChatMessage> message, std::optional<Creation> creation);

  bool hasCreation() const { return creation_.has_value(); }
  bool writing() const { return creation_ && creation_->live(); }
  const std::optional<Creation>& creation() const { return creation_; }
  const std::optional<ChatMessage>& message() const { return message_; }

 signals:
  void chatChanged();
  void changed();

 protected:
  virtual void recordsChanged() {}
  /// The interface language changed: texts worded from the catalog read anew.
  virtual void languageSwitched() { emit changed(); }
  QPointer<ChatController> chat_;

 private:
  void follow();
  void refresh();

  QString key_;
  // A row outside a message list (a view shown alone) is followed by itself;
  // one inside a list, through the list (the tracker).
  MessageRowFollower follower_{this, [this](const ChatMessage&) {
                                 if (!tracker_.model()) refresh();
                               }};
  MessageRowTracker tracker_;
  std::optional<ChatMessage> message_;
  std::optional<Creation> creation_;
};

}  // namespace tavro
