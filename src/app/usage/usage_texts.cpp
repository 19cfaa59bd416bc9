/*
 * Turns usage figures and moments into localized wording and the colour tones of the meters. Each
 * function that depends on the present takes it as `now`, and nothing is kept between calls.
 * Distances are measured in milliseconds between the two moments, while today and tomorrow come
 * from comparing local calendar days. meterTexts and gaugeTexts settle the visible strings, then
 * share one helper that adds the spoken form.
 */
#include "usage/usage_texts.h"

#include <algorithm>

#include "l10n/app_localizations.h"
#include "usage/money_format.h"
#include "util/format.h"

namespace tavro {

namespace {

constexpr qint64 kUsageTextHour = 60 * 60;
constexpr qint64 kUsageTextDay = 24 * kUsageTextHour;

}  // namespace

// Seconds are cut before minutes round up: 60900 ms is 60 s and gives 1 minute, while 61000 ms
// gives 2. Zero and negative spans give 1.
QString formatShortDuration(const AppLocalizations& l10n, qint64 msecs) {
  const qint64 seconds = msecs / 1000;  // cut toward zero
  const qint64 minutes = seconds > 0 ? (seconds + 59) / 60 : 1;
  // Tested after the rounding, so 3541 s already counts as 60 minutes and reads as one hour.
  if (minutes < 60) return l10n.minutesShort(minutes);
  const qint64 rest = minutes % 60;
  return rest == 0 ? l10n.durationHours(minutes / 60) : l10n.durationHoursMinutes(minutes / 60, rest);
}

QString formatResetCountdown(const AppLocalizations& l10n, const QDateTime& reset, const QDateTime& now) {
  const qint64 msecs = now.msecsTo(reset);
  // A reset already past has a negative span, so it lands here too and reads as one minute ahead.
  if (msecs <= 12 * kUsageTextHour * 1000) return l10n.inDuration(formatShortDuration(l10n, msecs));
  const QString localeName = l10n.localeName();
  const QDateTime local = reset.toLocalTime();
  const QDateTime present = now.toLocalTime();
  const QString time = formatTime(local, localeName);
  if (sameDay(local, present)) return l10n.resetAt(time);
  if (sameDay(local, present.addSecs(kUsageTextDay))) return l10n.resetTomorrowAt(time);
  // Below six days the weekday alone names one day; from there on the date is added, before
  // today's own weekday can come round again.
  if (msecs >= 6 * kUsageTextDay * 1000)
    return l10n.resetOnDateAt(formatDateSkeleton(local, localeName, QStringLiteral("MMMMEEEEd")), time);
  return l10n.resetWeekdayAt(formatDateSkeleton(local, localeName, QStringLiteral("EEEE")), time);
}

QString forecastMoment(const AppLocalizations& l10n, const QDateTime& exhausts, const QDateTime& now) {
  const qint64 msecs = now.msecsTo(exhausts);
  // Cut down, not up: 12 min 50 s gives 12, and a moment already past gives 1.
  if (msecs <= 50 * 60 * 1000) return l10n.forecastInMinutes(std::max<qint64>(1, msecs / 60000));
  const QDateTime local = exhausts.toLocalTime();
  const QDateTime present = now.toLocalTime();
  const int hour = local.time().hour();
  const bool today = sameDay(local, present);
  const bool tomorrow = sameDay(local, present.addSecs(kUsageTextDay));
  if (today && (hour >= 22 || hour < 5)) return l10n.forecastTonight();
  // The small hours belong to the evening before them: at 20:00, 02:00 the next day is tonight,
  // but at 09:00 it falls through to tomorrow morning.
  if (tomorrow && hour < 5 && present.time().hour() >= 12) return l10n.forecastTonight();
  const QString localeName = l10n.localeName();
  if (today) {
    const QString time = formatTime(local, localeName);
    return hour < 18 ? l10n.forecastAround(time) : l10n.forecastThisEvening(time);
  }
  if (tomorrow) {
    if (hour < 12) return l10n.forecastTomorrowMorning();
    if (hour < 18) return l10n.forecastTomorrowAfternoon();
    return l10n.forecastTomorrowEvening();
  }
  if (msecs >= 6 * kUsageTextDay * 1000) return l10n.forecastOnDate(formatDateSkeleton(local, localeName, QStringLiteral("MMMMd")));
  return l10n.forecastWeekday(formatDateSkeleton(local, localeName, QStringLiteral("EEEE")));
}

QString forecastSentence(const AppLocalizations& l10n, const UsageForecast& forecast, const QDateTime& now) {
  const QString moment = forecastMoment(l10n, forecast.exhaustsAt(), now);
  QString sentence = forecast.isWindow() ? l10n.forecastWindow(moment) : l10n.forecastWeek(moment);
  if (forecast.resetsAt())
    sentence += QLatin1Char(' ') + l10n.forecastResets(formatResetCountdown(l10n, *forecast.resetsAt(), now));
  return sentence;
}

MeterTone meterTone(qint64 percent) {
  if (percent >= 100) return MeterTone::danger;
  return percent >= 80 ? MeterTone::warning : MeterTone::accent;
}

MeterTone gaugeTone(qint64 percent) { return percent >= 100 ? MeterTone::danger : MeterTone::accent; }

int windowMinutes(const std::optional<Usage>& usage, bool guest) {
  // Zero or negative minutes in the record count as missing and take the fallback.
  if (usage && usage->window().minutes() && *usage->window().minutes() > 0)
    return static_cast<int>(*usage->window().minutes());
  return guest ? 180 : 300;
}

namespace {

MeterTexts usageTextTextsOf(const AppLocalizations& l10n, const QString& label, const std::optional<UsagePeriod>& period,
                   const QString& used, const QString& reset) {
  // Worked out from the period again, since `used` may be the gauge's bare percent or a dash.
  const QString spoken = period ? l10n.usageUsed(formatPercent(static_cast<int>(period->percent()), l10n.localeName()))
                                : l10n.usageUnavailable();
  // Filled by position, so the order must follow the fields of MeterTexts; all three are strings,
  // and a swap would still compile.
  return {used, reset, label + QStringLiteral(". ") + spoken + QStringLiteral(". ") + reset};
}

}  // namespace

MeterTexts meterTexts(const AppLocalizations& l10n, const QString& label, const std::optional<UsagePeriod>& period,
                      const QDateTime& now) {
  if (!period) return usageTextTextsOf(l10n, label, period, QStringLiteral("—"), l10n.usageUnavailable());
  const QString used = l10n.usageUsed(formatPercent(static_cast<int>(period->percent()), l10n.localeName()));
  // A period with no reset moment is worded as one that the next message will start.
  const QString reset = period->resetsAt() ? l10n.usageResets(formatResetCountdown(l10n, *period->resetsAt(), now))
                                           : l10n.usageStartsNextMessage();
  return usageTextTextsOf(l10n, label, period, used, reset);
}

MeterTexts gaugeTexts(const AppLocalizations& l10n, const QString& label, const std::optional<UsagePeriod>& period,
                      const QDateTime& now) {
  if (!period) return usageTextTextsOf(l10n, label, period, QStringLiteral("—"), l10n.usageUnavailable());
  const QString used = formatPercent(static_cast<int>(period->percent()), l10n.localeName());
  const QString reset = period->resetsAt() ? l10n.usageResets(formatResetMoment(l10n, *period->resetsAt(), now))
                                           : l10n.usageStartsNextMessage();
  return usageTextTextsOf(l10n, label, period, used, reset);
}

QString creditBalanceText(const AppLocalizations& l10n, std::optional<double> balanceCad) {
  if (!balanceCad) return QStringLiteral("—");
  return formatCad(l10n.localeName(), std::max(0.0, *balanceCad));
}

}  // namespace tavro
