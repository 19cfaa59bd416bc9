/*
 * Holds the composer's pending files in order and tells listeners when the list changes. Entries
 * come in through add, leave for sending through takeAll, and return through restore if the send
 * fails. Clearing or disposing also asks the service to drop chunked uploads that are not done;
 * those requests run on their own and nobody waits for them.
 */
#include "standins/composer_attachments_stand_in.h"

#include <QSet>

#include "api/api_exception.h"
#include "util/logging.h"

namespace tavro {

namespace {

// The request frees the service's session; a failure only leaves it to expire.
QCoro::Task<> abandonQuietly(ApiClient& api, QString sessionId) {
  try {
    co_await MediaUploadApi(api).abandonChunkedUpload(sessionId);
  } catch (const ApiException& error) {
    qCDebug(lcChat) << "envoi par morceaux : abandon refusé" << error.statusCode();
  }
}

}  // namespace

ComposerAttachments::ComposerAttachments(ApiClient& api, QObject* parent) : QObject(parent), api_(api) {}

bool ComposerAttachments::ready() const {
  for (const PendingAttachment& entry : items_)
    if (entry.status != PendingAttachment::Status::done) return false;
  return true;
}

QList<PendingAttachment> ComposerAttachments::takeAll() {
  QList<PendingAttachment> taken;
  for (const PendingAttachment& entry : items_)
    if (entry.status == PendingAttachment::Status::done && entry.uploaded) taken.append(entry);
  items_.clear();
  notify();
  return taken;
}

void ComposerAttachments::restore(const QList<PendingAttachment>& entries) {
  if (entries.isEmpty()) return;
  // Entries whose localId is already listed are skipped, so restoring the same ones twice adds no
  // duplicates.
  QSet<QString> present;
  for (const PendingAttachment& entry : items_) present.insert(entry.localId);
  QList<PendingAttachment> front;
  for (const PendingAttachment& entry : entries)
    if (!present.contains(entry.localId)) front.append(entry);
  // Restored entries go first, so the limit cuts from the newer end: with a limit of 5, 3 restored
  // before 4 present makes 7, and the last 2 present are removed.
  items_ = front + items_;
  while (items_.size() > maxFiles_) items_.removeLast();
  notify();
}

void ComposerAttachments::clear() {
  if (items_.isEmpty()) return;
  for (PendingAttachment& entry : items_) abandon(entry);
  items_.clear();
  notify();
}

void ComposerAttachments::dispose() {
  if (disposed_) return;
  // Set before the loop, and it also silences notify() for later calls.
  disposed_ = true;
  for (PendingAttachment& entry : items_) abandon(entry);
}

void ComposerAttachments::add(PendingAttachment entry) {
  items_.append(std::move(entry));
  notify();
}

void ComposerAttachments::abandon(PendingAttachment& entry) {
  if (!entry.session || entry.status == PendingAttachment::Status::done) return;
  // The id is copied out before the reset destroys the session; with the session gone, a second
  // call for this entry sends nothing.
  const QString id = entry.session->id;
  entry.session.reset();
  abandonQuietly(api_, id);
}

void ComposerAttachments::notify() {
  if (!disposed_) emit changed();
}

}  // namespace tavro
