/*
 * Turns a reply's generated files into list rows for one family, which is fixed at construction.
 * setMessage builds the complete wanted list with the static rowsOf and hands it to the base's
 * assign, and the view reads the cells through roleNames and roleData.
 */
#include "messages/generated_file_list_model.h"

namespace tavro {

GeneratedFileListModel::GeneratedFileListModel(Family family, QObject* parent)
    : RecordListModel(parent), family_(family) {
  // The count has no change signal of its own in the base's row operations, so Qt's structural
  // signals are forwarded. A row that only changes its values does not signal the count.
  connect(this, &QAbstractItemModel::rowsInserted, this, &GeneratedFileListModel::countChanged);
  connect(this, &QAbstractItemModel::rowsRemoved, this, &GeneratedFileListModel::countChanged);
  connect(this, &QAbstractItemModel::modelReset, this, &GeneratedFileListModel::countChanged);
}

QHash<int, QByteArray> GeneratedFileListModel::roleNames() const {
  return {{FileIdRole, "fileId"}, {NameRole, "name"}, {MimeRole, "mime"}, {SizeRole, "size"},
          {EditableRole, "editable"}};
}

QVariant GeneratedFileListModel::roleData(const GeneratedFileRow& row, int role) const {
  switch (role) {
    case FileIdRole: return row.id;
    case NameRole: return row.name;
    case MimeRole: return row.mime;
    case SizeRole: return row.size;
    case EditableRole: return row.editable;
  }
  return {};
}

void GeneratedFileListModel::setMessage(const ChatMessage& message) { assign(rowsOf(message, family_)); }

QList<GeneratedFileRow> GeneratedFileListModel::rowsOf(const ChatMessage& message, Family family) {
  // The edit actions come once the reply has settled.
  const bool settled = message.status() != QLatin1String("pending") && message.status() != QLatin1String("streaming");
  QList<GeneratedFileRow> rows;
  for (const GeneratedFile& file : message.files()) {
    // The image test comes first and Documents takes whatever is left, so a file belongs to
    // exactly one family and the three models never share one.
    const Family own = file.kind() == GeneratedFileKind::image ? Family::Images
                       : file.isVideo()                        ? Family::Videos
                                                               : Family::Documents;
    if (own != family) continue;
    const bool editable =
        settled && (family == Family::Images || (family == Family::Documents && file.toAttachment().has_value()));
    // An unknown size becomes -1, which keeps it apart from an empty file of 0 bytes.
    rows.append({.id = file.id(),
                 .name = file.name(),
                 .mime = file.mime().value_or(QString()),
                 .size = double(file.size().value_or(-1)),
                 .editable = editable});
  }
  return rows;
}

}  // namespace tavro

#include "moc_generated_file_list_model.cpp"
