#pragma once
// The device page: which device capabilities the assistant may use on this
// computer, one row each, switched through the device controller.

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "device/device_capabilities.h"
#include "util/record_list_model.h"

namespace tavro {

class DeviceController;

struct DeviceCapabilityRowView {
  QString key;
  QString glyph;
  QString title;
  QString detail;
  QString note;  ///< coming soon, or not in the plan; empty when usable
  bool usable = false;
  bool on = false;
  bool operator==(const DeviceCapabilityRowView&) const = default;
};

class DeviceCapabilityListModel : public RecordListModel<DeviceCapabilityRowView> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the device page")

 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  ///< "capability": the wire key (the row's key)
    GlyphRole,                   ///< "glyph"
    TitleRole,                   ///< "title"
    DetailRole,                  ///< "detail"
    NoteRole,                    ///< "note"
    UsableRole,                  ///< "usable": implemented here and allowed
    OnRole,                      ///< "switchedOn": usable and enabled
  };
  Q_ENUM(Role)

  explicit DeviceCapabilityListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override {
    return {{KeyRole, "capability"}, {GlyphRole, "glyph"},   {TitleRole, "title"}, {DetailRole, "detail"},
            {NoteRole, "note"},      {UsableRole, "usable"}, {OnRole, "switchedOn"}};
  }

 protected:
  QString keyOf(const DeviceCapabilityRowView& row) const override { return row.key; }
  QVariant roleData(const DeviceCapabilityRowView& row, int role) const override {
    switch (role) {
      case KeyRole: return row.key;
      case GlyphRole: return row.glyph;
      case TitleRole: return row.title;
      case DetailRole: return row.detail;
      case NoteRole: return row.note;
      case UsableRole: return row.usable;
      case OnRole: return row.on;
      default: return {};
    }
  }
};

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
