#pragma once
// STAND-IN for the chat state of one signed-in session until the
// conversation engine lands: the same construction, life cycle and the
// properties the views read, with no behaviour behind them. The per-session
// scope of the root makes one per session generation and disposes it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include "state/device_controller.h"

namespace tavro {

class Preferences;

class ChatControllerStub : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the per-session scope")
  /// Whether the account is a guest.
  Q_PROPERTY(bool guest READ guest NOTIFY changed)
  /// The device controller it was given (or made); may be null.
  Q_PROPERTY(tavro::DeviceController* device READ device CONSTANT)
  /// Messages of the open conversation; always empty here.
  Q_PROPERTY(QVariantList messages READ messages NOTIFY changed)
  /// Times init() ran.
  Q_PROPERTY(int initCount READ initCount NOTIFY changed)

 public:
  /// `api` is the API client (unused by the stand-in). Without a device
  /// controller it makes one over `preferences` (when given) and owns it.
  ChatControllerStub(QObject* api, DeviceController* device, bool guest, Preferences* preferences,
                     QObject* parent = nullptr);
  ~ChatControllerStub() override;

  bool guest() const { return guest_; }
  DeviceController* device() const { return device_; }
  QVariantList messages() const { return {}; }
  int initCount() const { return initCount_; }
  bool disposed() const { return disposed_; }

  /// Starts loading conversations, usage and features; the caller does not wait.
  Q_INVOKABLE void init();
  /// The session's guest flag after every notification of the session.
  Q_INVOKABLE void syncAccount(bool guest);
  /// Ends the device session and lets go of what it made.
  Q_INVOKABLE void dispose();

 signals:
  void changed();

 private:
  QPointer<QObject> api_;
  QPointer<DeviceController> device_;
  bool ownsDevice_ = false;
  bool guest_ = false;
  bool disposed_ = false;
  int initCount_ = 0;
};

}  // namespace tavro
