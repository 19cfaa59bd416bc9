#pragma once
// The catalog's languages: which locales it supports, their own names, the
// lookup of a language's catalog and the choice of the interface language.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

#include "l10n/app_localizations.h"

namespace tavro {

/// A language code and the language's name in that language.
struct LanguageName {
  QString code;
  QString name;
};

/// The supported codes, in the catalog's order (the build's language list:
/// ar, de, en, es, fr, pt).
const QStringList& supportedLanguageCodes();

/// Own names of the six languages, in the order the language picker lists
/// them: fr, en, es, pt, de, ar.
const QList<LanguageName>& languageNames();

/// The language subtag of a locale as Qt reports it (deprecated codes such as
/// "iw" already replaced by their current ones).
QString languageCode(const QLocale& locale);

/// True when the locale's language is one of the six; region and script are ignored.
bool isSupported(const QLocale& locale);

/// A new catalog for the locale's language, its `localeName` the two-letter
/// code. Any other language is a programming error: throws
/// std::invalid_argument naming the locale.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale);

/// The first preferred locale whose language the catalog has, as its code;
/// "en" when none has (or the list is empty).
QString resolveLanguage(const QList<QLocale>& preferred);
/// The same for locale names such as "pt-BR" (QLocale::uiLanguages()).
QString resolveLanguage(const QStringList& preferred);

}  // namespace tavro
