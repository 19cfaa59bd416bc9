/*
 * Derives a language's clock from ICU's hour-and-minute pattern and converts between hours of the
 * day and wheel rows. clockForm gets the pattern, finds its hour and day-period letters, then
 * builds the labels and picks the period wheel's side. ClockWheels keeps the latest result in
 * form_ and replaces it when the language changes; its conversions read the clock type from there.
 */
#include "automations/clock_wheels.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>

#include <QLocale>
#include <algorithm>
#include <memory>

#include "l10n/l10n.h"

namespace tavro {

namespace {

QString fromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocaleOf(const QString& localeName) {
  // Only the language part counts: "en_GB" and "en-GB" both become "en", so a region's own clock
  // habit has no effect.
  const QByteArray language = localeName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLatin1();
  return icu::Locale(language.constData());
}

// The language's pattern for an hour and a minute ("h:mm a", "HH:mm").
QString hourMinutePattern(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status)) return QStringLiteral("HH:mm");
  // In a skeleton, "j" asks for the locale's preferred hour letter, so the answer tells a 12-hour
  // clock from a 24-hour one.
  const icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString(u"jm"), status);
  return U_SUCCESS(status) ? fromIcu(best) : QStringLiteral("HH:mm");
}

struct PatternFields {
  QChar hour = u'H';
  int hourWidth = 2;
  qsizetype hourAt = -1;
  qsizetype periodAt = -1;
};

// The hour and day-period fields of a pattern, quoted literals skipped.
PatternFields fieldsOf(const QString& pattern) {
  PatternFields fields;
  bool quoted = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'\'') {
      // A doubled quote, which stands for an apostrophe, flips this twice and so leaves the state
      // as it was.
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (fields.hourAt < 0 && (c == u'h' || c == u'H' || c == u'K' || c == u'k')) {
      fields.hour = c;
      fields.hourAt = i;
      qsizetype end = i;
      while (end < pattern.size() && pattern[end] == c) ++end;
      fields.hourWidth = int(end - i);
    } else if (fields.periodAt < 0 && (c == u'a' || c == u'b' || c == u'B')) {
      fields.periodAt = i;
    }
  }
  return fields;
}

QString hourLabel(const PatternFields& fields, int hour) {
  // The letter sets the numbering: hour 0 shows as 12 under h, 0 under K and H, and 24 under k.
  // The width pads it, so 7 is "07" for "HH" and "7" for "H".
  int shown = hour;
  if (fields.hour == u'h') shown = hour % 12 == 0 ? 12 : hour % 12;
  else if (fields.hour == u'K') shown = hour % 12;
  else if (fields.hour == u'k') shown = hour == 0 ? 24 : hour;
  return QStringLiteral("%1").arg(shown, std::min(fields.hourWidth, 2), 10, QLatin1Char('0'));
}

}  // namespace

ClockForm clockForm(const QString& localeName) {
  const icu::Locale locale = icuLocaleOf(localeName);
  const PatternFields fields = fieldsOf(hourMinutePattern(locale));
  ClockForm form;
  form.twelveHour = fields.hour == u'h' || fields.hour == u'K';
  for (int hour = 0; hour < (form.twelveHour ? 12 : 24); ++hour) form.hours << hourLabel(fields, hour);
  if (!form.twelveHour) return form;
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(locale, status);
  int32_t count = 0;
  const icu::UnicodeString* names = U_SUCCESS(status) ? symbols.getAmPmStrings(count) : nullptr;
  if (names && count >= 2) form.periods = {fromIcu(names[0]), fromIcu(names[1])};
  else form.periods = {QStringLiteral("AM"), QStringLiteral("PM")};
  // In "h:mm a" the period comes after the hour, so it stands on the right in English and on the
  // left in a right-to-left language. A pattern that starts with the period swaps the two.
  const bool periodFirst = fields.periodAt >= 0 && fields.periodAt < fields.hourAt;
  const bool rightToLeft = QLocale(localeName).textDirection() == Qt::RightToLeft;
  // A right-to-left line shows the hour and minute as one left-to-right run,
  // so what follows it in the pattern stands on its left.
  form.periodOnLeft = periodFirst != rightToLeft;
  return form;
}

ClockWheels::ClockWheels(QObject* parent) : QObject(parent) {
  L10n* l10n = L10n::instance();
  form_ = clockForm(l10n ? l10n->language() : QStringLiteral("en"));
  if (l10n) connect(l10n, &L10n::languageChanged, this, [this, l10n] { setLocaleName(l10n->language()); });
}

void ClockWheels::setLocaleName(const QString& localeName) {
  form_ = clockForm(localeName);
  emit formChanged();
}

QStringList ClockWheels::minuteLabels() const {
  QStringList labels;
  for (int minute = 0; minute < 60; ++minute) labels << QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
  return labels;
}

int ClockWheels::hourIndex(int hour) const {
  const int h = std::clamp(hour, 0, 23);
  return form_.twelveHour ? h % 12 : h;
}

int ClockWheels::periodIndex(int hour) const { return std::clamp(hour, 0, 23) >= 12 ? 1 : 0; }

// Reverses hourIndex and periodIndex: 13 on a 12-hour clock is row 1 with period 1, and 1 + 12
// gives 13 again. Row 0 is midnight with period 0 and noon with period 1.
int ClockWheels::hourAt(int hourIndex, int periodIndex) const {
  if (!form_.twelveHour) return std::clamp(hourIndex, 0, 23);
  return std::clamp(hourIndex, 0, 11) + (periodIndex == 1 ? 12 : 0);
}

}  // namespace tavro

#include "moc_clock_wheels.cpp"
