#pragma once
// The chat state of one signed-in session, as the sign-in gate and the
// screens see it: made by the gate for each session generation (`init` at
// creation), told of the session's guest flag on every session change
// (`syncAccount`), and disposed when the generation changes or the session
// ends. The conversation engine's chat state implements it; until then
// `ChatControllerStandIn` (standins/) does.

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "state/message_list_model.h"

namespace tavro {

class DeviceController;

class ChatController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the sign-in gate for each session")
  /// Whether the account is a guest, kept in step with the session.
  Q_PROPERTY(bool guest READ guest NOTIFY guestChanged)
  /// The session's device controller; may be null.
  Q_PROPERTY(tavro::DeviceController* device READ device CONSTANT)
  /// The messages of the open conversation.
  Q_PROPERTY(tavro::MessageListModel* messages READ messages CONSTANT)

 public:
  explicit ChatController(QObject* parent = nullptr) : QObject(parent), messages_(new MessageListModel(this)) {}

  virtual bool guest() const = 0;
  virtual DeviceController* device() const = 0;
  MessageListModel* messages() const { return messages_; }

  /// Starts loading conversations, usage and features; the caller does not wait.
  virtual void init() = 0;
  /// The session's guest flag, after every change of the session.
  virtual void syncAccount(bool guest) = 0;
  /// Ends the device session and lets go of what it made.
  virtual void dispose() = 0;

 signals:
  void guestChanged();
  /// Once after any change of the chat state, and on every change of its
  /// device controller, for C++ listeners that follow the whole state.
  void changed();

 private:
  MessageListModel* messages_;  // a child
};

}  // namespace tavro
