/*
 * Turns moments, numbers and durations into interface text: ICU supplies the language's patterns,
 * the catalog the sentences around them. Dates pass through bestPattern, which finds the pattern
 * for a skeleton, and then formatWithPattern, which fills it with local time. Numbers pass through
 * an ICU formatter that its maker sets up and formatNumber runs and frees. Where ICU cannot make a
 * formatter, a plain text stands in, so callers get no error to handle.
 */
#include "util/format.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QHash>
#include <memory>
#include <string>

#include "l10n/app_localizations.h"
#include "l10n/count_format.h"
#include "util/clock.h"

namespace tavro {

namespace {

// Both sides hold 16-bit UTF-16 units, so the buffer can be read as QChar; the QString copies it
// and may outlive the ICU text.
QString fromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString languageOf(const QString& localeName) {
  qsizetype cut = 0;
  while (cut < localeName.size() && localeName[cut] != QLatin1Char('_') && localeName[cut] != QLatin1Char('-')) ++cut;
  return localeName.left(cut).toLower();
}

// The catalog writes plain digits in every language; dates and numbers
// follow it so that one sentence never mixes two sets of digits.
icu::Locale icuLocale(const QString& localeName) {
  // The region is dropped, so "en_GB" and "en_US" format alike.
  const QByteArray language = languageOf(localeName).toLatin1();
  icu::Locale locale(language.constData());
  UErrorCode status = U_ZERO_ERROR;
  locale.setKeywordValue("numbers", "latn", status);
  return locale;
}

// Pattern of a CLDR skeleton in a language, looked up once per pair.
QString bestPattern(const QString& localeName, const QString& skeleton) {
  static QHash<QString, QString> cache;
  const QString key = languageOf(localeName) + QLatin1Char('|') + skeleton;
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(icuLocale(localeName), status));
  // Stays the result when ICU fails, and is cached like a found pattern, so the lookup is not
  // repeated.
  QString pattern = skeleton;
  if (U_SUCCESS(status)) {
    const icu::UnicodeString best = generator->getBestPattern(toIcu(skeleton), status);
    if (U_SUCCESS(status)) pattern = fromIcu(best);
  }
  cache.insert(key, pattern);
  return pattern;
}

// Formats the local wall-clock fields of the moment with an ICU pattern. The
// fields are handed over as if in UTC and formatted in UTC, so ICU's own idea
// of the time zone never enters.
QString formatWithPattern(const QDateTime& moment, const QString& localeName, const QString& pattern) {
  const QDateTime local = moment.toLocalTime();
  // 09:05 at UTC+2 becomes 09:05 UTC here, not 07:05, and prints as 09:05.
  const QDateTime wall(local.date(), local.time(), Qt::UTC);
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(toIcu(pattern), icuLocale(localeName), status);
  if (U_FAILURE(status)) return local.toString(QStringLiteral("HH:mm"));
  // The format takes ownership of the zone, which must be set before formatting.
  format.adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
  icu::UnicodeString out;
  format.format(static_cast<UDate>(wall.toMSecsSinceEpoch()), out);
  return fromIcu(out);
}

// Takes the formatter that ICU made (or failed to make).
QString formatNumber(icu::NumberFormat* made, UErrorCode status, double value, const QString& fallback) {
  // Owned before the status is looked at: setCurrency can fail after the formatter exists, and it
  // must be freed then too.
  std::unique_ptr<icu::NumberFormat> format(made);
  if (U_FAILURE(status) || !format) return fallback;
  icu::UnicodeString out;
  format->format(value, out);
  return fromIcu(out);
}

}  // namespace

QString formatTime(const QDateTime& moment, const QString& localeName) {
  const QString language = languageOf(localeName);
  // The quotes make the second h a literal letter; a bare one would be read as an hour field.
  if (language == QLatin1String("fr")) return moment.toLocalTime().toString(QStringLiteral("H 'h' mm"));
  if (language == QLatin1String("en")) {
    // ICU writes a narrow no-break space before the day period; the
    // interface shows "9:05 AM".
    return formatWithPattern(moment, localeName, bestPattern(localeName, QStringLiteral("jm")))
        .replace(QChar(0x202F), QLatin1Char(' '));
  }
  // H asks for hours 0 to 23 whatever the language prefers, while the j used for English follows
  // the language's own cycle.
  return formatWithPattern(moment, localeName, bestPattern(localeName, QStringLiteral("Hm")));
}

QString formatDateSkeleton(const QDateTime& moment, const QString& localeName, const QString& skeleton) {
  return formatWithPattern(moment, localeName, bestPattern(localeName, skeleton));
}

// Each date is read in its own time zone, so callers convert both moments to the same one first,
// as formatResetMoment does.
bool sameDay(const QDateTime& a, const QDateTime& b) { return a.date() == b.date(); }

QString formatResetMoment(const AppLocalizations& l10n, const QDateTime& moment, std::optional<QDateTime> now) {
  const QString localeName = l10n.localeName();
  const QDateTime local = moment.toLocalTime();
  const QDateTime present = now.value_or(tavroNow()).toLocalTime();
  const QString time = formatTime(local, localeName);
  // Calendar dates decide, not the distance: at 23:00, a reset two hours later is no longer today.
  // A moment before today falls through to the dated form.
  if (sameDay(local, present)) return l10n.resetAt(time);
  if (sameDay(local, present.addSecs(24 * 60 * 60))) return l10n.resetTomorrowAt(time);
  const QString date = formatWithPattern(local, localeName, bestPattern(localeName, QStringLiteral("MMMMEEEEd")));
  return l10n.resetOnDateAt(date, time);
}

QString listCutNote(const AppLocalizations& l10n, qint64 shown) {
  return l10n.listCutNote(formatCount(shown, l10n.localeName()));
}

QString formatDecimal(double value, int fractionDigits, const QString& localeName) {
  UErrorCode status = U_ZERO_ERROR;
  icu::NumberFormat* format = icu::NumberFormat::createInstance(icuLocale(localeName), status);
  if (U_SUCCESS(status) && format) {
    // The minimum pads and the maximum rounds: with one digit, 2 gives 2.0 and 2.04 gives 2.0 as
    // well.
    format->setMinimumFractionDigits(fractionDigits);
    format->setMaximumFractionDigits(fractionDigits);
  }
  return formatNumber(format, status, value, QString::number(value, 'f', fractionDigits));
}

QString formatPercent(int percent, const QString& localeName) {
  UErrorCode status = U_ZERO_ERROR;
  icu::NumberFormat* format = icu::NumberFormat::createPercentInstance(icuLocale(localeName), status);
  // The percent format multiplies by 100, so 42 goes in as 0.42; dividing by an integer 100 would
  // cut it to 0.
  return formatNumber(format, status, percent / 100.0, QString::number(percent) + QLatin1Char('%'));
}

QString formatCurrency(double amount, const QString& currencyCode, const QString& localeName) {
  UErrorCode status = U_ZERO_ERROR;
  icu::NumberFormat* format = icu::NumberFormat::createCurrencyInstance(icuLocale(localeName), status);
  if (U_SUCCESS(status) && format) {
    // setCurrency reads up to a terminating null, so the code is kept in a named string for the
    // call. If it fails, the status leads formatNumber to the fallback, such as "3.50 CAD".
    const std::u16string code = currencyCode.toStdU16String();
    format->setCurrency(code.c_str(), status);
  }
  return formatNumber(format, status, amount, QString::number(amount, 'f', 2) + QLatin1Char(' ') + currencyCode);
}

QString formatWindowDuration(const AppLocalizations& l10n, int minutes) {
  // 300 minutes become 5 hours, while 90 stay minutes.
  if (minutes < 60 || minutes % 60 != 0) return l10n.windowMinutes(minutes);
  return l10n.windowHours(minutes / 60);
}

int minutesUntil(const QDateTime& moment, const QDateTime& now) {
  const qint64 seconds = now.msecsTo(moment) / 1000;  // cut toward zero
  if (seconds <= 0) return 1;
  // Adding 59 rounds up: 60 seconds give 1 minute, 61 give 2.
  return static_cast<int>((seconds + 59) / 60);
}

QString formatGuestReset(const AppLocalizations& l10n, const QDateTime& moment, const QDateTime& now) {
  const int minutes = minutesUntil(moment, now);
  if (minutes <= 60) return l10n.inMinutes(minutes);
  // Reached from 61 minutes on; the same now is passed so that both steps judge from one present.
  return formatResetMoment(l10n, moment, now);
}

}  // namespace tavro
