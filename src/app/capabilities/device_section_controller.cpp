/*
 * Turns the device controller's state into rows for the page and passes switch changes back to it.
 * All rows are rebuilt on a new device, on its changed signal and on a language change, because
 * titles, details and notes are stored as translated text. setEnabled writes to the device
 * controller and leaves the rows alone, so they follow only once changed is emitted.
 */
#include "capabilities/device_section_controller.h"

#include "device/device_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"

namespace tavro {

namespace {

// Settles only whether a row exists; a listed capability can still be unusable. Mobile keeps
// deviceInfo and deviceActions, while on desktop all four cases pass.
bool listedOn(DeviceCapability capability, PlatformKind platform) {
  switch (capability) {
    case DeviceCapability::filesPlus: return platform != PlatformKind::mobile;
    case DeviceCapability::screen: return platform == PlatformKind::desktop;
    case DeviceCapability::deviceInfo:
    case DeviceCapability::deviceActions: return true;
  }
  return false;
}

DeviceCapabilityRowView deviceRowFor(DeviceCapability capability, const DeviceController& device) {
  const AppLocalizations& l10n = AppLocalizations::of();
  DeviceCapabilityRowView row;
  row.key = deviceCapabilityKey(capability);
  switch (capability) {
    case DeviceCapability::filesPlus:
      row.glyph = QStringLiteral("terminal");
      row.title = l10n.deviceCapFilesPlus();
      row.detail = l10n.deviceCapFilesPlusDetail();
      break;
    case DeviceCapability::deviceInfo:
      row.glyph = QStringLiteral("phone");
      row.title = l10n.deviceCapInfo();
      row.detail = l10n.deviceCapInfoDetail();
      break;
    case DeviceCapability::deviceActions:
      row.glyph = QStringLiteral("clock");
      row.title = l10n.deviceCapActions();
      row.detail = l10n.deviceCapActionsDetail();
      break;
    case DeviceCapability::screen:
      row.glyph = QStringLiteral("monitor");
      row.title = l10n.deviceCapScreen();
      row.detail = l10n.deviceCapScreenDetail();
      break;
  }
  const bool implemented = device.implementedHere(capability);
  // Each flag needs the one before it: an implemented capability that the server refuses is
  // neither usable nor on, even if isEnabled would still answer true.
  row.usable = implemented && device.serverAllows(capability);
  row.on = row.usable && device.isEnabled(capability);
  // The missing implementation is named first, so a capability that is also refused by the server
  // gets the "soon" note.
  if (!implemented)
    row.note = l10n.deviceCapSoon();
  else if (!row.usable)
    row.note = l10n.deviceCapNotAllowed();
  return row;
}

}  // namespace

DeviceSectionController::DeviceSectionController(QObject* parent)
    : QObject(parent), rows_(new DeviceCapabilityListModel(this)) {
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, this, &DeviceSectionController::rebuild);
}

void DeviceSectionController::setDevice(DeviceController* device) {
  if (device_ == device) return;
  disconnect(link_);
  device_ = device;
  if (device) link_ = connect(device, &DeviceController::changed, this, &DeviceSectionController::rebuild);
  emit deviceChanged();
  rebuild();
}

void DeviceSectionController::setEnabled(const QString& key, bool on) {
  DeviceController* found = device();
  if (!found) return;
  // Repeats the two tests that make a row usable, so an unknown key or an unusable row's key
  // changes nothing.
  for (DeviceCapability capability : kDeviceCapabilities)
    if (deviceCapabilityKey(capability) == key && found->implementedHere(capability) &&
        found->serverAllows(capability))
      found->setEnabled(capability, on);
}

void DeviceSectionController::rebuild() {
  QList<DeviceCapabilityRowView> rows;
  if (const DeviceController* found = device())
    for (DeviceCapability capability : kDeviceCapabilities)
      if (listedOn(capability, found->platform())) rows.append(deviceRowFor(capability, *found));
  // Runs without a device too: the empty list then clears the rows of the former one.
  rows_->assign(std::move(rows));
}

}  // namespace tavro

#include "moc_device_section_controller.cpp"
