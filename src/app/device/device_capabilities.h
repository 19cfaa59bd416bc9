#pragma once
// Device capabilities, the tools that belong to each, and the small records of
// a device tool call: its plan, the person's consent and the tool's result.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "device/platform_kind.h"
#include "models/enum_keys.h"

namespace tavro {

/// In this order; the order of the device header.
enum class DeviceCapability { filesPlus, deviceInfo, deviceActions, screen };

inline constexpr std::array<DeviceCapability, 4> kDeviceCapabilities{
    DeviceCapability::filesPlus, DeviceCapability::deviceInfo, DeviceCapability::deviceActions,
    DeviceCapability::screen};

/// Wire keys, as the service and the preferences use them.
template <>
struct EnumKeys<DeviceCapability> {
  static constexpr std::array<std::pair<DeviceCapability, std::string_view>, 4> table{
      {{DeviceCapability::filesPlus, "files_plus"},
       {DeviceCapability::deviceInfo, "device_info"},
       {DeviceCapability::deviceActions, "device_actions"},
       {DeviceCapability::screen, "screen"}}};
};

inline QString deviceCapabilityKey(DeviceCapability capability) { return keyOf(capability); }
/// The tools of a capability, in the table's order.
QStringList deviceCapabilityTools(DeviceCapability capability);

/// Operations over tool names.
struct DeviceToolName {
  /// The first capability whose tools hold the name; nothing for any other name.
  static std::optional<DeviceCapability> capabilityOf(const QString& tool);
  /// Whether the name belongs to a capability (else it is a folder tool).
  static bool isDeviceTool(const QString& tool) { return capabilityOf(tool).has_value(); }
  /// Whether a platform of this kind can run the tool.
  static bool implementedOn(const QString& tool, PlatformKind platform);
  /// The four device-information tools, the only ones whose consent may be remembered.
  static bool isRememberable(const QString& tool);
  /// Tools that never run through the device relay (folder changes come as proposals).
  static bool isProposalOnly(const QString& tool);
};

/// What the controller says of one tool call before it asks for consent.
struct DeviceToolPlan {
  bool announced = false;
  bool implemented = false;
  bool rememberable = false;
  bool operator==(const DeviceToolPlan&) const = default;
};

enum class DeviceConsentResult { allowed, denied, expired };

struct DeviceConsent {
  DeviceConsentResult result = DeviceConsentResult::expired;
  /// The person ticked the remember box.
  bool remember = false;
  bool operator==(const DeviceConsent&) const = default;
};

/// The outcome of one device tool. A result with an error is a failure even
/// when it also has output.
struct DeviceToolResult {
  std::optional<QString> output;
  std::optional<QString> error;
  /// Only for run_command.
  std::optional<int> exitCode;
  bool operator==(const DeviceToolResult&) const = default;

  static DeviceToolResult ofOutput(const QString& output, std::optional<int> exitCode = std::nullopt) {
    return {output, std::nullopt, exitCode};
  }
  static DeviceToolResult ofError(const QString& error) { return {std::nullopt, error, std::nullopt}; }
};

// Texts of the device relay that go to the service as they stand.
namespace device_text {
/// write_file and delete_path through the relay.
QString proposalOnly();
/// A guest session, or a capability that is not announced.
QString capabilityUnavailable();
/// Announced, but this platform cannot run the tool.
QString notOnThisDevice(const QString& tool);
/// The activity's output when the person refused.
QString deniedOutput();
/// The error posted when the person refused.
QString deniedError();
/// The error posted when the person did not answer in time.
QString expiredError();
/// Prefix of a runner failure that was not expected.
QString errorPrefix();
}  // namespace device_text

}  // namespace tavro
