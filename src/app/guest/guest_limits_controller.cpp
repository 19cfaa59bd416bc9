/*
 * Reports what limits a guest, from the inputs given at construction plus an IP block and a set of
 * full conversations kept here. blockIp(), markFull() and reset() change that state without a
 * signal; sync() then compares a fresh snapshot with the last one and emits what differs, so a
 * change reaches listeners only at the next sync().
 */
#include "guest/guest_limits_controller.h"

#include "guest/guest_limits.h"

namespace tavro {

GuestLimitsController::GuestLimitsController(Inputs inputs, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)) {}

qint64 GuestLimitsController::messageCharacterLimit() const { return tavro::messageCharacterLimit(usage()); }

qint64 GuestLimitsController::conversationLimit() const { return tavro::guestConversationLimit(usage()); }

void GuestLimitsController::blockIp(std::optional<QDateTime> resetsAt) {
  ipBlocked_ = true;
  ipResetsAt_ = std::move(resetsAt);
}

void GuestLimitsController::markFull(const QString& conversationId) { fullConversations_.insert(conversationId); }

void GuestLimitsController::reset() {
  ipBlocked_ = false;
  ipResetsAt_.reset();
  fullConversations_.clear();
}

GuestLimitsController::Shown GuestLimitsController::shownNow() const {
  int tiers = 0;
  // Each allowed tier sets the bit at its enumerator's value (value 2 sets 1 << 2 = 4), so two
  // sets of tiers compare as one integer.
  for (TavroTier tier : {TavroTier::quick, TavroTier::standard, TavroTier::complex})
    if (isTierAllowed(tier)) tiers |= 1 << int(tier);
  return {.block = currentBlock(),
          .questionsLeft = questionsLeftValue(),
          .conversationFull = conversationFull(),
          .characterLimit = messageCharacterLimit(),
          .conversationLimit = conversationLimit(),
          .tiersAllowed = tiers,
          .usage = usage(),
          .guest = guest()};
}

void GuestLimitsController::sync() {
  const Shown now = shownNow();
  // The new snapshot is stored before any signal goes out, so a slot that calls sync() again
  // compares with these values and does not repeat the signals.
  const Shown before = std::exchange(shown_, now);
  bool any = false;
  const auto signalIf = [&](bool differs, void (GuestLimitsController::*signal)()) {
    if (!differs) return;
    any = true;
    emit(this->*signal)();
  };
  signalIf(now.block != before.block, &GuestLimitsController::blockChanged);
  signalIf(now.questionsLeft != before.questionsLeft, &GuestLimitsController::questionsLeftChanged);
  signalIf(now.conversationFull != before.conversationFull, &GuestLimitsController::conversationFullChanged);
  signalIf(now.characterLimit != before.characterLimit || now.conversationLimit != before.conversationLimit,
           &GuestLimitsController::limitsChanged);
  signalIf(now.tiersAllowed != before.tiersAllowed, &GuestLimitsController::tiersChanged);
  // A difference in usage or guest alone is announced only by changed(), which comes last and at
  // most once per call.
  if (any || now.usage != before.usage || now.guest != before.guest) emit changed();
}

}  // namespace tavro
