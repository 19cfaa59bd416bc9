/*
 * Works out what a guest may still do from the inputs and from the refusals remembered here.
 * Getters compute their values afresh on each call, while the signals wait for `sync`, which
 * compares a new snapshot with the last one. `blockIp`, `markFull` and `reset` emit nothing
 * themselves, so a `sync` must follow before views hear of them.
 */
#include "chat/guest_limits_controller.h"

#include "chat/guest_limits.h"
#include "models/enum_keys.h"
#include "util/clock.h"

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
  // One bit per tier, at its enum value, so `sync` notices any change of tiers by comparing one
  // int.
  int tiers = 0;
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
  // The snapshot is replaced before any signal goes out, so a slot that calls `sync` again does
  // not repeat these signals.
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
  if (any || now.usage != before.usage || now.guest != before.guest) emit changed();
}

std::optional<GuestBlock> GuestLimitsController::guestBlock(std::optional<QDateTime> now) const {
  if (!guest()) return std::nullopt;
  const std::optional<Usage>& known = usage();
  // One moment serves all the checks below. A block without a reset time stays in force; one that
  // resets exactly now is over.
  const QDateTime at = now.value_or(tavroNow());
  // A block whose moment has passed is no block, even before usage is refreshed.
  const auto inForce = [&](const std::optional<QDateTime>& resetsAt) { return !resetsAt || at < *resetsAt; };
  // Checked before the usage, so a refused address blocks even while the usage is unknown.
  if (ipBlocked_ && inForce(ipResetsAt_)) return GuestBlock(GuestBlockKind::ip, ipResetsAt_);
  if (!known) return std::nullopt;
  const UsagePeriod& week = known->week();
  if (week.percent() >= 100 && inForce(week.resetsAt())) return GuestBlock(GuestBlockKind::week, week.resetsAt());
  const UsagePeriod& window = known->window();
  // The count decides only when both numbers are known: 20 used of 20 blocks even at 99 percent.
  // Without a limit only the percentage blocks, though `questionsLeft` then falls back to the
  // default limit.
  const bool countedOut =
      window.messagesUsed() && window.messagesLimit() && *window.messagesUsed() >= *window.messagesLimit();
  if ((countedOut || window.percent() >= 100) && inForce(window.resetsAt()))
    return GuestBlock(GuestBlockKind::window, window.resetsAt());
  return std::nullopt;
}

std::optional<qint64> GuestLimitsController::questionsLeft() const {
  const std::optional<Usage>& known = usage();
  if (!guest() || !known || !known->window().messagesUsed()) return std::nullopt;
  const UsagePeriod& window = known->window();
  // Use beyond the limit reads as none left: 23 of 20 gives 0, not -3, which keeps -1 free to mean
  // unknown.
  return std::max<qint64>(0, window.messagesLimit().value_or(kGuestWindowMessages) - *window.messagesUsed());
}

bool GuestLimitsController::conversationFull() const {
  const std::optional<QString> currentId = inputs_.currentId();
  if (!guest() || !currentId) return false;
  // A refusal holds even while fewer messages are cached than the limit.
  if (fullConversations_.contains(*currentId)) return true;
  return inputs_.messageCount(*currentId) >= conversationLimit();
}

bool GuestLimitsController::isTierAllowed(TavroTier tier) const {
  const std::optional<Usage>& known = usage();
  if (guest()) return tier == TavroTier::quick;
  // An empty tier list restricts nothing; guests never get this far.
  if (known && !known->tiersAllowed().isEmpty()) return known->allows(keyOf(tier));
  return true;
}

}  // namespace tavro

#include "moc_guest_limits_controller.cpp"
