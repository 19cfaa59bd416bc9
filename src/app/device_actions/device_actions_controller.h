#pragma once
// The device tools of a reply (DeviceActionsView.qml): a consent card for
// each call that waits for the person, a status tile for every other one.
// Decisions go to the chat state's device controller, once per card.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include "chat/message_row.h"
#include "chat/message_row_follower.h"
#include "device_actions/device_action_list_model.h"
#include "models/chat_message.h"
#include "device/device_controller.h"

namespace tavro {

class DeviceActionsController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// The device controller that takes the decisions.
  Q_PROPERTY(tavro::DeviceController* device READ device WRITE setDevice NOTIFY deviceChanged)
  /// The message's row: the view follows its changes.
  Q_PROPERTY(tavro::MessageRow* row READ row WRITE setRow NOTIFY rowChanged)
  Q_PROPERTY(tavro::DeviceActionListModel* actions READ actions CONSTANT)

 public:
  explicit DeviceActionsController(QObject* parent = nullptr);

  DeviceController* device() const { return device_; }
  void setDevice(DeviceController* device);
  MessageRow* row() const { return follower_.row(); }
  void setRow(MessageRow* row);
  void setRecord(const ChatMessage& message);
  DeviceActionListModel* actions() const { return actions_; }

  /// The card's "Allow"; `remember` counts only for device-information tools.
  Q_INVOKABLE void allow(const QString& id, bool remember);
  /// The card's "Decline".
  Q_INVOKABLE void deny(const QString& id);

 signals:
  void deviceChanged();
  void rowChanged();
  void messageChanged();

 private:
  void refresh();
  /// Marks the card decided; false when it already was or is not waiting.
  bool decide(const QString& id);

  QPointer<DeviceController> device_;
  MessageRowFollower follower_{this, [this](const ChatMessage& message) { setRecord(message); }};
  ChatMessage message_;
  QSet<QString> decided_;
  DeviceActionListModel* actions_;
};

}  // namespace tavro
