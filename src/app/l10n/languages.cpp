/*
 * Reduces a locale to its language code and matches that code against what the catalog offers.
 * Looking up a catalog throws when the code has none, whereas resolution walks a preference list
 * and settles on English. Locale names are first parsed into locales, so both resolveLanguage
 * overloads share one search.
 */
#include "l10n/languages.h"

#include <stdexcept>

namespace tavro {

const QStringList& supportedLanguageCodes() { return AppLocalizations::supportedLanguages(); }

const QList<LanguageName>& languageNames() {
  static const QList<LanguageName> names{
      {QStringLiteral("fr"), QStringLiteral("Français")}, {QStringLiteral("en"), QStringLiteral("English")},
      {QStringLiteral("es"), QStringLiteral("Español")},  {QStringLiteral("pt"), QStringLiteral("Português")},
      {QStringLiteral("de"), QStringLiteral("Deutsch")},  {QStringLiteral("ar"), QStringLiteral("العربية")}};
  return names;
}

QString languageCode(const QLocale& locale) { return QLocale::languageToCode(locale.language()); }

bool isSupported(const QLocale& locale) { return supportedLanguageCodes().contains(languageCode(locale)); }

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale) {
  if (std::unique_ptr<AppLocalizations> catalog = AppLocalizations::create(languageCode(locale))) return catalog;
  // The C locale's BCP 47 name reads "en", which would name the wrong locale.
  const QString name = locale.language() == QLocale::C ? QStringLiteral("C") : locale.bcp47Name();
  throw std::invalid_argument(QStringLiteral("AppLocalizations: the catalog was asked to load the unsupported "
                                             "locale \"%1\"; it supports only %2.")
                                  .arg(name, supportedLanguageCodes().join(QStringLiteral(", ")))
                                  .toStdString());
}

QString resolveLanguage(const QList<QLocale>& preferred) {
  for (const QLocale& locale : preferred) {
    const QString code = languageCode(locale);
    // Matches against the picker's list rather than supportedLanguageCodes(), so a new language
    // must be entered there too to be chosen. With it-IT, pt-BR, en, the first has no entry and
    // the second returns "pt".
    for (const LanguageName& language : languageNames())
      if (language.code == code) return code;
  }
  return QStringLiteral("en");
}

QString resolveLanguage(const QStringList& preferred) {
  QList<QLocale> locales;
  locales.reserve(preferred.size());
  // A name Qt cannot parse becomes the C locale, which matches no entry and is passed over.
  for (const QString& name : preferred) locales.append(QLocale(name));
  return resolveLanguage(locales);
}

}  // namespace tavro
