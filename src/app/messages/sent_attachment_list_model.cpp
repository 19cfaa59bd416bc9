/*
 * Serves the fields of each attachment by role; a new role needs its name in roleNames and its
 * value in roleData.
 */
#include "messages/sent_attachment_list_model.h"

#include "models/enum_keys.h"

namespace tavro {

SentAttachmentListModel::SentAttachmentListModel(QObject* parent) : RecordListModel(parent) {}

QHash<int, QByteArray> SentAttachmentListModel::roleNames() const {
  return {{UploadIdRole, "uploadId"}, {NameRole, "name"}, {KindRole, "kind"}, {MimeRole, "mime"}, {SizeRole, "size"}};
}

QVariant SentAttachmentListModel::roleData(const Attachment& entry, int role) const {
  switch (role) {
    case UploadIdRole:
      return entry.id();
    case NameRole:
      return entry.name();
    case KindRole:
      // Qualified because the class has its own keyOf, which takes an attachment and would hide
      // the namespace's function for the enum.
      return tavro::keyOf(entry.kind());
    case MimeRole:
      return entry.mime().value_or(QString());
    case SizeRole:
      return double(entry.size().value_or(-1));
    default:
      return {};
  }
}

}  // namespace tavro

#include "moc_sent_attachment_list_model.cpp"
