/*
 * Both operations fail with DeviceScreenUnavailable, which the caller meets when it awaits the
 * task.
 */
#include "device/device_screen_channel.h"

namespace tavro {

QCoro::Task<QByteArray> DeviceScreenChannel::capture() {
  throw DeviceScreenUnavailable();
  // Never reached, yet it makes the function a coroutine, so the exception is kept in the task
  // instead of leaving the call itself.
  co_return QByteArray();
}

QCoro::Task<> DeviceScreenChannel::control() {
  throw DeviceScreenUnavailable();
  co_return;
}

}  // namespace tavro
