#pragma once
// The root's own logic: follows the locale controller and applies the
// interface language to the app shell, in this order: the letter spacing of
// display type (off for Arabic, set before the themes are rebuilt), the
// layout direction, the default locale and the catalog. QML singleton
// "TavroApp"; Main.qml binds its title and mirroring to it.

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

class QQmlEngine;
class QJSEngine;

namespace tavro {

class L10n;
class LocaleController;
class ThemeController;

class TavroApp : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  /// The interface language in effect.
  Q_PROPERTY(QString language READ language NOTIFY languageChanged)
  /// Arabic: the whole interface is mirrored.
  Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY rightToLeftChanged)
  /// The locales the shell supports, in order.
  Q_PROPERTY(QStringList supportedLocales READ supportedLocales CONSTANT)

 public:
  /// Applies the language at once. Installs the process-wide instance.
  TavroApp(LocaleController& locale, ThemeController& theme, L10n& l10n, QObject* parent = nullptr);
  ~TavroApp() override;

  static TavroApp* instance();
  static TavroApp* create(QQmlEngine*, QJSEngine*);

  QString language() const { return language_; }
  bool rightToLeft() const { return language_ == QLatin1String("ar"); }
  QStringList supportedLocales() const;

 signals:
  void languageChanged();
  /// Only when the direction turns: most languages switch within one direction.
  void rightToLeftChanged();

 private:
  void applyLanguage();

  LocaleController& locale_;
  ThemeController& theme_;
  L10n& l10n_;
  QString language_;
};

}  // namespace tavro
