// Refusals into notices, the guest's limits and the answer tier.
#include "l10n/app_localizations.h"
#include "models/enum_keys.h"
#include "chat/chat_controller.h"
#include "chat/conversation_list_controller.h"
#include "guest/guest_limits.h"
#include "guest/guest_limits_controller.h"
#include "main/preferences.h"
#include "util/clock.h"
#include "util/format.h"

namespace tavro {

namespace {

using Text = ChatNotice::Text;

/// The service's own message, else the catalog's text.
Text serverOr(const std::optional<QString>& message, QString (AppLocalizations::*fallback)() const) {
  return [message, fallback](const AppLocalizations& l) { return message ? *message : (l.*fallback)(); };
}

Text catalog(QString (AppLocalizations::*text)() const) {
  return [text](const AppLocalizations& l) { return (l.*text)(); };
}

}  // namespace

qint64 ChatController::conversationLimit() const { return guestLimits_->conversationLimit(); }

qint64 ChatController::characterLimit() const { return guestLimits_->messageCharacterLimit(); }

void ChatController::showRefusal(const ApiException& error) {
  const QString code = error.code().value_or(QString());
  const std::optional<QString> message = error.serverMessage();
  const int status = error.statusCode();
  using A = AppLocalizations;
  if (code == QLatin1String("service_unavailable")) {
    setNotice({catalog(&A::serviceUnavailableTitle), serverOr(message, &A::serviceUnavailableDetail), NoticeKind::error,
               NoticeAction::retry});
  } else if (code == QLatin1String("account_required")) {
    setNotice({catalog(&A::accountRequiredTitle), serverOr(message, &A::accountRequiredDetail), NoticeKind::limit,
               NoticeAction::signUp});
  } else if (code == QLatin1String("feature_unavailable")) {
    setNotice({catalog(&A::featureUnavailableTitle), serverOr(message, &A::featureUnavailableDetail), NoticeKind::limit,
               isGuest_ ? NoticeAction::signUp : NoticeAction::none});
  } else if (code == QLatin1String("guest_conversation_full")) {
    const qint64 limit = conversationLimit();
    setNotice({catalog(&A::guestConversationFullTitle),
               [limit](const A& l) { return l.guestConversationFullDetail(limit); }, NoticeKind::limit,
               NoticeAction::newConversation});
    if (currentId_) guestLimits_->markFull(*currentId_);
  } else if (code == QLatin1String("message_too_long")) {
    const qint64 limit = characterLimit();
    Text detail = isGuest_
                      ? Text([limit](const A& l) { return l.messageTooLongDetail(formatCount(limit, l.localeName())); })
                      : serverOr(message, &A::errorInvalidData);
    setNotice({catalog(&A::messageTooLongTitle), std::move(detail), NoticeKind::error,
               isGuest_ ? NoticeAction::signUp : NoticeAction::none});
  } else if (status == 403) {
    setNotice(
        {serverOr(message, &A::noticeTierNotAllowedTitle), catalog(&A::noticeTierNotAllowedDetail), NoticeKind::error});
    list_->refreshUsage();  // not awaited
  } else if (status == 409) {
    setNotice({catalog(&A::noticeBusyTitle), catalog(&A::noticeBusyDetail), NoticeKind::info});
  } else if (status == 429) {
    setNotice(ChatNotice::limit(error, isGuest_));
    noteLimitRefusal(error);
  } else {
    const bool retryable = status == 0 || status >= 500;
    setNotice({[error](const A& l) { return error.message(l); },
               {},
               NoticeKind::error,
               retryable ? NoticeAction::retry : NoticeAction::none});
  }
}

void ChatController::noteLimitRefusal(const ApiException& error) {
  if (isGuest_) guestFullNoticeShown_ = true;
  const Json& body = error.body();
  if (asString(field(body, "scope")) == QLatin1String("guest_ip")) {
    std::optional<QDateTime> resetsAt = asDate(field(body, "resets_at"));
    if (!resetsAt) {
      const std::optional<Usage>& known = list_->usage();
      const std::optional<qint64> minutes = known ? known->window().minutes() : std::nullopt;
      resetsAt = tavroNow().addSecs(60 * minutes.value_or(kGuestIpBlockMinutes));
    }
    guestLimits_->blockIp(std::move(resetsAt));
  }
  const Json& usage = field(body, "usage");
  if (usage.is_object()) list_->setUsage(Usage::fromJson(usage));
}

void ChatController::dismissNotice() {
  clearNotice();
  replies_->forgetRefusedRetry();
  notify();
}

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
  return std::max<qint64>(0, window.messagesLimit().value_or(kGuestWindowMessages) - *window.messagesUsed());
}

bool GuestLimitsController::conversationFull() const {
  const std::optional<QString> currentId = inputs_.currentId();
  if (!guest() || !currentId) return false;
  if (fullConversations_.contains(*currentId)) return true;
  return inputs_.messageCount(*currentId) >= conversationLimit();
}

void ChatController::maybeGuestFullNotice() {
  if (!isGuest_ || !list_->usage()) return;
  const std::optional<GuestBlock> block = guestLimits_->guestBlock();
  if (!block || block->kind() == GuestBlockKind::ip) {
    guestFullNoticeShown_ = false;
    return;
  }
  // Once per block: dismissing it does not bring it back.
  if (guestFullNoticeShown_ || notice_.shown()) return;
  guestFullNoticeShown_ = true;
  setNotice(ChatNotice::guestFull(block->resetsAt()));
}

bool GuestLimitsController::isTierAllowed(TavroTier tier) const {
  const std::optional<Usage>& known = usage();
  if (guest()) return tier == TavroTier::quick;
  if (known && !known->tiersAllowed().isEmpty()) return known->allows(keyOf(tier));
  return true;
}

void ChatController::ensureTierAllowed() { composer_->ensureTierAllowed(); }

bool ChatController::setTier(TavroTier tier) {
  if (!composer_->setTier(tier)) return false;
  if (!isGuest_) preferences_.setString(tierPreference, keyOf(tier));
  return true;
}

}  // namespace tavro
