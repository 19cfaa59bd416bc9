// Refusals into notices, the guest's limits and the answer tier.
#include "l10n/app_localizations.h"
#include "models/enum_keys.h"
#include "chat/chat_controller.h"
#include "guest/guest_limits.h"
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

qint64 ChatController::conversationLimit() const { return tavro::guestConversationLimit(usage_); }

qint64 ChatController::characterLimit() const { return tavro::messageCharacterLimit(usage_); }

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
    if (currentId_) fullGuestConversations_.insert(*currentId_);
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
    refreshUsage();  // not awaited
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
    guestIpBlocked_ = true;
    guestIpResetsAt_ = asDate(field(body, "resets_at"));
    if (!guestIpResetsAt_) {
      const std::optional<qint64> minutes = usage_ ? usage_->window().minutes() : std::nullopt;
      guestIpResetsAt_ = tavroNow().addSecs(60 * minutes.value_or(kGuestIpBlockMinutes));
    }
  }
  const Json& usage = field(body, "usage");
  if (usage.is_object()) usage_ = Usage::fromJson(usage);
}

void ChatController::dismissNotice() {
  clearNotice();
  refusedRetry_.reset();
  notify();
}

std::optional<GuestBlock> ChatController::guestBlock(std::optional<QDateTime> now) const {
  if (!isGuest_) return std::nullopt;
  const QDateTime at = now.value_or(tavroNow());
  // A block whose moment has passed is no block, even before usage is refreshed.
  const auto inForce = [&](const std::optional<QDateTime>& resetsAt) { return !resetsAt || at < *resetsAt; };
  if (guestIpBlocked_ && inForce(guestIpResetsAt_)) return GuestBlock(GuestBlockKind::ip, guestIpResetsAt_);
  if (!usage_) return std::nullopt;
  const UsagePeriod& week = usage_->week();
  if (week.percent() >= 100 && inForce(week.resetsAt())) return GuestBlock(GuestBlockKind::week, week.resetsAt());
  const UsagePeriod& window = usage_->window();
  const bool countedOut =
      window.messagesUsed() && window.messagesLimit() && *window.messagesUsed() >= *window.messagesLimit();
  if ((countedOut || window.percent() >= 100) && inForce(window.resetsAt()))
    return GuestBlock(GuestBlockKind::window, window.resetsAt());
  return std::nullopt;
}

std::optional<qint64> ChatController::guestQuestionsLeft() const {
  if (!isGuest_ || !usage_ || !usage_->window().messagesUsed()) return std::nullopt;
  const UsagePeriod& window = usage_->window();
  return std::max<qint64>(0, window.messagesLimit().value_or(kGuestWindowMessages) - *window.messagesUsed());
}

int ChatController::guestQuestionsLeftValue() const { return int(guestQuestionsLeft().value_or(-1)); }

bool ChatController::guestConversationFull() const {
  if (!isGuest_ || !currentId_) return false;
  if (fullGuestConversations_.contains(*currentId_)) return true;
  return messagesOf(*currentId_).size() >= conversationLimit();
}

void ChatController::maybeGuestFullNotice() {
  if (!isGuest_ || !usage_) return;
  const std::optional<GuestBlock> block = guestBlock();
  if (!block || block->kind() == GuestBlockKind::ip) {
    guestFullNoticeShown_ = false;
    return;
  }
  // Once per block: dismissing it does not bring it back.
  if (guestFullNoticeShown_ || notice_.shown()) return;
  guestFullNoticeShown_ = true;
  setNotice(ChatNotice::guestFull(block->resetsAt()));
}

bool ChatController::isTierAllowed(TavroTier tier) const {
  if (isGuest_) return tier == TavroTier::quick;
  if (usage_ && !usage_->tiersAllowed().isEmpty()) return usage_->allows(keyOf(tier));
  return true;
}

void ChatController::ensureTierAllowed() { composer_->ensureTierAllowed(); }

bool ChatController::setTier(TavroTier tier) {
  if (!composer_->setTier(tier)) return false;
  if (!isGuest_) preferences_.setString(tierPreference, keyOf(tier));
  return true;
}

}  // namespace tavro
