/*
 * Words a past moment by its age, from "now" and minutes through today and yesterday to a full
 * date, or as a short message stamp. Both forms first turn the moment and the present into local
 * time, so days are compared on one calendar.
 */
#include "util/last_active.h"

#include "l10n/app_localizations.h"
#include "util/clock.h"
#include "util/format.h"

namespace tavro {

QString formatLastActive(const AppLocalizations& l10n, const QDateTime& moment, std::optional<QDateTime> now) {
  const QDateTime local = moment.toLocalTime();
  const QDateTime present = now.value_or(tavroNow()).toLocalTime();
  const qint64 seconds = local.secsTo(present);
  // A moment ahead of the present gives a negative count and also reads as now.
  if (seconds < 60) return l10n.lastActiveNow();
  // Comes before the date checks: at 00:10, 23:50 is 20 minutes ago, not yesterday.
  if (seconds < 60 * 60) return l10n.lastActiveMinutes(int(seconds / 60));
  const QString localeName = l10n.localeName();
  if (local.date() == present.date()) return l10n.lastActiveToday(formatTime(local, localeName));
  if (local.date() == present.addSecs(-24 * 60 * 60).date())
    return l10n.lastActiveYesterday(formatTime(local, localeName));
  return l10n.lastActiveOn(formatDateSkeleton(local, localeName, QStringLiteral("yMMMMd")));
}

QString formatLastActive(const QDateTime& moment) { return formatLastActive(AppLocalizations::of(), moment); }

QString formatSentAt(const AppLocalizations& l10n, const QDateTime& moment, std::optional<QDateTime> now) {
  const QDateTime local = moment.toLocalTime();
  const QDateTime present = now.value_or(tavroNow()).toLocalTime();
  const QString localeName = l10n.localeName();
  if (local.date() == present.date()) return formatTime(local, localeName);
  // On January 2, a message from December 30 shows its year.
  const bool thisYear = local.date().year() == present.date().year();
  return formatDateSkeleton(local, localeName, thisYear ? QStringLiteral("MMMd") : QStringLiteral("yMMMd"));
}

}  // namespace tavro
