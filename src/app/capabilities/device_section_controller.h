#pragma once
// The device page: which device capabilities the assistant may use on this
// computer, one row each, switched through the device controller.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "capabilities/device_capability_list_model.h"
#include "device/device_capabilities.h"
#include "device/device_controller.h"

namespace tavro {


class DeviceSectionController : public QObject {
  Q_OBJECT
  QML_ELEMENT

  /// The chat state's device controller.
  Q_PROPERTY(tavro::DeviceController* device READ device WRITE setDevice NOTIFY deviceChanged)
  Q_MOC_INCLUDE("device/device_controller.h")
  Q_PROPERTY(tavro::DeviceCapabilityListModel* capabilities READ capabilities CONSTANT)

 public:
  explicit DeviceSectionController(QObject* parent = nullptr);

  DeviceController* device() const { return device_; }
  void setDevice(DeviceController* device);
  DeviceCapabilityListModel* capabilities() const { return rows_; }

  /// Only a usable capability changes.
  Q_INVOKABLE void setEnabled(const QString& key, bool on);

 signals:
  void deviceChanged();

 private:
  void rebuild();

  QPointer<DeviceController> device_;
  QMetaObject::Connection link_;
  DeviceCapabilityListModel* rows_;
};

}  // namespace tavro
