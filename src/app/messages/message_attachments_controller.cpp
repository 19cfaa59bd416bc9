/*
 * Splits a message's attachments into pictures and other files and keeps one list model for each.
 * A new row comes in through setRow and a changed record through the follower's callback; both end
 * in setAttachments.
 */
#include "messages/message_attachments_controller.h"

#include "models/chat_message.h"

namespace tavro {

MessageAttachmentsController::MessageAttachmentsController(QObject* parent)
    : QObject(parent), images_(new SentAttachmentListModel(this)), files_(new SentAttachmentListModel(this)) {}

void MessageAttachmentsController::setRow(MessageRow* row) {
  if (!follower_.setRow(row)) return;
  emit rowChanged();
  setAttachments(follower_.message().attachments());
}

void MessageAttachmentsController::setAttachments(const QList<Attachment>& attachments) {
  QList<Attachment> pictures;
  QList<Attachment> others;
  for (const Attachment& entry : attachments) (entry.kind() == AttachmentKind::image ? pictures : others).append(entry);
  // These three values are computed from the lists, so they are read before the lists change.
  // Going from one picture to two moves the side from 168 to 104 and signals; going from two to
  // three signals nothing.
  const int size = thumbnailSize();
  const bool hadImages = hasImages();
  const bool hadFiles = hasFiles();
  // Row by row, so a message that changes keeps the thumbnails already drawn.
  images_->assign(std::move(pictures));
  files_->assign(std::move(others));
  if (size != thumbnailSize() || hadImages != hasImages() || hadFiles != hasFiles()) emit layoutChanged();
}

}  // namespace tavro

#include "moc_message_attachments_controller.cpp"
