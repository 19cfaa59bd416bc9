/*
 * Keeps a session's guest flag and device controller and relays their changes, with no chat work
 * behind them. Given no controller but some preferences, it makes and owns one. Ending the session
 * is a one-time step, reached by an explicit dispose or by the destructor; syncAccount does
 * nothing afterwards.
 */
#include "standins/chat_controller_stand_in.h"

namespace tavro {

ChatControllerStandIn::ChatControllerStandIn(DeviceController* device, bool guest, Preferences* preferences,
                                             QObject* parent)
    : ChatController(parent), device_(device), guest_(guest) {
  if (!device_ && preferences) {
    device_ = new DeviceController(*preferences, PlatformKind::desktop, this);
    ownsDevice_ = true;
  }
  if (device_ && !ownsDevice_) connect(device_, &DeviceController::changed, this, &ChatController::changed);
}

ChatControllerStandIn::~ChatControllerStandIn() { dispose(); }

void ChatControllerStandIn::init() {
  ++initCount_;
  emit changed();
}

void ChatControllerStandIn::syncAccount(bool guest) {
  if (guest == guest_ || disposed_) return;
  guest_ = guest;
  emit guestChanged();
  emit changed();
}

void ChatControllerStandIn::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (!device_) return;
  // Disconnecting comes first, so nothing the device emits while its session ends is passed on as
  // a change of this object.
  disconnect(device_, nullptr, this, nullptr);
  device_->endSession();
  if (ownsDevice_) device_->deleteLater();
}

}  // namespace tavro
