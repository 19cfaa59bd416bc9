#pragma once
// The linked store accounts as the store-build screens list them; the
// controller brings the list to its state row by row.

#include <QtQml/qqmlregistration.h>

#include "store_builds/store_build_records.h"
#include "util/record_list_model.h"

namespace tavro {

class StoreAccountListModel : public RecordListModel<storebuild::StoreAccount> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the store-build state")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "accountId": the account's id (the row's key)
    KindRole,                   ///< "kind": "apple" or "google"
    LabelRole,                  ///< "label"
    StatusRole,                 ///< "status": "ok", "invalid" or "unchecked"
    LastErrorRole,              ///< "lastError": empty when none
    CheckedAtRole,              ///< "checkedAt": invalid when never checked
  };
  Q_ENUM(Role)

  explicit StoreAccountListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const storebuild::StoreAccount& account) const override { return account.id(); }
  QVariant roleData(const storebuild::StoreAccount& account, int role) const override;
};

}  // namespace tavro
