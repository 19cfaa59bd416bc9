/*
 * Publishes linked store accounts to QML as named roles, with values read straight from the
 * account record.
 */
#include "store_builds/store_account_list_model.h"

namespace tavro {

QHash<int, QByteArray> StoreAccountListModel::roleNames() const {
  return {{IdRole, "accountId"}, {KindRole, "kind"},           {LabelRole, "label"},
          {StatusRole, "status"},  {LastErrorRole, "lastError"}, {CheckedAtRole, "checkedAt"}};
}

// A new role needs a case here and a name in roleNames(); without the name a delegate cannot reach
// it.
QVariant StoreAccountListModel::roleData(const storebuild::StoreAccount& account, int role) const {
  switch (role) {
    case IdRole: return account.id();
    case KindRole: return tavro::keyOf(account.kind());
    case LabelRole: return account.label();
    case StatusRole: return tavro::keyOf(account.status());
    case LastErrorRole: return account.lastError().value_or(QString());
    case CheckedAtRole: return account.checkedAt().value_or(QDateTime());
  }
  return {};
}

}  // namespace tavro

#include "moc_store_account_list_model.cpp"
