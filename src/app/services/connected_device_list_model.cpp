/*
 * Maps each device record to the named values a QML delegate reads; `roleNames` gives the names,
 * `roleData` the values, and a role needs an entry in both.
 */
#include "services/connected_device_list_model.h"

namespace tavro {

namespace {
// A missing date becomes an invalid QDateTime instead of an empty QVariant, so QML gets a date
// value and not undefined.
QVariant dateOf(const std::optional<QDateTime>& date) { return date ? QVariant(*date) : QVariant(QDateTime()); }
}  // namespace

ConnectedDeviceListModel::ConnectedDeviceListModel(QObject* parent) : RecordListModel(parent) {}

QHash<int, QByteArray> ConnectedDeviceListModel::roleNames() const {
  return {{IdRole, "deviceId"},     {NameRole, "name"},       {KindRole, "kind"},
          {IsWebRole, "isWeb"},     {CurrentRole, "current"}, {LastUsedAtRole, "lastUsedAt"},
          {CreatedAtRole, "createdAt"}};
}

QVariant ConnectedDeviceListModel::roleData(const ConnectedDevice& device, int role) const {
  switch (role) {
    case IdRole: return device.id();
    case NameRole: return device.name();
    case KindRole: return device.kind();
    case IsWebRole: return device.isWeb();
    case CurrentRole: return device.current();
    case LastUsedAtRole: return dateOf(device.lastUsedAt());
    case CreatedAtRole: return dateOf(device.createdAt());
  }
  // A role outside the enum gives an invalid QVariant.
  return {};
}

}  // namespace tavro

#include "moc_connected_device_list_model.cpp"
