#pragma once
// The interface language: the person's choice on this computer
// ("tavro.locale": a code, or "auto" to follow the system even when the
// account has a language), else the account's language, else the system's
// preferred locales. QML singleton "LocaleController".

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "l10n/app_localizations.h"
#include "services/language_option_list_model.h"

class QQmlEngine;
class QJSEngine;

namespace tavro {

class Preferences;

class LocaleController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  /// The language chosen here or by the account; empty while automatic.
  Q_PROPERTY(QString selected READ selectedCode NOTIFY selectedChanged)
  /// The interface language in effect: always one of the six codes.
  Q_PROPERTY(QString language READ language NOTIFY languageChanged)
  /// The picker's seven options (see LanguageOptionListModel).
  Q_PROPERTY(tavro::LanguageOptionListModel* options READ options CONSTANT)

 public:
  /// The system's preferred locales, most preferred first ("pt-BR", ...).
  using PlatformLocales = std::function<QStringList()>;

  /// Reads "tavro.locale" at once. An empty `platformLocales` reads the
  /// system's list at each call. Installs the process-wide instance.
  explicit LocaleController(Preferences& preferences, PlatformLocales platformLocales = {}, QObject* parent = nullptr);
  ~LocaleController() override;

  static LocaleController* instance();
  static LocaleController* create(QQmlEngine*, QJSEngine*);

  /// The stored choice: a code, "auto", or nothing.
  std::optional<QString> choice() const { return choice_; }
  std::optional<QString> accountLocale() const { return accountLocale_; }
  std::optional<QString> selected() const;
  /// The picker's options as they are now.
  QList<LanguageOption> optionList() const;
  QString selectedCode() const { return selected().value_or(QString()); }
  QString language() const;
  /// The language the system's locales resolve to, whatever is chosen.
  QString systemLanguage() const;
  LanguageOptionListModel* options() const { return options_; }

  /// Stores a choice; an empty or unsupported code stores "auto". Writes and
  /// notifies only when the choice changes.
  Q_INVOKABLE void select(const QString& code);
  /// The account's language (nothing at sign-out); an unsupported code
  /// counts as nothing. Notifies only when `selected` changes.
  void setAccountLocale(const std::optional<QString>& code);

  /// What names the current choice in settings and in the user menu.
  Q_INVOKABLE QString settingLabel(tavro::AppLocalizations* l10n) const;

 signals:
  void selectedChanged();
  void languageChanged();
  /// Once after every change of the choice, for C++ listeners.
  void changed();

 private:
  /// A signal per property that changed, the options brought up to date, then `changed`.
  void publish();

  Preferences& preferences_;
  PlatformLocales platformLocales_;
  std::optional<QString> choice_;
  std::optional<QString> accountLocale_;
  LanguageOptionListModel* options_;  // a child
  QString publishedSelected_;
  QString publishedLanguage_;
};

/// `languageAutomatic` while nothing is selected, else the own name of the
/// selected language.
QString languageSettingLabel(const AppLocalizations& l10n, const LocaleController& locale);

/// The own name of one of the six languages ("Français", ...).
QString ownLanguageName(const QString& code);

}  // namespace tavro
