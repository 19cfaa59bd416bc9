/*
 * Maps the fields of a `CodeRunRow` to the role names QML delegates bind to; the values are worded
 * beforehand, by whoever fills the rows.
 */
#include "messages/code_run_list_model.h"

namespace tavro {

QHash<int, QByteArray> CodeRunListModel::roleNames() const {
  // Delegates find the values by these strings, so renaming one breaks its bindings.
  return {{IdRole, "runId"},      {HeadingRole, "heading"},         {CodeRole, "code"},    {RunningRole, "running"},
          {FailedRole, "failed"}, {OutputLabelRole, "outputLabel"}, {OutputRole, "output"}};
}

QVariant CodeRunListModel::roleData(const CodeRunRow& row, int role) const {
  switch (role) {
    case IdRole:
      return row.id;
    case HeadingRole:
      return row.heading;
    case CodeRole:
      return row.code;
    case RunningRole:
      return row.running;
    case FailedRole:
      return row.failed;
    case OutputLabelRole:
      return row.outputLabel;
    case OutputRole:
      return row.output;
  }
  // An unknown role gives an invalid QVariant.
  return {};
}

}  // namespace tavro

#include "moc_code_run_list_model.cpp"
