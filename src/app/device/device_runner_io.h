#pragma once
// The desktop's device runner: run_command, the shared tools, and the screen
// tools through the screen channel.

#include "device/device_command.h"
#include "device/device_runner_base.h"

namespace tavro {

class IoDeviceRunner final : public DeviceRunner {
 public:
  explicit IoDeviceRunner(DeviceCommandLimits limits = {}) : limits_(limits) {}
  QCoro::Task<DeviceToolResult> run(QString tool, Json input, DeviceOutputCallback onOutput,
                                    std::optional<QString> workspacePath) override;

 private:
  static QCoro::Task<DeviceToolResult> seeScreen();
  static QCoro::Task<DeviceToolResult> controlScreen();

  DeviceCommandLimits limits_;
};

}  // namespace tavro
