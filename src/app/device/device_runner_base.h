#pragma once
// A runner carries out one device tool after the person consented.

#include <QString>
#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

#include "device/device_capabilities.h"
#include "models/json.h"

namespace tavro {

/// Receives the whole output gathered so far; the receiver replaces what it shows.
using DeviceOutputCallback = std::function<void(const QString& output)>;

class DeviceRunner {
 public:
  virtual ~DeviceRunner() = default;
  /// Runs `tool` with the service's input. Expected failures come back as
  /// results with an error; anything else propagates.
  virtual QCoro::Task<DeviceToolResult> run(QString tool, Json input, DeviceOutputCallback onOutput,
                                            std::optional<QString> workspacePath) = 0;
};

}  // namespace tavro
