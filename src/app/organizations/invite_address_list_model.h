#pragma once
// The addresses entered in the invite form, one chip each, keyed by the
// lower-cased address.

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "util/record_list_model.h"

namespace tavro {

struct InviteAddressChip {
  QString address;
  bool valid = true;
  bool operator==(const InviteAddressChip&) const = default;
};

class InviteAddressListModel : public RecordListModel<InviteAddressChip> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the invite form")

 public:
  enum Role {
    AddressRole = Qt::UserRole + 1,  ///< "address": the lower-cased address (the row's key)
    ValidRole,                       ///< "valid": it has the form of an address
  };
  Q_ENUM(Role)
  explicit InviteAddressListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override { return {{AddressRole, "address"}, {ValidRole, "valid"}}; }

 protected:
  QString keyOf(const InviteAddressChip& chip) const override { return chip.address; }
  QVariant roleData(const InviteAddressChip& chip, int role) const override {
    if (role == AddressRole) return chip.address;
    if (role == ValidRole) return chip.valid;
    return {};
  }
};

}  // namespace tavro
