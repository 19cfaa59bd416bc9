#pragma once
// The rows of a proposed change's diff in the diff pane (WorkspaceDiffPane.qml).
// DiffRow is the model's own row value, kept beside it.

#include <QtQml/qqmlregistration.h>

#include <QString>

#include "util/record_list_model.h"

namespace tavro {

/// One row of the diff as the pane draws it.
struct DiffRow {
  int index = 0;
  /// The DiffOp: 0 same, 1 added, 2 removed, 3 gap.
  int op = 0;
  QString oldNumber;
  QString newNumber;
  /// "+", "−" or a space.
  QString sign;
  /// The line, or for a gap "⋯ 12 unchanged lines".
  QString text;
  bool operator==(const DiffRow&) const = default;
};

class DiffRowListModel : public RecordListModel<DiffRow, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the diff controller")

 public:
  enum Role {
    OpRole = Qt::UserRole + 1,  ///< "op": 0 same, 1 added, 2 removed, 3 gap
    OldNumberRole,              ///< "oldNumber"
    NewNumberRole,              ///< "newNumber"
    SignRole,                   ///< "sign"
    TextRole,                   ///< "lineText"
  };
  Q_ENUM(Role)

  explicit DiffRowListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  int keyOf(const DiffRow& row) const override { return row.index; }
  QVariant roleData(const DiffRow& row, int role) const override;
};

}  // namespace tavro
