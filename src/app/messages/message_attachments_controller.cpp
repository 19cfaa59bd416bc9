#include "messages/message_attachments.h"

#include "models/chat_message.h"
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
      return tavro::keyOf(entry.kind());
    case MimeRole:
      return entry.mime().value_or(QString());
    case SizeRole:
      return double(entry.size().value_or(-1));
    default:
      return {};
  }
}

MessageAttachmentsController::MessageAttachmentsController(QObject* parent)
    : QObject(parent), images_(new SentAttachmentListModel(this)), files_(new SentAttachmentListModel(this)) {}

void MessageAttachmentsController::setRow(MessageRow* row) {
  if (row == row_) return;
  if (row_) disconnect(row_, nullptr, this, nullptr);
  row_ = row;
  if (row_) connect(row_, &MessageRow::messageChanged, this, [this] { setAttachments(row_->message().attachments()); });
  emit rowChanged();
  setAttachments(row_ ? row_->message().attachments() : QList<Attachment>{});
}

void MessageAttachmentsController::setAttachments(const QList<Attachment>& attachments) {
  QList<Attachment> pictures;
  QList<Attachment> others;
  for (const Attachment& entry : attachments) (entry.kind() == AttachmentKind::image ? pictures : others).append(entry);
  const int size = thumbnailSize();
  const bool hadImages = hasImages();
  const bool hadFiles = hasFiles();
  // Row by row, so a message that changes keeps the thumbnails already drawn.
  images_->assign(std::move(pictures));
  files_->assign(std::move(others));
  if (size != thumbnailSize() || hadImages != hasImages() || hadFiles != hasFiles()) emit layoutChanged();
}

}  // namespace tavro
