#include "main/tavro_main.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>

#include "l10n/l10n.h"
#include "l10n/languages.h"
#include "main/tavro_app.h"
#include "state/appearance_controller.h"
#include "state/locale_controller.h"
#include "state/preferences.h"
#include "theme/theme_controller.h"
#include "theme/fonts.h"

namespace tavro {

void prepareApplication() {
  QCoreApplication::setOrganizationName(QStringLiteral("Tavro"));
  QCoreApplication::setOrganizationDomain(QStringLiteral("tavro.app"));
  QCoreApplication::setApplicationName(QStringLiteral("Tavro"));
}

void configureApplication(QGuiApplication& app) {
  app.setApplicationDisplayName(QStringLiteral("Tavro"));
  QQuickStyle::setStyle(QStringLiteral("Material"));
  registerTavroFonts();
}

const char* mainQmlUrl() { return "qrc:/qt/qml/Tavro/main/Main.qml"; }

int runApp(QGuiApplication& app) {
  configureApplication(app);
  // The catalog scope outlives the engine that reads it.
  L10n l10n(resolveLanguage(QLocale::system().uiLanguages()));
  SettingsPreferences preferences;
  LocaleController locale(preferences);
  AppearanceController appearance(preferences, ThemeController::instance());
  TavroApp root(locale, *ThemeController::instance(), l10n);
  QQmlApplicationEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QObject::connect(
      &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
      Qt::QueuedConnection);
#ifdef TAVRO_DEBUG_TOOLS
  if (app.arguments().contains(QStringLiteral("--gallery")))
    engine.setInitialProperties({{QStringLiteral("showGallery"), true}});
#endif
  engine.load(QUrl(QString::fromLatin1(mainQmlUrl())));
  if (engine.rootObjects().isEmpty()) return 1;
  return app.exec();
}

}  // namespace tavro
