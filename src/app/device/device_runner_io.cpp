/*
 * Dispatches a device tool by name: shared tools first, then run_command, then the two screen
 * tools; any other name gets the not-implemented result. The screen methods turn
 * DeviceScreenUnavailable into that same result, while other exceptions pass through to whoever
 * awaits the run.
 */
#include "device/device_runner_io.h"

#include "device/device_runner_shared.h"
#include "device/device_screen_channel.h"

namespace tavro {

QCoro::Task<DeviceToolResult> IoDeviceRunner::run(QString tool, Json input, DeviceOutputCallback onOutput,
                                                  std::optional<QString> workspacePath) {
  // Read before the first wait: the run must not depend on the runner outliving it.
  const DeviceCommandLimits limits = limits_;
  // Both arguments are copied rather than moved, because the branches below still need them when
  // the tool is not a shared one.
  if (auto shared = co_await runSharedDeviceTool(tool, input)) co_return *shared;
  if (tool == QLatin1String("run_command"))
    co_return co_await runDeviceCommand(std::move(input), std::move(workspacePath), std::move(onOutput), limits);
  if (tool == QLatin1String("see_screen")) co_return co_await seeScreen();
  if (tool == QLatin1String("control_screen")) co_return co_await controlScreen();
  co_return deviceNotImplemented(tool);
}

QCoro::Task<DeviceToolResult> IoDeviceRunner::seeScreen() {
  QByteArray shot;
  try {
    shot = co_await DeviceScreenChannel::capture();
  } catch (const DeviceScreenUnavailable&) {
    co_return deviceNotImplemented(QStringLiteral("see_screen"));
  }
  // Only the size is reported, not the image: 2048 bytes give "capture d’écran (2048 octets)".
  co_return DeviceToolResult::ofOutput(QStringLiteral("capture d’écran (") + QString::number(shot.size()) +
                                       QStringLiteral(" octets)"));
}

QCoro::Task<DeviceToolResult> IoDeviceRunner::controlScreen() {
  try {
    co_await DeviceScreenChannel::control();
  } catch (const DeviceScreenUnavailable&) {
    co_return deviceNotImplemented(QStringLiteral("control_screen"));
  }
  co_return DeviceToolResult::ofOutput(QStringLiteral("geste exécuté"));
}

}  // namespace tavro
