#pragma once
// Where a native screen capture and control service would be connected. This
// system has none: both operations fail at once with DeviceScreenUnavailable.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <exception>

namespace tavro {

class DeviceScreenUnavailable : public std::exception {
 public:
  const char* what() const noexcept override { return "DeviceScreenUnavailable"; }
};

struct DeviceScreenChannel {
  /// The screenshot's bytes.
  static QCoro::Task<QByteArray> capture();
  static QCoro::Task<> control();
};

}  // namespace tavro
