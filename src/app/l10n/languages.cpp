#include "l10n/languages.h"

#include <stdexcept>

#include "l10n/app_localizations_ar.h"
#include "l10n/app_localizations_de.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_es.h"
#include "l10n/app_localizations_fr.h"
#include "l10n/app_localizations_pt.h"

namespace tavro {

const QStringList& supportedLanguageCodes() {
  static const QStringList codes{QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("en"),
                                 QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("pt")};
  return codes;
}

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
  const QString code = languageCode(locale);
  if (code == u"ar") return std::make_unique<AppLocalizationsAr>();
  if (code == u"de") return std::make_unique<AppLocalizationsDe>();
  if (code == u"en") return std::make_unique<AppLocalizationsEn>();
  if (code == u"es") return std::make_unique<AppLocalizationsEs>();
  if (code == u"fr") return std::make_unique<AppLocalizationsFr>();
  if (code == u"pt") return std::make_unique<AppLocalizationsPt>();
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
    for (const LanguageName& language : languageNames())
      if (language.code == code) return code;
  }
  return QStringLiteral("en");
}

QString resolveLanguage(const QStringList& preferred) {
  QList<QLocale> locales;
  locales.reserve(preferred.size());
  for (const QString& name : preferred) locales.append(QLocale(name));
  return resolveLanguage(locales);
}

}  // namespace tavro
