#pragma once
// The scope of the catalog: holds the catalog of the interface language in
// force, for C++ (AppLocalizations::of()) and for QML (the singleton L10n,
// whose `l10n` property is the catalog: `L10n.l10n.sheetClose`,
// `L10n.l10n.errorNetwork(address)`). Reads through `l10n` re-evaluate when
// the language changes.

#include <QtQml/qqmlregistration.h>

#include <QHash>
#include <QObject>
#include <QString>

#include "l10n/app_localizations.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

class L10n : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  /// The catalog of the interface language in force.
  Q_PROPERTY(tavro::AppLocalizations* l10n READ l10n NOTIFY languageChanged)
  /// Its language code: "ar", "de", "en", "es", "fr" or "pt".
  Q_PROPERTY(QString language READ language NOTIFY languageChanged)

 public:
  /// Installs the process-wide scope (one at a time) with a supported language.
  /// Not default-constructible, so that QML takes this instance through create().
  explicit L10n(const QString& language, QObject* parent = nullptr);
  ~L10n() override;

  /// The installed scope, or null.
  static L10n* instance();
  /// The QML singleton: the installed scope, owned by C++.
  static L10n* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

  AppLocalizations* l10n() const { return current_; }
  QString language() const { return current_->localeName(); }

  /// Switches to a supported language; an unsupported one is a programming
  /// error (see lookupAppLocalizations). Catalogs handed out earlier stay valid.
  void setLanguage(const QString& language);

  /// A length counter in the language in force, "1,234 / 4,000" (see formatCounter).
  Q_INVOKABLE QString counter(qint64 count, qint64 max) const;
  /// A count in the language in force, grouped, in the catalog's digits (see formatCount).
  Q_INVOKABLE QString count(qint64 value) const;

 signals:
  void languageChanged();

 private:
  AppLocalizations* catalogFor(const QString& language);

  QHash<QString, AppLocalizations*> catalogs_;  // children, one per language loaded
  AppLocalizations* current_ = nullptr;
};

}  // namespace tavro
