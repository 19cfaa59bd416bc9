/*
 * Carries each language change from the locale controller to the theme, the layout direction, the
 * default locale and the catalog, then tells QML. The constructor applies the language once
 * itself, so the shell is set before any change signal arrives.
 */
#include "services/tavro_app.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QLocale>

#include "l10n/l10n.h"
#include "l10n/languages.h"
#include "services/locale_controller.h"
#include "theme/theme_controller.h"

namespace tavro {

namespace {
TavroApp* installedApp = nullptr;
}

TavroApp::TavroApp(LocaleController& locale, ThemeController& theme, L10n& l10n, QObject* parent)
    : QObject(parent), locale_(locale), theme_(theme), l10n_(l10n) {
  // The first object made stays the installed one; the destructor clears the pointer only for that
  // object.
  if (!installedApp) installedApp = this;
  connect(&locale_, &LocaleController::changed, this, &TavroApp::applyLanguage);
  applyLanguage();
}

TavroApp::~TavroApp() {
  if (installedApp == this) installedApp = nullptr;
}

TavroApp* TavroApp::instance() { return installedApp; }

TavroApp* TavroApp::create(QQmlEngine*, QJSEngine*) {
  if (!installedApp) qFatal("TavroApp: QML asked for the root before start-up made it");
  QJSEngine::setObjectOwnership(installedApp, QJSEngine::CppOwnership);
  return installedApp;
}

QStringList TavroApp::supportedLocales() const { return supportedLanguageCodes(); }

void TavroApp::applyLanguage() {
  const QString language = locale_.language();
  // Display and serif styles read the flag when the themes are built.
  theme_.setTightLetterSpacing(language != QLatin1String("ar"));
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    gui->setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
  QLocale::setDefault(QLocale(language));
  l10n_.setLanguage(language);
  // The shell settings above are reapplied even when the language is the same; only the signals
  // are held back.
  if (language == language_) return;
  // Read before language_ changes, because rightToLeft() is computed from it: "en" to "fr" emits
  // languageChanged alone, "en" to "ar" emits both.
  const bool wasRightToLeft = rightToLeft();
  language_ = language;
  emit languageChanged();
  if (rightToLeft() != wasRightToLeft) emit rightToLeftChanged();
}

}  // namespace tavro

#include "moc_tavro_app.cpp"
