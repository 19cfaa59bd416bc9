#pragma once
// The factory of the platform's device runner, a replaceable process-wide
// slot; the desktop build makes an IoDeviceRunner.

#include <functional>
#include <memory>

#include "device/device_runner_base.h"

namespace tavro {

using DeviceRunnerFactory = std::function<std::unique_ptr<DeviceRunner>()>;

extern DeviceRunnerFactory createDeviceRunner;

}  // namespace tavro
