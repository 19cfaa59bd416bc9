/*
 * Turns picked files into list entries and runs one upload coroutine for each. add() and retry()
 * go through start(), which gives the entry a fresh abort trigger and launches upload(). That
 * trigger is also the entry's identity: after each wait the coroutine looks its row up again by
 * it, since rows may have moved or gone. Results are written into items_, and notify() then copies
 * the list to the model and emits the signals. Entries that are removed, cleared, cut off or
 * disposed of pass through abandon(), which stops the upload and frees its chunked session.
 */
#include "attachments/composer_attachments.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "api/upload_api.h"
#include "attachments/pending_attachment_list_model.h"
#include "attachments/attachment_previews.h"
#include "util/logging.h"
#include "util/off_thread.h"

namespace tavro {

namespace {

constexpr double kProgressCap = 0.97;
constexpr double kProgressStep = 0.04;

// Returns exactly the bytes from start to end or throws AttachmentReadError. A file that shrank
// since it was picked therefore fails instead of being sent truncated, and bytes added past end
// are not read.
QByteArray readComposerFileRange(const QString& path, qint64 start, qint64 end) {
  // The file may have been swapped since it was picked: opening a FIFO or a
  // device without O_NONBLOCK would hold this pool thread for good, and only
  // a regular file has the size that passed the check. (O_NONBLOCK does not
  // change reads of a regular file.)
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw AttachmentReadError(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw AttachmentReadError("not a regular file");
  }
  QFile file;
  // Only a successful open hands fd to QFile, so the failure branch closes it by hand. After that
  // AutoCloseHandle closes it on every return or throw below.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw AttachmentReadError(file.errorString().toStdString());
  }
  if (!file.seek(start)) throw AttachmentReadError(file.errorString().toStdString());
  QByteArray bytes = file.read(std::max<qint64>(0, end - start));
  if (bytes.size() != end - start) throw AttachmentReadError("short read");
  return bytes;
}

// The request frees the service's session; a failure only leaves it to expire.
QCoro::Task<> abandonChunkedQuietly(ApiClient& api, QString sessionId) {
  // Callers drop the returned task, so the request runs on by itself. sessionId is a copy that
  // stays valid across the wait, but api is a reference and must outlive the request.
  try {
    MediaUploadApi media(api);  // lives in this frame: its coroutine reads it after waiting
    QCoro::Task<> abandoning = media.abandonChunkedUpload(sessionId);
    co_await std::move(abandoning);
  } catch (const ApiException& error) {
    qCDebug(lcChat) << "envoi par morceaux : abandon refusé" << error.statusCode();
  }
}

}  // namespace

qint64 PendingAttachment::shownSize() const {
  if (attachment && attachment->size()) return *attachment->size();
  if (!bytes.isEmpty()) return bytes.size();
  return size.value_or(0);
}

QCoro::Task<QByteArray> PendingAttachment::read(qint64 start, qint64 end) const {
  // Memory serves the range when there is no local file or when the bytes already reach end.
  if (!file || (!bytes.isEmpty() && bytes.size() >= end)) co_return bytes.mid(start, end - start);
  // The lambda copies the path, so the pool thread touches no member of the entry.
  QCoro::Task<QByteArray> reading =
      offThread([path = *file, start, end] { return readComposerFileRange(path, start, end); });
  co_return co_await std::move(reading);
}

PendingAttachment PendingAttachment::uploaded(const Attachment& attachment, const QByteArray& bytes) {
  return {.localId = QStringLiteral("pj-") + attachment.id(),
          .name = attachment.name(),
          .kind = attachment.kind(),
          .mime = attachment.mime().value_or(AttachmentRules::mimeFor(attachment.name(), attachment.kind())),
          .bytes = bytes,
          .attachment = attachment,
          .status = UploadStatus::done,
          .progress = 1};
}

ComposerAttachments::ComposerAttachments(ApiClient& api, QObject* parent)
    : QObject(parent), api_(api), model_(new PendingAttachmentListModel(this)) {}

// Aborts nothing itself, which is the work of dispose(). An upload still waiting finds its
// QPointer null and ends without touching the list.
ComposerAttachments::~ComposerAttachments() = default;

// Entries already listed are not checked again. With fewer places than entries they stay, and
// remaining() reads 0.
void ComposerAttachments::setPolicy(const AttachmentPolicy& policy) {
  if (policy_ == policy) return;
  policy_ = policy;
  notify();
}

// A failed entry keeps this false until it is removed or a retry succeeds.
bool ComposerAttachments::ready() const {
  return std::all_of(items_.cbegin(), items_.cend(), [](const auto& e) { return e.status == UploadStatus::done; });
}

bool ComposerAttachments::hasFailed() const {
  return std::any_of(items_.cbegin(), items_.cend(), [](const auto& e) { return e.status == UploadStatus::failed; });
}

int ComposerAttachments::remaining() const {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. With 3 places and 5 entries, -2 becomes 0.
  return std::clamp(policy_.maxFiles() - int(items_.size()), 0, std::max(0, policy_.maxFiles()));
}

QList<AttachmentRejection> ComposerAttachments::add(const QList<PickedFile>& files) {
  QList<AttachmentRejection> rejections;
  bool appended = false;
  for (const PickedFile& picked : files) {
    // The size comes from the file system for local files: nothing is read here.
    if (auto rejection = checkAttachment(picked.name, picked.size(), picked.mime, policy_)) {
      rejections.append(*rejection);
      continue;
    }
    // The dereference relies on checkAttachment() having refused files without a known kind.
    const AttachmentKind kind = *AttachmentRules::kindFor(picked.name, picked.mime);
    const bool media = kind == AttachmentKind::video || kind == AttachmentKind::audio;
    // A custom uploader replaces only the whole-file path, so video and audio are refused while
    // one is set.
    if (media && uploader_) {
      rejections.append({.name = picked.name, .problem = AttachmentProblem::mediaUnsupported, .kind = kind});
      continue;
    }
    // Counted per file, after the other checks, so refused files take no place. With 4 of 5 places
    // used and three good files, the first is added and the other two are refused as tooMany.
    if (items_.size() >= policy_.maxFiles()) {
      rejections.append({.name = picked.name, .problem = AttachmentProblem::tooMany, .limit = policy_.maxFiles()});
      continue;
    }
    // counter_ is not reset when the list is emptied, so an entry put back by restore() cannot
    // share its id with a newer one.
    items_.append({.localId = QStringLiteral("pj-local-%1").arg(counter_++),
                   .name = picked.name,
                   .kind = kind,
                   .mime = AttachmentRules::mimeFor(picked.name, kind, picked.mime),
                   .bytes = picked.bytes,
                   .file = picked.file,
                   .size = picked.file ? std::optional<qint64>(picked.length.value_or(0)) : std::nullopt});
    start(items_.size() - 1);
    appended = true;
  }
  if (appended) notify();
  return rejections;
}

// The trigger must be in the row before upload() is called, because upload() finds its entry by
// it. Session and bytes are left as they are, so a retry resumes the session and need not read the
// file again.
void ComposerAttachments::start(qsizetype row) {
  PendingAttachment& entry = items_[row];
  entry.abortTrigger = QSharedPointer<AbortTrigger>::create();
  entry.status = UploadStatus::uploading;
  entry.progress = 0;
  entry.error.reset();
  upload(entry.abortTrigger);
}

// Returns -1 once the entry has left the list or a retry has replaced its trigger, so late answers
// of an earlier try match nothing.
qsizetype ComposerAttachments::rowOf(const AbortTrigger* trigger) const {
  for (qsizetype row = 0; row < items_.size(); ++row)
    if (items_.at(row).abortTrigger.get() == trigger) return row;
  return -1;
}

void ComposerAttachments::progressed(const AbortTrigger* trigger, qint64 sent, qint64 total) {
  if (total < 1 || trigger->isTriggered()) return;
  const qsizetype row = rowOf(trigger);
  if (row < 0) return;
  const double progress = std::clamp(double(sent) / double(total), 0.0, kProgressCap);
  PendingAttachment& entry = items_[row];
  // Thinned to steps of 0.04, but the cap always shows: the view spins from there.
  if (progress - entry.progress < kProgressStep && !(progress >= kProgressCap && entry.progress < kProgressCap)) return;
  entry.progress = progress;
  notify();
}

QCoro::Task<> ComposerAttachments::upload(QSharedPointer<AbortTrigger> trigger) {
  // The coroutine may outlive this object, so after a wait members are reached only once self is
  // known to be set.
  QPointer<ComposerAttachments> self(this);
  // A copy, because a reference into items_ could dangle as soon as the list changes during a
  // wait.
  const PendingAttachment entry = items_.at(rowOf(trigger.get()));
  // The trigger parameter shares ownership for the whole coroutine, so this address cannot be
  // reused by a later try while it serves as the key.
  const AbortTrigger* key = trigger.get();
  ProgressCallback onProgress = [self, key](qint64 sent, qint64 total) {
    if (self) self->progressed(key, sent, total);
  };
  // Must be asked again after each wait, before the list is touched. The test of self comes first
  // because rowOf() needs the object.
  const auto live = [&self, &trigger, key]() { return self && !trigger->isTriggered() && self->rowOf(key) >= 0; };
  try {
    Attachment stored;
    if (entry.isMedia()) {
      ChunkedUploadArgs args{
          .abortTrigger = trigger.get(),
          .mime = entry.mime,
          .name = entry.name,
          .onProgress = onProgress,
          .onSession =
              [self, trigger, key](const ChunkedUploadSession& session) {
                if (!self) return;
                // The session goes into the row, not into the copied entry, as soon as it is
                // known. A retry copies the row afresh and so picks it up.
                const qsizetype row = self->rowOf(key);
                // Removed before the service made the session: nobody will resume it.
                if (row < 0 || trigger->isTriggered()) abandonChunkedQuietly(self->api_, session.id);
                else self->items_[row].session = session;
              },
          .read = [entry](qint64 start, qint64 end) { return entry.read(start, end); },
          .session = entry.session,
          .size = entry.file ? entry.size.value_or(0) : entry.bytes.size()};
      MediaUploadApi media(api_);  // lives in this frame: its coroutine reads it after waiting
      QCoro::Task<Attachment> sending = media.uploadChunked(std::move(args));
      stored = co_await std::move(sending);
      // The upload is complete, so nothing is left to resume or abandon.
      if (self)
        if (const qsizetype row = self->rowOf(key); row >= 0) self->items_[row].session.reset();
    } else {
      PendingAttachment whole = entry;
      if (whole.file && whole.bytes.isEmpty()) {
        // Read only now, and only as far as the size that passed the check.
        QCoro::Task<QByteArray> reading = whole.read(0, whole.size.value_or(0));
        whole.bytes = co_await std::move(reading);
        if (!live()) co_return;
        // Kept in the row so that a retry skips the read and an image can be shown and cached.
        self->items_[self->rowOf(key)].bytes = whole.bytes;
      }
      if (uploader_) {
        QCoro::Task<Attachment> sending = uploader_(whole, onProgress, trigger.get());
        stored = co_await std::move(sending);
      } else {
        UploadApi uploads(api_);
        QCoro::Task<Attachment> sending =
            uploads.upload(trigger.get(), whole.bytes, whole.mime, whole.name, onProgress);
        stored = co_await std::move(sending);
      }
    }
    if (!live()) co_return;
    // The row is looked up again because entries before it may have been removed during the
    // upload.
    PendingAttachment& done = self->items_[self->rowOf(key)];
    done.attachment = stored;
    done.status = UploadStatus::done;
    done.progress = 1;
    if (done.kind == AttachmentKind::image && !done.bytes.isEmpty())
      AttachmentPreviews::shared().put(stored.id(), done.bytes);
    // Last, because slots may change the list and leave the reference above dangling.
    self->notify();
  } catch (const ApiException& error) {
    // An aborted or removed entry ends here, so cancelling is not shown as a failure.
    if (!live()) co_return;
    PendingAttachment& failed = self->items_[self->rowOf(key)];
    failed.status = UploadStatus::failed;
    failed.error = error;
    self->notify();
  } catch (const AttachmentReadError& error) {
    if (!live()) co_return;
    qCDebug(lcChat) << "pièce jointe illisible :" << error.what();
    // error stays empty, as start() left it, and the status line falls back to its general failure
    // text.
    PendingAttachment& failed = self->items_[self->rowOf(key)];
    failed.status = UploadStatus::failed;
    self->notify();
  }
}

void ComposerAttachments::retry(const QString& localId) {
  for (qsizetype row = 0; row < items_.size(); ++row) {
    if (items_.at(row).localId != localId) continue;
    // A second try beside a running one would replace its trigger and orphan it.
    if (items_.at(row).status != UploadStatus::failed) return;
    start(row);
    notify();
    return;
  }
}

void ComposerAttachments::remove(const QString& localId) {
  for (qsizetype row = 0; row < items_.size(); ++row) {
    if (items_.at(row).localId != localId) continue;
    // Taken out before the abort, so callbacks it sets off no longer find a row.
    PendingAttachment entry = items_.takeAt(row);
    abandon(entry);
    notify();
    return;
  }
}

// The copies keep their localId and bytes, which lets restore() recognise them and put them back
// as they were.
QList<PendingAttachment> ComposerAttachments::takeAll() {
  QList<PendingAttachment> taken;
  for (const PendingAttachment& entry : items_)
    if (entry.status == UploadStatus::done && entry.attachment) taken.append(entry);
  items_.clear();
  notify();
  return taken;
}

void ComposerAttachments::restore(const QList<PendingAttachment>& entries) {
  if (entries.isEmpty()) return;
  QSet<QString> present;
  for (const PendingAttachment& entry : items_) present.insert(entry.localId);
  QList<PendingAttachment> front;
  for (const PendingAttachment& entry : entries)
    if (!present.contains(entry.localId)) front.append(entry);
  // Restored entries go first and the cut is made at the end, so newer ones give way. With 5
  // places, 3 restored and 4 present, the last two are dropped.
  items_ = front + items_;
  // An entry cut off here is gone for good: its upload and session go with it.
  while (items_.size() > std::max(0, policy_.maxFiles())) {
    PendingAttachment dropped = items_.takeLast();
    abandon(dropped);
  }
  notify();
}

void ComposerAttachments::clear() {
  if (items_.isEmpty()) return;
  for (PendingAttachment& entry : items_) abandon(entry);
  items_.clear();
  notify();
}

std::optional<AttachmentRejection> ComposerAttachments::attachUploaded(const Attachment& attachment,
                                                                       const QByteArray& bytes) {
  PendingAttachment entry = PendingAttachment::uploaded(attachment, bytes);
  // The id derives from the upload id, so the same upload is recognised. Tested before the limits,
  // so attaching it again to a full list is no refusal.
  for (const PendingAttachment& present : items_)
    if (present.localId == entry.localId) return std::nullopt;
  if (entry.kind == AttachmentKind::image && !policy_.images())
    return AttachmentRejection{
        .name = entry.name, .problem = AttachmentProblem::imagesUnsupported, .kind = AttachmentKind::image};
  if (items_.size() >= policy_.maxFiles())
    return AttachmentRejection{.name = entry.name, .problem = AttachmentProblem::tooMany, .limit = policy_.maxFiles()};
  items_.append(std::move(entry));
  notify();
  return std::nullopt;
}

void ComposerAttachments::dispose() {
  if (disposed_) return;
  // Set before the aborts so that nothing they set off can notify.
  disposed_ = true;
  for (PendingAttachment& entry : items_) abandon(entry);
}

// Without a session yet, the trigger alone is enough: upload() abandons a session that arrives
// after it. The session is cleared before the request, so a second call sends none.
void ComposerAttachments::abandon(PendingAttachment& entry) {
  if (entry.abortTrigger) entry.abortTrigger->trigger();
  if (!entry.session || entry.status == UploadStatus::done) return;
  const QString id = entry.session->id;
  entry.session.reset();
  abandonChunkedQuietly(api_, id);
}

void ComposerAttachments::notify() {
  if (disposed_) return;
  // The model is updated first, so slots of the signals below read current rows. Each shown value
  // is stored before its signal, so a nested call compares with the new one. A first file still
  // uploading moves count from 0 to 1, ready to false and remaining from 5 to 4.
  model_->assign(items_);
  emit changed();
  if (const int count = length(); count != shownCount_) {
    shownCount_ = count;
    emit countChanged();
  }
  if (const bool value = ready(); value != shownReady_) {
    shownReady_ = value;
    emit readyChanged();
  }
  if (const bool value = hasFailed(); value != shownFailed_) {
    shownFailed_ = value;
    emit hasFailedChanged();
  }
  if (const int value = remaining(); value != shownRemaining_) {
    shownRemaining_ = value;
    emit remainingChanged();
  }
}

}  // namespace tavro

#include "moc_composer_attachments.cpp"
