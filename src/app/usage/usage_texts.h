#pragma once
// The wording of usage: reset countdowns, short durations, forecasts, the
// meters' texts and colours, and the credit balance.

#include <QDateTime>
#include <QString>
#include <optional>

#include "models/usage.h"

namespace tavro {

class AppLocalizations;

/// "in 2 h 5 min" up to 12 hours ahead, else the day and time.
QString formatResetCountdown(const AppLocalizations& l10n, const QDateTime& reset, const QDateTime& now);
/// Whole minutes rounded up (at least 1), in minutes below an hour, else hours and minutes.
QString formatShortDuration(const AppLocalizations& l10n, qint64 msecs);
/// When the pace runs out: "in about 12 min", "tonight", "tomorrow morning"…
QString forecastMoment(const AppLocalizations& l10n, const QDateTime& exhausts, const QDateTime& now);
/// The forecast's sentence, followed by its reset when it has one.
QString forecastSentence(const AppLocalizations& l10n, const UsageForecast& forecast, const QDateTime& now);

/// The fill of a meter.
enum class MeterTone { accent, warning, danger };
/// The page's meter: danger from 100, warning from 80.
MeterTone meterTone(qint64 percent);
/// The compact gauge: danger from 100, else accent.
MeterTone gaugeTone(qint64 percent);

/// The length of the session window: its own minutes, else 180 for a guest and 300.
int windowMinutes(const std::optional<Usage>& usage, bool guest);

/// The texts of one meter at `now`.
struct MeterTexts {
  /// "42% used", or "—" without a period.
  QString used;
  /// "Resets in 2 h", "Starts with your next message" or "Unavailable".
  QString reset;
  /// What a screen reader says of the whole meter.
  QString accessible;
};
MeterTexts meterTexts(const AppLocalizations& l10n, const QString& label, const std::optional<UsagePeriod>& period,
                      const QDateTime& now);
/// The compact gauge's: the percent alone and the reset moment.
MeterTexts gaugeTexts(const AppLocalizations& l10n, const QString& label, const std::optional<UsagePeriod>& period,
                      const QDateTime& now);

/// The credit balance: "—" without one, a negative balance as zero.
QString creditBalanceText(const AppLocalizations& l10n, std::optional<double> balanceCad);

}  // namespace tavro
