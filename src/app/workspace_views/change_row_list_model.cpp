/*
 * Maps ChangeRow fields to the names QML delegates bind to: roleNames() publishes the names and
 * roleData() returns the matching field, so a new role needs an entry in both.
 */
#include "workspace_views/change_row_list_model.h"

namespace tavro {

QHash<int, QByteArray> ChangeRowListModel::roleNames() const {
  return {{IdRole, "changeId"}, {PathRole, "path"},     {GlyphRole, "glyph"},     {ActionRole, "action"},
          {BadgeRole, "badge"}, {StatusRole, "status"}, {CanUndoRole, "canUndo"}, {ViewLabelRole, "viewLabel"}};
}

QVariant ChangeRowListModel::roleData(const ChangeRow& row, int role) const {
  switch (role) {
    case IdRole: return row.id;
    case PathRole: return row.path;
    case GlyphRole: return row.glyph;
    case ActionRole: return row.action;
    case BadgeRole: return row.badge;
    case StatusRole: return row.status;
    case CanUndoRole: return row.canUndo;
    case ViewLabelRole: return row.viewLabel;
  }
  // A role outside the enum reads as an invalid QVariant.
  return {};
}

}  // namespace tavro

#include "moc_change_row_list_model.cpp"
