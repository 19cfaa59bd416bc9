// The project page's knowledge files (uploads, removal, the quota) and its
// sharing switch: both change the screen first where the rules say so and
// put it back when the service refuses.

#include "api/project_api.h"
#include "l10n/app_localizations.h"
#include "attachments/attachment_pickers.h"
#include "projects/project_page_controller.h"
#include "util/logging.h"
#include "services/notice_controller.h"

namespace tavro {

namespace {

// The files after a refused removal: the refused file back at its place,
// without bringing back a file whose removal the service accepted since.
QList<Attachment> filesAfterRefusedRemoval(const QList<Attachment>& remembered, const QList<Attachment>& now,
                                           const QString& refusedId) {
  // Membership goes by id alone, so a file whose other fields changed since still counts as the
  // same one.
  auto holds = [](const QList<Attachment>& list, const QString& id) {
    return std::any_of(list.begin(), list.end(), [&](const Attachment& a) { return a.id() == id; });
  };
  // With A, B and C remembered, B refused, C's removal accepted meanwhile and D just uploaded, the
  // present list is A, D and the result is A, B, D.
  QList<Attachment> out;
  for (const Attachment& file : remembered)
    if (file.id() == refusedId || holds(now, file.id())) out.append(file);
  // Files added while the request ran are unknown to the remembered list, so they follow at the
  // end.
  for (const Attachment& file : now)
    if (!holds(remembered, file.id())) out.append(file);
  return out;
}

}  // namespace

// Moves finished uploads into the project's files; entries still running, or done without an
// attachment, stay in the upload list.
void ProjectPageController::onUploads() {
  if (!uploads_) return;
  QList<PendingAttachment> finished;
  for (const PendingAttachment& entry : uploads_->items())
    if (entry.status == UploadStatus::done && entry.attachment) finished.append(entry);
  if (finished.isEmpty()) {
    // Nothing finished, so the signal is sent only if noFiles() differs from the value last shown;
    // other upload changes pass silently.
    if (noFiles() != shownNoFiles_) {
      shownNoFiles_ = noFiles();
      emit filesChanged();
    }
    return;
  }
  QList<Attachment> files = files_;
  for (const PendingAttachment& entry : finished) files.append(*entry.attachment);
  adoptFiles(std::move(files));
  // Entries go only after their attachments joined files_, and the separate list of finished ones
  // keeps this loop undisturbed by the removals.
  for (const PendingAttachment& entry : finished) uploads_->remove(entry.localId);
  syncFileQuota();
  writeBack();
}

// Dropping the returned task does not cancel it: a QCoro task starts at once and runs on by
// itself.
void ProjectPageController::removeFileById(const QString& fileId) { removeFile(fileId); }

// Takes the id by value because the coroutine still needs it after the wait, when a caller's
// reference could be gone.
QCoro::Task<> ProjectPageController::removeFile(QString fileId) {
  if (!chat_ || readOnly()) co_return;
  QPointer<ProjectPageController> self(this);
  const QList<Attachment> remembered = files_;
  QList<Attachment> without = files_;
  without.removeIf([&](const Attachment& a) { return a.id() == fileId; });
  adoptFiles(std::move(without));
  syncFileQuota();
  try {
    QCoro::Task<> removing = ProjectApi(chat_->conversations()->api()).removeProjectFile(project_.id(), fileId);
    co_await std::move(removing);
    if (!self) co_return;
    writeBack();
  } catch (const ApiException& error) {
    if (!self) co_return;
    // Merges with the files as they are now, since uploads and other removals may have changed
    // them during the wait.
    adoptFiles(filesAfterRefusedRemoval(remembered, files_, fileId));
    syncFileQuota();
    NoticeController::instance()->reportRefusal(
        error, [](const ApiException& refused) { return AppLocalizations::of().deleteFailed(refused.message()); });
  }
}

void ProjectPageController::setSharedValue(bool shared) { setShared(shared); }

QCoro::Task<> ProjectPageController::setShared(bool shared) {
  if (!chat_ || sharing_ || readOnly()) co_return;
  QPointer<ProjectPageController> self(this);
  const Project remembered = project_;
  setSharing(true);
  adoptProject(project_.copyWith({.sharedWithOrganization = shared}));
  try {
    QCoro::Task<Project> updating = ProjectApi(chat_->conversations()->api())
                                        .updateProject(project_.id(), ProjectUpdate{.sharedWithOrganization = shared});
    const Project answered = co_await std::move(updating);
    if (!self) co_return;
    // An answer without an id is not adopted, and the value set before the request stands.
    // Otherwise the present files_ replace the answer's, as they may have changed during the wait.
    if (!answered.id().isEmpty())
      adoptProject(answered.copyWith({.files = files_, .sharedWithOrganization = shared}));
    if (chat_) chat_->conversations()->upsertProject(project_);
    inform(shared ? AppLocalizations::of().projectShareOn() : AppLocalizations::of().projectShareOff());
  } catch (const ApiException& error) {
    if (!self) co_return;
    adoptProject(remembered);
    NoticeController::instance()->reportRefusal(
        error, [](const ApiException& refused) { return AppLocalizations::of().saveFailed(refused.message()); });
  }
  // Accepted and refused changes both end here, which lets the switch be used again.
  setSharing(false);
}

void ProjectPageController::setSharing(bool sharing) {
  if (sharing_ == sharing) return;
  sharing_ = sharing;
  emit sharingChanged();
}

void ProjectPageController::addFiles() { pickFiles(); }

QCoro::Task<> ProjectPageController::pickFiles() {
  if (!uploads_ || readOnly()) co_return;
  QPointer<ProjectPageController> self(this);
  const int free = uploads_->remaining();
  // A full project says so in its own words, not as a per-message limit of 0.
  if (free < 1) {
    inform(AppLocalizations::of().projectFilesFull(maxFiles_));
    co_return;
  }
  QList<PickedFile> picked;
  try {
    QCoro::Task<QList<PickedFile>> picking = attachmentPicker()(AttachmentSource::files, free, false);
    picked = co_await std::move(picking);
  } catch (const std::exception& error) {
    qCDebug(lcChat) << "Sélection de fichiers impossible :" << error.what();
    if (self) inform(AppLocalizations::of().attachPickFailed());
    co_return;
  }
  // The picker can stay open for long, so both the page and its upload list are checked again
  // before use.
  if (!self || !self->uploads_) co_return;
  addAttachments(*self->uploads_, picked);
}

}  // namespace tavro
