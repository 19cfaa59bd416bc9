#include "l10n/count_format.h"

#include <unicode/numfmt.h>

#include <memory>

namespace tavro {

namespace {

// The catalog writes plain digits in every language; counts follow it so
// that one sentence never mixes two sets of digits.
icu::Locale latinDigitsLocale(const QString& localeName) {
  qsizetype cut = 0;
  while (cut < localeName.size() && localeName[cut] != QLatin1Char('_') && localeName[cut] != QLatin1Char('-')) ++cut;
  const QByteArray language = localeName.left(cut).toLower().toLatin1();
  icu::Locale locale(language.constData());
  UErrorCode status = U_ZERO_ERROR;
  locale.setKeywordValue("numbers", "latn", status);
  return locale;
}

}  // namespace

QString formatCount(qint64 value, const QString& localeName) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(latinDigitsLocale(localeName), status));
  if (U_FAILURE(status) || !format) return QString::number(value);
  icu::UnicodeString out;
  format->format(static_cast<double>(value), out);
  return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

QString formatCounter(qint64 count, qint64 max, const QString& localeName) {
  return QChar(0x200E) + formatCount(count, localeName) + QStringLiteral(" / ") + formatCount(max, localeName);
}

}  // namespace tavro
