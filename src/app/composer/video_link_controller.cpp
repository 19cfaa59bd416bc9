/*
 * Backs the video-link dialog: opening it works out the limit line, typing clears the error, and
 * submitting either writes the link into the composer's text or sets the error line.
 */
#include "composer/video_link_controller.h"

#include "l10n/l10n.h"
#include "chat/chat_controller.h"
#include "attachments/video_links.h"

namespace tavro {

VideoLinkController::VideoLinkController(QObject* parent) : QObject(parent) {}

void VideoLinkController::setChat(ChatController* chat) {
  if (chat_ == chat) return;
  chat_ = chat;
  emit chatChanged();
}

void VideoLinkController::prepare() {
  // Cleared first, because an unchanged limit line returns early below.
  setError({});
  QString line;
  if (L10n::instance()) {
    // The conditional makes a temporary optional; binding it to a const reference keeps it alive
    // while the pointer to its value is in use.
    const std::optional<AiFeatures>& features = chat_ ? chat_->conversations()->features() : std::nullopt;
    line = youtubeLimitsDetail(*L10n::instance()->l10n(), features ? &*features : nullptr).value_or(QString());
  }
  if (line == limitLine_) return;
  limitLine_ = line;
  emit limitLineChanged();
}

void VideoLinkController::edited() { setError({}); }

bool VideoLinkController::submit(const QString& text) {
  // The text is checked as typed, but goes into the composer trimmed.
  if (!youtubeVideoId(text)) {
    if (L10n::instance()) setError(L10n::instance()->l10n()->youtubeDialogInvalid());
    return false;
  }
  if (chat_) chat_->composer()->setText(insertLink(chat_->composer()->text(), text.trimmed()));
  return true;
}

void VideoLinkController::setError(const QString& error) {
  if (error_ == error) return;
  error_ = error;
  emit errorChanged();
}

}  // namespace tavro

#include "moc_video_link_controller.cpp"
