/*
 * Loads an upload's bytes, from the shared preview cache when they are there and by download
 * otherwise, and publishes them as properties. A change of client or upload id runs
 * startLoading(), which clears the old result and starts load(); a generation number ties each
 * load to the state that asked for it.
 */
#include "attachments/attachment_bytes_controller.h"

#include "api/api_exception.h"
#include "api/upload_api.h"
#include "attachments/attachment_previews.h"

namespace tavro {

QCoro::Task<QByteArray> loadAttachmentBytes(ApiClient& api, Attachment attachment) {
  if (std::optional<QByteArray> cached = AttachmentPreviews::shared().get(attachment.id())) co_return *cached;
  UploadApi uploads(api);
  QCoro::Task<QByteArray> downloading = uploads.uploadContent(attachment.id());
  QByteArray bytes = co_await std::move(downloading);
  // Other kinds are not cached here, so they are downloaded again next time.
  if (attachment.kind() == AttachmentKind::image) AttachmentPreviews::shared().put(attachment.id(), bytes);
  co_return bytes;
}

AttachmentBytesController::AttachmentBytesController(QObject* parent) : QObject(parent) {}

void AttachmentBytesController::setApi(ApiClient* api) {
  if (api_ == api) return;
  api_ = api;
  emit apiChanged();
  startLoading();
}

void AttachmentBytesController::setUploadId(const QString& uploadId) {
  if (uploadId_ == uploadId) return;
  uploadId_ = uploadId;
  emit uploadIdChanged();
  startLoading();
}

// Starts no load: the flag is read when load() begins.
void AttachmentBytesController::setImage(bool image) {
  if (image_ == image) return;
  image_ = image;
  emit imageChanged();
}

void AttachmentBytesController::startLoading() {
  // Outdates any load still waiting. If upload A started as generation 1 and the id changes to B,
  // the count becomes 2, and A's late bytes or error are dropped.
  ++generation_;
  if (!bytes_.isEmpty()) {
    bytes_.clear();
    emit bytesChanged();
  }
  if (broken_) {
    broken_ = false;
    emit brokenChanged();
  }
  if (uploadId_.isEmpty()) return;
  // A picture already here is drawn at once.
  if (std::optional<QByteArray> cached = AttachmentPreviews::shared().get(uploadId_)) {
    bytes_ = *cached;
    emit bytesChanged();
    return;
  }
  // Without a client nothing starts yet; setApi() comes back here.
  if (api_) load(uploadId_);
}

QCoro::Task<> AttachmentBytesController::load(QString uploadId) {
  QPointer<AttachmentBytesController> self(this);
  const int generation = generation_;
  const Attachment attachment(
      Attachment::Data{.id = uploadId, .kind = image_ ? AttachmentKind::image : AttachmentKind::document});
  try {
    QCoro::Task<QByteArray> loading = loadAttachmentBytes(*api_, attachment);
    QByteArray bytes = co_await std::move(loading);
    // The object may have been destroyed during the wait, so self is tested before its generation
    // is read.
    if (!self || generation != self->generation_) co_return;
    self->bytes_ = std::move(bytes);
    emit self->bytesChanged();
  } catch (const ApiException&) {
    if (!self || generation != self->generation_) co_return;
    self->broken_ = true;
    emit self->brokenChanged();
  }
}

}  // namespace tavro

#include "moc_attachment_bytes_controller.cpp"
