/*
 * Derives the guest home's values from the guest limits and the reply session, and sends a tapped
 * question through that session. A change of either source goes through the base class's
 * followed(), which ends in rebuild(); the results are cached there, and ask() relies on the
 * cached permission.
 */
#include "guest/guest_home_controller.h"

#include "l10n/app_localizations.h"
#include "chat/guest_limits_controller.h"
#include "chat/reply_session_controller.h"
#include "guest/guest_views.h"
#include "util/clock.h"

namespace tavro {

GuestHomeController::GuestHomeController(QObject* parent) : GuestViewController(parent) {}

void GuestHomeController::setReplies(ReplySessionController* replies) {
  if (replies_ == replies) return;
  if (replies_) disconnect(replies_, nullptr, this, nullptr);
  replies_ = replies;
  if (replies) connect(replies, &ReplySessionController::replyInProgressChanged, this, &GuestHomeController::followed);
  emit repliesChanged();
  followed();
}

void GuestHomeController::rebuild() {
  const GuestLimitsController* limits = guestLimits();
  const bool blocked = limits && limits->guestBlock(tavroNow()).has_value();
  const bool enabled = limits && replies_ && !blocked && !replies_->replyInProgress();
  QString modeLine = guestModeLine(AppLocalizations::of(), limits ? limits->usage() : std::nullopt);
  // One signal serves all three values, so it goes out only when at least one differs; a tick that
  // changes nothing does not disturb the bindings.
  if (blocked == blocked_ && enabled == questionsEnabled_ && modeLine == modeLine_) return;
  blocked_ = blocked;
  questionsEnabled_ = enabled;
  modeLine_ = std::move(modeLine);
  emit homeChanged();
}

void GuestHomeController::ask(const QString& question) {
  if (replies_ && questionsEnabled_) replies_->sendText(question);
}

}  // namespace tavro

#include "moc_guest_home_controller.cpp"
