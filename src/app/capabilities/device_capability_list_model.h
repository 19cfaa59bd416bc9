#pragma once
// The device page's rows: one device capability each, keyed by its wire key.

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include "util/record_list_model.h"

namespace tavro {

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

}  // namespace tavro
