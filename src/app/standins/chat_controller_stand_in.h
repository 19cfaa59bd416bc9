#pragma once
// STAND-IN for the chat state of one signed-in session until the
// conversation engine lands: the life cycle and the properties the views
// read, with no behaviour behind them.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>

#include "state/chat_controller.h"
#include "state/device_controller.h"

namespace tavro {

class Preferences;

class ChatControllerStandIn : public ChatController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the per-session scope")

 public:
  /// Without a device controller it makes one over `preferences` (when
  /// given) and owns it.
  ChatControllerStandIn(DeviceController* device, bool guest, Preferences* preferences, QObject* parent = nullptr);
  ~ChatControllerStandIn() override;

  bool guest() const override { return guest_; }
  DeviceController* device() const override { return device_; }
  void init() override;
  void syncAccount(bool guest) override;
  void dispose() override;

  /// Times init() ran.
  int initCount() const { return initCount_; }
  bool disposed() const { return disposed_; }

 private:
  QPointer<DeviceController> device_;
  bool ownsDevice_ = false;
  bool guest_ = false;
  bool disposed_ = false;
  int initCount_ = 0;
};

}  // namespace tavro
