#pragma once
// Moments, counts, percentages and durations written in the interface
// language. The locale name is the catalog's (ar, de, en, es, fr or pt).

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavro {

class AppLocalizations;

/// The moment's local time of day: "9 h 05" in French, "9:05 AM" in English,
/// the 24-hour form ("09:05") in the other languages.
QString formatTime(const QDateTime& moment, const QString& localeName);

/// The moment's local date by a CLDR skeleton ("yMMMd", "MMMd") in the language.
QString formatDateSkeleton(const QDateTime& moment, const QString& localeName, const QString& skeleton);

/// When a limit resets, relative to today: "at 21:30", "tomorrow at 9:05 AM",
/// "on Tuesday, March 5 at 9:05 AM". `now` defaults to tavroNow().
QString formatResetMoment(const AppLocalizations& l10n, const QDateTime& moment,
                          std::optional<QDateTime> now = std::nullopt);

/// Same year, month and day, compared without conversion.
bool sameDay(const QDateTime& a, const QDateTime& b);

/// Under a list from outside that was cut at reading: "Only the first
/// 10,000 entries are shown."
QString listCutNote(const AppLocalizations& l10n, qint64 shown);

/// A number with exactly that many fraction digits in the locale's decimal
/// pattern: 1.5 in English, 1,5 in French.
QString formatDecimal(double value, int fractionDigits, const QString& localeName);

/// A whole percentage (0 to 100) in the locale's percent pattern: 42% in
/// English, 42 % in French.
QString formatPercent(int percent, const QString& localeName);

/// An amount in a currency (ISO code such as "CAD") in the locale's short
/// currency format: CA$3.50 in English, 3,50 $CA in French.
QString formatCurrency(double amount, const QString& currencyCode, const QString& localeName);

/// A usage window's length: minutes below an hour or when not whole hours.
QString formatWindowDuration(const AppLocalizations& l10n, int minutes);

/// Whole minutes until the moment, rounded up; at least 1.
int minutesUntil(const QDateTime& moment, const QDateTime& now);

/// When a guest's free messages come back: "in 37 min" up to an hour ahead,
/// else the reset moment.
QString formatGuestReset(const AppLocalizations& l10n, const QDateTime& moment, const QDateTime& now);

}  // namespace tavro
