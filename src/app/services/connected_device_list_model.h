#pragma once
// The devices signed in to the account, one row per device: each is one
// session of the account (signing a device out ends its session). Filled from
// `AccountApi::devices` in the order it gives; a reload goes row by row.

#include <QtQml/qqmlregistration.h>

#include "models/connected_devices.h"
#include "util/record_list_model.h"

namespace tavro {

class ConnectedDeviceListModel : public RecordListModel<ConnectedDevice> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the account's devices")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "deviceId": the device's id (the row's key)
    NameRole,                   ///< "name": as the service gave it, possibly empty
    KindRole,                   ///< "kind": "app" or "web"
    IsWebRole,                  ///< "isWeb": a browser
    CurrentRole,                ///< "current": the device making the requests
    LastUsedAtRole,             ///< "lastUsedAt": invalid when unknown
    CreatedAtRole,              ///< "createdAt": invalid when unknown
  };
  Q_ENUM(Role)

  explicit ConnectedDeviceListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

  /// The devices of a (re)load, row by row.
  void setDevices(QList<ConnectedDevice> devices) { assign(std::move(devices)); }

 protected:
  QString keyOf(const ConnectedDevice& device) const override { return device.id(); }
  QVariant roleData(const ConnectedDevice& device, int role) const override;
};

}  // namespace tavro
