#include "guest/guest_home_controller.h"

#include "l10n/app_localizations.h"
#include "chat/chat_controller.h"
#include "guest/guest_views.h"
#include "util/clock.h"

namespace tavro {

GuestHomeController::GuestHomeController(QObject* parent) : GuestViewController(parent) {}

void GuestHomeController::rebuild() {
  const ChatController* chat = this->chat();
  const bool blocked = chat && chat->guestLimits()->guestBlock(tavroNow()).has_value();
  const bool enabled = chat && !blocked && !chat->replies()->replyInProgress();
  QString modeLine = guestModeLine(AppLocalizations::of(), chat ? chat->guestLimits()->usage() : std::nullopt);
  if (blocked == blocked_ && enabled == questionsEnabled_ && modeLine == modeLine_) return;
  blocked_ = blocked;
  questionsEnabled_ = enabled;
  modeLine_ = std::move(modeLine);
  emit homeChanged();
}

void GuestHomeController::ask(const QString& question) {
  if (chat() && questionsEnabled_) chat()->replies()->sendText(question);
}

}  // namespace tavro
