/*
 * Formats amounts by taking ICU's currency pattern for a language and putting a chosen symbol
 * where the pattern has its currency sign. The public functions pick the symbol and the number of
 * decimals, then meet in one formatter that joins pattern, symbol and locale. Only the language
 * part of the locale name counts, so regions of one language share a format. Patterns are kept in
 * a process-wide cache without a lock, which expects calls from one thread at a time.
 */
#include "usage/money_format.h"

#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/ucurr.h>

#include <QHash>
#include <cmath>
#include <memory>

#include "l10n/app_localizations.h"

namespace tavro {

namespace {

QString moneyFromIcu(const icu::UnicodeString& text) {
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString moneyToIcu(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

// Cuts at the first "_" or "-": "fr_CA" and "fr-FR" both give "fr", which is also the cache key
// for patterns.
QString moneyLanguageOf(const QString& localeName) {
  qsizetype cut = 0;
  while (cut < localeName.size() && localeName[cut] != QLatin1Char('_') && localeName[cut] != QLatin1Char('-')) ++cut;
  return localeName.left(cut).toLower();
}

// Plain digits in every language, as the catalog writes them.
icu::Locale moneyIcuLocale(const QString& language) {
  icu::Locale locale(language.toLatin1().constData());
  UErrorCode status = U_ZERO_ERROR;
  locale.setKeywordValue("numbers", "latn", status);
  return locale;
}

// The language's currency pattern, looked up once per language.
QString moneyCurrencyPattern(const QString& language) {
  static QHash<QString, QString> cache;
  if (auto it = cache.constFind(language); it != cache.constEnd()) return *it;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(moneyIcuLocale(language), status));
  // Stands in when ICU gives no decimal format for the language. It is cached like a real pattern,
  // so a failed lookup is not tried again.
  QString pattern = QStringLiteral("\u00A4#,##0.00");
  if (U_SUCCESS(status)) {
    if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get())) {
      icu::UnicodeString out;
      pattern = moneyFromIcu(decimal->toPattern(out));
    }
  }
  cache.insert(language, pattern);
  return pattern;
}

// The pattern with the symbol quoted in place of the currency sign. A symbol
// of letters touching the number gets a no-break space, as the languages'
// own currency spacing does ("USD 12.50", never "USD12.50").
QString moneyWithSymbol(const QString& pattern, const QString& symbol) {
  QString quoted = symbol;
  // In an ICU pattern, quotes make text literal, so a symbol containing "#" or "." is not read as
  // pattern syntax. An apostrophe inside the quotes must be doubled.
  quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
  quoted = QLatin1Char('\'') + quoted + QLatin1Char('\'');
  const auto isDigitSlot = [](QChar c) { return c == u'#' || c == u'0'; };
  QString out;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != QChar(0x00A4)) {
      out += pattern[i];
      continue;
    }
    // Only a digit slot directly beside the sign counts as touching. "¤#,##0.00" with "USD" gets a
    // no-break space after the symbol, with "$" it gets none, and a pattern that already has a
    // space there gets no second one.
    const bool numberBefore = i > 0 && isDigitSlot(pattern[i - 1]);
    const bool numberAfter = i + 1 < pattern.size() && isDigitSlot(pattern[i + 1]);
    if (numberBefore && !symbol.isEmpty() && symbol.front().isLetter()) out += QChar(0x00A0);
    out += quoted;
    if (numberAfter && !symbol.isEmpty() && symbol.back().isLetter()) out += QChar(0x00A0);
  }
  return out;
}

QString moneyFormatWith(const QString& localeName, double amount, const QString& symbol, int decimals) {
  const QString language = moneyLanguageOf(localeName);
  const icu::Locale locale = moneyIcuLocale(language);
  UErrorCode status = U_ZERO_ERROR;
  // The format below takes ownership of this object, so it must not be deleted here.
  auto* symbols = new icu::DecimalFormatSymbols(locale, status);
  icu::DecimalFormat format(moneyToIcu(moneyWithSymbol(moneyCurrencyPattern(language), symbol)), symbols, status);
  const QString fallback = QString::number(amount, 'f', decimals) + QLatin1Char(' ') + symbol;
  // One check covers both ICU constructors, since they share the status. The fallback is plain,
  // such as "12.50 USD", without the language's separators.
  if (U_FAILURE(status)) return fallback;
  // Minimum and maximum together override the decimals written in the pattern: 0 removes its
  // ".00", and 2 keeps trailing zeros.
  format.setMinimumFractionDigits(decimals);
  format.setMaximumFractionDigits(decimals);
  // ICU rounds ties to even by default. With half up, 2.5 at no decimals gives 3, not 2.
  format.setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
  icu::UnicodeString out;
  format.format(amount, out);
  return moneyFromIcu(out);
}

}  // namespace

// A code that isn't three characters long never reaches ICU and gets 2, as does a failed lookup.
int currencyDecimals(const QString& currencyCode) {
  const std::u16string code = currencyCode.toUpper().toStdU16String();
  if (code.size() != 3) return 2;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t digits = ucurr_getDefaultFractionDigits(code.c_str(), &status);
  return U_SUCCESS(status) && digits >= 0 ? digits : 2;
}

QString formatCad(const QString& localeName, double amount) {
  // The test is on the unrounded amount: 12 shows no decimals, but 19.999 is not whole and shows
  // as 20.00. Infinite and NaN values take two decimals.
  const bool whole = std::isfinite(amount) && amount == std::floor(amount);
  return moneyFormatWith(localeName, amount, QStringLiteral("$"), whole ? 0 : 2);
}

QString formatXaf(const QString& localeName, double amount) {
  return moneyFormatWith(localeName, amount, QStringLiteral("FCFA"), 0);
}

QString formatMoney(const QString& currencyCode, const QString& localeName, double amount) {
  const QString code = currencyCode.toUpper();
  if (code == QLatin1String("CAD")) return formatCad(localeName, amount);
  if (code == QLatin1String("XAF") || code == QLatin1String("XOF")) return formatXaf(localeName, amount);
  return moneyFormatWith(localeName, amount, code, currencyDecimals(code));
}

QString formatMoneyOrDash(const AppLocalizations& l10n, std::optional<double> amount, const QString& currencyCode) {
  if (!amount) return QStringLiteral("—");
  return formatMoney(currencyCode, l10n.localeName(), *amount);
}

}  // namespace tavro
