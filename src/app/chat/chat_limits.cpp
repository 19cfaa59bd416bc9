// The guest's limits and the answer tier.
#include "l10n/app_localizations.h"
#include "models/enum_keys.h"
#include "chat/chat_controller.h"
#include "chat/conversation_list_controller.h"
#include "guest/guest_limits.h"
#include "guest/guest_limits_controller.h"
#include "services/preferences.h"
#include "util/clock.h"
#include "util/format.h"

namespace tavro {

void ChatController::dismissNotice() {
  notices_.clear();
  replies_->forgetRefusedRetry();
  notify();
}

// The first block still in force wins: the address first, since it needs no usage figures, then
// the week, then the window. A block without an end moment counts as in force, and one is over at
// the very moment it resets, because the test is "before", not "up to".
std::optional<GuestBlock> GuestLimitsController::guestBlock(std::optional<QDateTime> now) const {
  if (!guest()) return std::nullopt;
  const std::optional<Usage>& known = usage();
  const QDateTime at = now.value_or(tavroNow());
  // A block whose moment has passed is no block, even before usage is refreshed.
  const auto inForce = [&](const std::optional<QDateTime>& resetsAt) { return !resetsAt || at < *resetsAt; };
  if (ipBlocked_ && inForce(ipResetsAt_)) return GuestBlock(GuestBlockKind::ip, ipResetsAt_);
  if (!known) return std::nullopt;
  const UsagePeriod& week = known->week();
  if (week.percent() >= 100 && inForce(week.resetsAt())) return GuestBlock(GuestBlockKind::week, week.resetsAt());
  const UsagePeriod& window = known->window();
  // The count decides only when both numbers are known. With 10 of 10 messages used the guest is
  // blocked even if the percentage reads 99.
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
  // Without a limit in the usage the built-in window size stands in. 12 used of 10 gives 0, not
  // -2.
  return std::max<qint64>(0, window.messagesLimit().value_or(kGuestWindowMessages) - *window.messagesUsed());
}

bool GuestLimitsController::conversationFull() const {
  const std::optional<QString> currentId = inputs_.currentId();
  if (!guest() || !currentId) return false;
  // A conversation recorded as full stays so whatever its message count says.
  if (fullConversations_.contains(*currentId)) return true;
  return inputs_.messageCount(*currentId) >= conversationLimit();
}

bool GuestLimitsController::isTierAllowed(TavroTier tier) const {
  const std::optional<Usage>& known = usage();
  // Guests get the quick tier whatever the usage lists. For others, unknown usage or an empty list
  // permits every tier.
  if (guest()) return tier == TavroTier::quick;
  if (known && !known->tiersAllowed().isEmpty()) return known->allows(keyOf(tier));
  return true;
}

bool ChatController::setTier(TavroTier tier) {
  if (!composer_->setTier(tier)) return false;
  if (!isGuest_) preferences_.setString(tierPreference, keyOf(tier));
  return true;
}

}  // namespace tavro
