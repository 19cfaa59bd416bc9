/*
 * Keeps the last block the guest limits reported and turns it into the card's view. A change of
 * the limits runs follow() and then rebuild(), while a tick runs rebuild() alone, so the countdown
 * advances against the kept block.
 */
#include "guest/guest_limit_card_controller.h"

#include "l10n/app_localizations.h"
#include "chat/guest_limits_controller.h"
#include "util/clock.h"

namespace tavro {

GuestLimitCardController::GuestLimitCardController(QObject* parent) : GuestViewController(parent) {}

void GuestLimitCardController::follow() {
  if (!guestLimits()) return;
  // An empty answer leaves the kept block in place, so the card keeps its reason after the block
  // lapses.
  if (std::optional<GuestBlock> block = guestLimits()->guestBlock(tavroNow())) block_ = std::move(block);
}

std::optional<QDateTime> GuestLimitCardController::resetMoment() const {
  return block_ ? block_->resetsAt() : std::nullopt;
}

void GuestLimitCardController::rebuild() {
  GuestLimitView next;
  if (block_)
    next = guestLimitView(AppLocalizations::of(), *block_, guestLimits() ? guestLimits()->usage() : std::nullopt,
                          tavroNow());
  if (next.reason == view_.reason && next.ring == view_.ring && next.progress == view_.progress &&
      next.ringLabel == view_.ringLabel && next.backLine == view_.backLine)
    return;
  view_ = std::move(next);
  emit cardChanged();
}

}  // namespace tavro

#include "moc_guest_limit_card_controller.cpp"
