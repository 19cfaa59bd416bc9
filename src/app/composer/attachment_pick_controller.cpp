/*
 * Brings picked or dropped files into a set of pending attachments. The set and the guest flag
 * come from the chat, or are set directly where there is none. Both pick methods share one
 * coroutine, which asks for no more files than there are free places and passes the result to
 * addAttachments().
 */
#include "composer/attachment_pick_controller.h"

#include "l10n/l10n.h"
#include "chat/chat_controller.h"
#include "attachments/attachment_pickers.h"
#include "util/logging.h"
#include "services/notice_controller.h"

namespace tavro {

AttachmentPickController::AttachmentPickController(QObject* parent) : QObject(parent) {}

void AttachmentPickController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  chat_ = chat;
  emit chatChanged();
  if (chat) {
    setAttachments(chat->attachments());
    setGuest(chat->guest());
    // The connection to a former chat is not cut, so the check keeps its late signals from
    // changing the guest flag.
    connect(chat, &ChatController::guestChanged, this, [this, chat] {
      if (chat_ == chat) setGuest(chat->guest());
    });
  }
}

void AttachmentPickController::setAttachments(ComposerAttachments* attachments) {
  if (attachments_ == attachments) return;
  attachments_ = attachments;
  emit attachmentsChanged();
}

void AttachmentPickController::setGuest(bool guest) {
  if (guest_ == guest) return;
  guest_ = guest;
  emit guestChanged();
}

// The number is cast back to AttachmentSource in pickInto(), so both enums must keep the same
// values. The same holds for Media and MediaSource.
void AttachmentPickController::pick(Source source) { pickInto(false, int(source)); }

void AttachmentPickController::pickMedia(Media source) { pickInto(true, int(source)); }

QCoro::Task<> AttachmentPickController::pickInto(bool media, int source) {
  // The picker can stay open for long; this controller or its attachments may be gone when it
  // returns, so both are tested again after the wait.
  QPointer<AttachmentPickController> self(this);
  if (!attachments_) co_return;
  const int free = attachments_->remaining();
  if (free < 1) {
    if (L10n::instance())
      NoticeController::instance()->inform(L10n::instance()->l10n()->attachTooMany(attachments_->policy().maxFiles()));
    co_return;
  }
  const AttachmentPolicy policy = attachments_->policy();
  QList<PickedFile> files;
  // The try covers both making the task and awaiting it, so a picker that throws at once is
  // reported too.
  try {
    QCoro::Task<QList<PickedFile>> picking =
        media ? mediaPicker()(MediaSource(source), free, policy.audio())
              : attachmentPicker()(AttachmentSource(source), free, policy.images());
    files = co_await std::move(picking);
  } catch (const std::exception& error) {
    qCDebug(lcChat) << (media ? "Sélection de vidéo ou d'audio impossible :" : "Sélection de fichiers impossible :")
                    << error.what();
    if (self && L10n::instance()) NoticeController::instance()->inform(L10n::instance()->l10n()->attachPickFailed());
    co_return;
  }
  if (!self || !self->attachments_) co_return;
  addAttachments(*self->attachments_, files);
}

// True means the drop was dealt with, even if it was ignored or answered with the upsell. Unknown
// features count as uploads allowed.
bool AttachmentPickController::drop(const QList<QUrl>& urls) {
  const QList<PickedFile> files = pickedLocalFiles(urls);
  if (files.isEmpty()) return false;
  if (guest_) {
    emit upsellRequested();
    return true;
  }
  // The service turned uploads off, or a message is being edited: the drop is ignored.
  if (chat_ && (chat_->composer()->isEditing() || (chat_->conversations()->features() && !chat_->conversations()->features()->uploads()))) return true;
  if (attachments_) addAttachments(*attachments_, files);
  return true;
}

}  // namespace tavro

#include "moc_attachment_pick_controller.cpp"
