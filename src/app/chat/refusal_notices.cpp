// Refusals into notices (see refusal_notices.h).
#include "l10n/app_localizations.h"
#include "models/enum_keys.h"
#include "chat/refusal_notices.h"
#include "chat/conversation_list_controller.h"
#include "chat/guest_limits.h"
#include "chat/guest_limits_controller.h"
#include "util/preferences.h"
#include "util/clock.h"
#include "l10n/count_format.h"

namespace tavro {

namespace {

using Text = ChatNotice::Text;

/// The service's own message, else the catalog's text.
Text serverOr(const std::optional<QString>& message, QString (AppLocalizations::*fallback)() const) {
  // The message is captured by value because the text is only built when a catalog is passed in,
  // possibly after the refusal itself is gone. The fallback is thus read from whichever catalog is
  // given then.
  return [message, fallback](const AppLocalizations& l) { return message ? *message : (l.*fallback)(); };
}

Text catalog(QString (AppLocalizations::*text)() const) {
  return [text](const AppLocalizations& l) { return (l.*text)(); };
}

}  // namespace

void RefusalNotices::set(ChatNotice notice) {
  // Clearing when nothing is shown leaves the serial alone, so it does not count as a change.
  if (!notice.shown() && !notice_.shown()) return;
  notice_ = std::move(notice);
  ++serial_;
}

// Codes are tested before statuses because they say more: a 403 with the code account_required
// offers signing up, and only a 403 with none of the codes above reads as a tier refusal.
void RefusalNotices::showRefusal(const ApiException& error) {
  const QString code = error.code().value_or(QString());
  const std::optional<QString> message = error.serverMessage();
  const int status = error.statusCode();
  using A = AppLocalizations;
  if (code == QLatin1String("service_unavailable")) {
    set({catalog(&A::serviceUnavailableTitle), serverOr(message, &A::serviceUnavailableDetail), NoticeKind::error,
               NoticeAction::retry});
  } else if (code == QLatin1String("account_required")) {
    set({catalog(&A::accountRequiredTitle), serverOr(message, &A::accountRequiredDetail), NoticeKind::limit,
               NoticeAction::signUp});
  } else if (code == QLatin1String("feature_unavailable")) {
    set({catalog(&A::featureUnavailableTitle), serverOr(message, &A::featureUnavailableDetail), NoticeKind::limit,
               in_.guest() ? NoticeAction::signUp : NoticeAction::none});
  } else if (code == QLatin1String("guest_conversation_full")) {
    // Read now and captured by value, so the notice keeps the limit that applied when the refusal
    // came.
    const qint64 limit = limits_.conversationLimit();
    set({catalog(&A::guestConversationFullTitle),
               [limit](const A& l) { return l.guestConversationFullDetail(limit); }, NoticeKind::limit,
               NoticeAction::newConversation});
    // A draft has no id yet, hence nothing to mark as full.
    if (const std::optional<QString> id = in_.currentId()) limits_.markFull(*id);
  } else if (code == QLatin1String("message_too_long")) {
    const qint64 limit = limits_.messageCharacterLimit();
    // A guest is told the limit in figures, formatted for the catalog's locale; an account gets
    // the service's own words when there are some.
    Text detail = in_.guest()
                      ? Text([limit](const A& l) { return l.messageTooLongDetail(formatCount(limit, l.localeName())); })
                      : serverOr(message, &A::errorInvalidData);
    set({catalog(&A::messageTooLongTitle), std::move(detail), NoticeKind::error,
               in_.guest() ? NoticeAction::signUp : NoticeAction::none});
  } else if (status == 403) {
    set(
        {serverOr(message, &A::noticeTierNotAllowedTitle), catalog(&A::noticeTierNotAllowedDetail), NoticeKind::error});
    list_.refreshUsage();  // not awaited
  } else if (status == 409) {
    set({catalog(&A::noticeBusyTitle), catalog(&A::noticeBusyDetail), NoticeKind::info});
  } else if (status == 429) {
    set(ChatNotice::limit(error, in_.guest()));
    noteLimitRefusal(error);
  } else {
    // A status of 0 or from 500 up offers a retry, so 502 does and 404 does not.
    const bool retryable = status == 0 || status >= 500;
    set({[error](const A& l) { return error.message(l); },
               {},
               NoticeKind::error,
               retryable ? NoticeAction::retry : NoticeAction::none});
  }
}

// Called after the 429 notice is set. For a guest that notice counts as the one for the block, so
// maybeGuestFull() does not show a second one.
void RefusalNotices::noteLimitRefusal(const ApiException& error) {
  if (in_.guest()) guestFullShown_ = true;
  const Json& body = error.body();
  if (asString(field(body, "scope")) == QLatin1String("guest_ip")) {
    std::optional<QDateTime> resetsAt = asDate(field(body, "resets_at"));
    if (!resetsAt) {
      // Without a reset date the block is taken to last one usage window from now: a window of 300
      // minutes gives 60 * 300 = 18000 seconds. The constant serves when no window length is
      // known.
      const std::optional<Usage>& known = list_.usage();
      const std::optional<qint64> minutes = known ? known->window().minutes() : std::nullopt;
      resetsAt = tavroNow().addSecs(60 * minutes.value_or(kGuestIpBlockMinutes));
    }
    limits_.blockIp(std::move(resetsAt));
  }
  const Json& usage = field(body, "usage");
  if (usage.is_object()) list_.setUsage(Usage::fromJson(usage));
}

void RefusalNotices::maybeGuestFull() {
  if (!in_.guest() || !list_.usage()) return;
  const std::optional<GuestBlock> block = limits_.guestBlock();
  // No block, or one of the ip kind, arms the notice again, so the next block of another kind is
  // announced.
  if (!block || block->kind() == GuestBlockKind::ip) {
    guestFullShown_ = false;
    return;
  }
  // Once per block: dismissing it does not bring it back.
  if (guestFullShown_ || notice_.shown()) return;
  // Marked only once the notice really goes up: when another notice was in the way, the return
  // above left the flag unset and a later call can still show it.
  guestFullShown_ = true;
  set(ChatNotice::guestFull(block->resetsAt()));
}

}  // namespace tavro
