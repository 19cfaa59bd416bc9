/*
 * Exposes a DiffRow to QML by role, with the names in roleNames() and the values in roleData().
 * The row's index has no role here: it serves as the model's key.
 */
#include "workspace_views/diff_row_list_model.h"

namespace tavro {

QHash<int, QByteArray> DiffRowListModel::roleNames() const {
  return {{OpRole, "op"}, {OldNumberRole, "oldNumber"}, {NewNumberRole, "newNumber"}, {SignRole, "sign"},
          {TextRole, "lineText"}};
}

QVariant DiffRowListModel::roleData(const DiffRow& row, int role) const {
  switch (role) {
    case OpRole: return row.op;
    case OldNumberRole: return row.oldNumber;
    case NewNumberRole: return row.newNumber;
    case SignRole: return row.sign;
    case TextRole: return row.text;
  }
  return {};
}

}  // namespace tavro

#include "moc_diff_row_list_model.cpp"
