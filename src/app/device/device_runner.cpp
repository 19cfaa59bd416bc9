/*
 * Fills the factory slot with a function that makes a new IoDeviceRunner with default limits on
 * each call.
 */
#include "device/device_runner.h"

#include "device/device_runner_io.h"

namespace tavro {

DeviceRunnerFactory createDeviceRunner = [] { return std::unique_ptr<DeviceRunner>(new IoDeviceRunner()); };

}  // namespace tavro
