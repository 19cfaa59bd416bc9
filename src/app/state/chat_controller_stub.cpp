/*
 * Carries the guest flag, a device controller and a count of init calls for one session,
 * announcing changes through a single signal. The controller is either passed in or, when only
 * preferences are given, made here and owned. Disposal runs once, from the caller or the
 * destructor.
 */
#include "state/chat_controller_stub.h"

#include "state/device_controller.h"

namespace tavro {

ChatControllerStub::ChatControllerStub(QObject* api, DeviceController* device, bool guest, Preferences* preferences,
                                       QObject* parent)
    : QObject(parent), api_(api), device_(device), guest_(guest) {
  if (!device_ && preferences) {
    device_ = new DeviceController(*preferences, PlatformKind::desktop, this);
    ownsDevice_ = true;
  }
  if (device_ && !ownsDevice_) connect(device_, &DeviceController::changed, this, &ChatControllerStub::changed);
}

ChatControllerStub::~ChatControllerStub() { dispose(); }

void ChatControllerStub::init() {
  ++initCount_;
  emit changed();
}

void ChatControllerStub::syncAccount(bool guest) {
  if (guest == guest_ || disposed_) return;
  guest_ = guest;
  emit changed();
}

void ChatControllerStub::dispose() {
  if (disposed_) return;
  disposed_ = true;
  // The QPointer is null if a controller passed in was destroyed earlier; there is then no device
  // session left to end.
  if (!device_) return;
  disconnect(device_, nullptr, this, nullptr);
  device_->endSession();
  if (ownsDevice_) device_->deleteLater();
}

}  // namespace tavro
