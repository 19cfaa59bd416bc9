/*
 * Maps each ReplyRow field to a model role: roleNames gives the name a QML delegate binds to,
 * roleData the value for the same role number, so a new role has to be added to both.
 */
#include "chat/reply_row_list_model.h"

namespace tavro {

QHash<int, QByteArray> ReplyRowListModel::roleNames() const {
  return {{KeyRole, "rowKey"},   {TextRole, "caption"},   {DetailRole, "detail"}, {MarkRole, "mark"},
          {GlyphRole, "glyph"},  {RunningRole, "running"}, {ErrorRole, "error"}, {ResultRole, "result"},
          {FilesRole, "files"},  {ToggleableRole, "toggleable"}};
}

QVariant ReplyRowListModel::roleData(const ReplyRow& row, int role) const {
  switch (role) {
    case KeyRole: return row.key;
    case TextRole: return row.text;
    case DetailRole: return row.detail;
    case MarkRole: return row.mark;
    case GlyphRole: return row.glyph;
    case RunningRole: return row.running;
    case ErrorRole: return row.error;
    case ResultRole: return row.result;
    case FilesRole: return row.files;
    case ToggleableRole: return row.toggleable;
  }
  // A role outside the list yields an invalid QVariant.
  return {};
}

}  // namespace tavro

#include "moc_reply_row_list_model.cpp"
