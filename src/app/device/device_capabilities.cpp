/*
 * Ties tool names to device capabilities, tells from a name alone how a tool may be used, and
 * holds the relay's fixed French texts. capabilityOf and isRememberable search the lists of
 * deviceCapabilityTools, while implementedOn and isProposalOnly compare names of their own, so
 * adding or renaming a tool can mean changing both.
 */
#include "device/device_capabilities.h"

namespace tavro {

QStringList deviceCapabilityTools(DeviceCapability capability) {
  switch (capability) {
    case DeviceCapability::filesPlus:
      return {QStringLiteral("write_file"), QStringLiteral("delete_path"), QStringLiteral("run_command")};
    case DeviceCapability::deviceInfo:
      return {QStringLiteral("read_calendar"), QStringLiteral("read_contacts"), QStringLiteral("read_location"),
              QStringLiteral("list_photos")};
    case DeviceCapability::deviceActions:
      return {QStringLiteral("create_calendar_event"), QStringLiteral("create_reminder"),
              QStringLiteral("send_prepared_message")};
    case DeviceCapability::screen:
      return {QStringLiteral("see_screen"), QStringLiteral("control_screen")};
  }
  return {};
}

// Searches only the capabilities listed in kDeviceCapabilities; one left out of that array would
// never be found, even if it had tools.
std::optional<DeviceCapability> DeviceToolName::capabilityOf(const QString& tool) {
  for (DeviceCapability capability : kDeviceCapabilities) {
    if (deviceCapabilityTools(capability).contains(tool)) return capability;
  }
  return std::nullopt;
}

bool DeviceToolName::implementedOn(const QString& tool, PlatformKind platform) {
  // Proposal-only tools count as implemented everywhere but on mobile, run_command on desktop
  // alone, and send_prepared_message on every kind. Any other name, known or not, gives false.
  if (isProposalOnly(tool)) return platform != PlatformKind::mobile;
  if (tool == QLatin1String("run_command")) return platform == PlatformKind::desktop;
  return tool == QLatin1String("send_prepared_message");
}

bool DeviceToolName::isRememberable(const QString& tool) {
  return deviceCapabilityTools(DeviceCapability::deviceInfo).contains(tool);
}

// Both names are also filesPlus tools, so isDeviceTool is true for them and does not tell them
// from tools the relay runs.
bool DeviceToolName::isProposalOnly(const QString& tool) {
  return tool == QLatin1String("write_file") || tool == QLatin1String("delete_path");
}

namespace device_text {

QString proposalOnly() {
  return QStringLiteral("cet outil passe par les propositions « Appliquer », pas par le relais");
}

QString capabilityUnavailable() {
  return QStringLiteral("capacité d’appareil non disponible (non activée ou non permise)");
}

QString notOnThisDevice(const QString& tool) {
  return QStringLiteral("outil « ") + tool + QStringLiteral(" » pas encore disponible sur cet appareil");
}

QString deniedOutput() { return QStringLiteral("Refusé"); }

QString deniedError() { return QStringLiteral("Action refusée par la personne."); }

QString expiredError() { return QStringLiteral("Action expirée : la personne n’a pas répondu à temps."); }

QString errorPrefix() { return QStringLiteral("erreur : "); }

}  // namespace device_text

}  // namespace tavro
