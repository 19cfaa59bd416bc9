#pragma once
// The rows of a proposal card's file changes (WorkspaceChangesCard.qml).
// ChangeRow is the model's own row value, kept beside it.

#include <QtQml/qqmlregistration.h>

#include <QString>

#include "util/record_list_model.h"

namespace tavro {

/// One change as its row shows it.
struct ChangeRow {
  QString id;
  QString path;
  /// The file-type icon's glyph.
  QString glyph;
  /// The WorkspaceChangeAction: 0 create, 1 update, 2 delete.
  int action = 1;
  /// "New", "Modified", "Deleted".
  QString badge;
  /// "pending", "applied" or "rejected".
  QString status;
  /// Undo is offered (an applied change with a backup, actions offered).
  bool canUndo = false;
  /// "See the changes to {path}".
  QString viewLabel;
  bool operator==(const ChangeRow&) const = default;
};

class ChangeRowListModel : public RecordListModel<ChangeRow> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Filled by the changes controller")

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,  ///< "changeId"
    PathRole,                   ///< "path"
    GlyphRole,                  ///< "glyph"
    ActionRole,                 ///< "action"
    BadgeRole,                  ///< "badge"
    StatusRole,                 ///< "status"
    CanUndoRole,                ///< "canUndo"
    ViewLabelRole,              ///< "viewLabel"
  };
  Q_ENUM(Role)

  explicit ChangeRowListModel(QObject* parent = nullptr) : RecordListModel(parent) {}
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const ChangeRow& row) const override { return row.id; }
  QVariant roleData(const ChangeRow& row, int role) const override;
};

}  // namespace tavro
