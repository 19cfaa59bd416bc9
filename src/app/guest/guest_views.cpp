/*
 * Turns the guest's limits, usage and a given time into the texts and numbers the guest views
 * show. The functions keep no state and take the time from the caller, who has to call again for
 * the countdown to advance.
 */
#include "guest/guest_views.h"

#include <algorithm>

#include "l10n/app_localizations.h"
#include "chat/guest_limits_controller.h"
#include "util/format.h"

namespace tavro {

namespace {

constexpr qint64 kGuestNudgeMost = 3;
constexpr int kGuestRingMostMinutes = 60;

}  // namespace

std::optional<GuestNudge> guestNudgeFor(const GuestLimitsController& limits, const QDateTime& now) {
  const std::optional<qint64> left = limits.questionsLeft();
  if (!left || *left < 1 || *left > kGuestNudgeMost) return std::nullopt;
  if (limits.guestBlock(now)) return std::nullopt;
  return GuestNudge{*left};
}

GuestQuotaLineView guestQuotaLine(const AppLocalizations& l10n, std::optional<qint64> questionsLeft,
                                  const std::optional<QDateTime>& resetsAt, const QDateTime& now) {
  QStringList parts;
  if (questionsLeft) parts << l10n.guestQuestionsLeft(*questionsLeft);
  // A reset that is due or past is left out while the count stays; with neither part the text is
  // empty.
  if (resetsAt && now < *resetsAt) parts << l10n.guestResetsWhen(formatGuestReset(l10n, *resetsAt, now));
  return {parts.join(QStringLiteral(" · ")), questionsLeft && *questionsLeft <= kGuestNudgeMost};
}

GuestLimitView guestLimitView(const AppLocalizations& l10n, const GuestBlock& block,
                              const std::optional<Usage>& usage, const QDateTime& now) {
  GuestLimitView view;
  switch (block.kind()) {
    case GuestBlockKind::ip: view.reason = l10n.noticeGuestIpTitle(); break;
    case GuestBlockKind::week: view.reason = l10n.guestLimitWeekTitle(); break;
    case GuestBlockKind::window: view.reason = l10n.guestLimitUsed(guestWindowLimit(usage)); break;
  }
  const std::optional<QDateTime>& end = block.resetsAt();
  // An unknown or past end leaves only the reason set, so the ring and the come-back line are
  // built just for a moment still ahead.
  if (!end || now >= *end) return view;
  const int minutes = minutesUntil(*end, now);
  if (minutes <= kGuestRingMostMinutes) {
    view.ring = true;
    // The share is measured against the whole window: 45 minutes left of 180 gives 0.25. The
    // larger value as divisor keeps it from passing 1 when the window is shorter than the time
    // left, as 45 against 30 gives 45 / 45.
    view.progress = double(minutes) / double(std::max<qint64>(minutes, guestWindowMinutes(usage)));
    view.ringLabel = l10n.minutesShort(minutes);
  }
  view.backLine = l10n.guestLimitBack(formatGuestReset(l10n, *end, now));
  return view;
}

QString guestModeLine(const AppLocalizations& l10n, const std::optional<Usage>& usage) {
  return l10n.guestModeLine(guestWindowLimit(usage), formatWindowDuration(l10n, int(guestWindowMinutes(usage))));
}

}  // namespace tavro
