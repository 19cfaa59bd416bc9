/*
 * Manages the single catalog scope that C++ and QML share. The constructor registers the object in
 * a file-level pointer, which create() and AppLocalizations::of() read, ending the program if it
 * is not set. A language switch changes the current catalog; each catalog is looked up once per
 * language code and then reused.
 */
#include "l10n/l10n.h"

#include <QJSEngine>
#include <QLocale>

#include "l10n/languages.h"
#include "l10n/count_format.h"

namespace tavro {
namespace {
L10n* installed = nullptr;
}

L10n::L10n(const QString& language, QObject* parent) : QObject(parent) {
  if (installed) qFatal("L10n: a catalog scope already exists");
  current_ = catalogFor(language);
  installed = this;
}

L10n::~L10n() {
  if (installed == this) installed = nullptr;
}

L10n* L10n::instance() { return installed; }

L10n* L10n::create(QQmlEngine*, QJSEngine*) {
  if (!installed) qFatal("L10n: QML asked for the catalog before start-up made its scope");
  // The engine would otherwise be free to delete this object, which C++ code owns.
  QJSEngine::setObjectOwnership(installed, QJSEngine::CppOwnership);
  return installed;
}

void L10n::setLanguage(const QString& language) {
  AppLocalizations* catalog = catalogFor(language);
  if (catalog == current_) return;
  current_ = catalog;
  emit languageChanged();
}

AppLocalizations* L10n::catalogFor(const QString& language) {
  const QLocale locale(language);
  const QString code = languageCode(locale);
  if (AppLocalizations* known = catalogs_.value(code)) return known;
  AppLocalizations* catalog = lookupAppLocalizations(locale).release();
  // The lookup's smart pointer has let go of the catalog, so this object takes it over; references
  // from of() thus outlive a language switch, though not the scope itself.
  catalog->setParent(this);
  QJSEngine::setObjectOwnership(catalog, QJSEngine::CppOwnership);
  catalogs_.insert(code, catalog);
  return catalog;
}

const AppLocalizations& AppLocalizations::of() {
  if (!installed) qFatal("AppLocalizations::of: no catalog scope; start-up makes one (tavro::L10n)");
  return *installed->l10n();
}

QString L10n::counter(qint64 count, qint64 max) const { return formatCounter(count, max, language()); }

QString L10n::count(qint64 value) const { return formatCount(value, language()); }

}  // namespace tavro

#include "moc_l10n.cpp"
