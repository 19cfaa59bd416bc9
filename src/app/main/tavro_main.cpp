#include "main/tavro_main.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>

#include "desktop/link_channel.h"
#include "desktop/link_scheme_entry.h"
#include "l10n/l10n.h"
#include "l10n/languages.h"
#include "main/app_objects.h"
#include "platform/browser_startup.h"
#include "theme/fonts.h"
#include "util/memory_release.h"
#include "widgets/keyboard_focus.h"
#include "widgets/return_clicks_button.h"

namespace tavro {

namespace {

/// The script engine compiles a function to machine code at its third call,
/// and each compilation flips its code pages' protection, which costs every
/// processor the program runs on a flush: the bindings a language switch (or
/// any rare change) runs a few times paid for it inside that frame, 30-60 ms
/// of the first switch into a language (a switch into a right-to-left one
/// runs the mirrored bindings of every block shown, a few hundred calls).
/// Only code that runs often is compiled; a threshold set in the environment
/// holds.
void compileOnlyHotScripts() {
  if (!qEnvironmentVariableIsSet("QV4_JIT_CALL_THRESHOLD")) qputenv("QV4_JIT_CALL_THRESHOLD", "1000");
}

}  // namespace

void prepareApplication() {
  keepLargeBlocksApart();
  compileOnlyHotScripts();
  QCoreApplication::setOrganizationName(QStringLiteral("Tavro"));
  QCoreApplication::setOrganizationDomain(QStringLiteral("tavro.app"));
  QCoreApplication::setApplicationName(QStringLiteral("Tavro"));
  prepareEmbeddedBrowser();
}

void configureApplication(QGuiApplication& app) {
  app.setApplicationDisplayName(QStringLiteral("Tavro"));
  QQuickStyle::setStyle(QStringLiteral("Material"));
  registerTavroFonts();
  installReturnClicksButton(&app);
  installKeyboardFocus(&app);
}

const char* mainQmlUrl() { return "qrc:/qt/qml/Tavro/main/Main.qml"; }

namespace {

/// A second start hands its link to the running instance and ends; the first
/// listens for later links and registers the link scheme.
bool handedToRunningInstance(const QGuiApplication& app) {
  if (handOverToRunningInstance(app.arguments())) return true;
  registerLinkScheme();
  return false;
}

}  // namespace

int runApp(QGuiApplication& app) {
  if (handedToRunningInstance(app)) return 0;
  configureApplication(app);
  // The catalog scope and the app-wide objects outlive the engine that reads them.
  L10n l10n(resolveLanguage(QLocale::system().uiLanguages()));
  AppObjects objects;
  QQmlApplicationEngine engine;
  // The browser's module (Tavro.Browser) is a plugin in the build's QML
  // folder, loaded with the first embedded page; Tavro itself is linked in.
  engine.addImportPath(QStringLiteral(TAVRO_QML_DIR));
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QObject::connect(
      &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
      Qt::QueuedConnection);
#ifdef TAVRO_DEBUG_TOOLS
  const bool gallery = app.arguments().contains(QStringLiteral("--gallery"));
#endif
  // A failure of the preferences store ends start-up before the interface shows.
  QCoro::Task<> starting = [](AppObjects& o, QQmlApplicationEngine& e) -> QCoro::Task<> {
    try {
      QCoro::Task<> steps = startApp(o, &e);
      co_await std::move(steps);
    } catch (const std::exception& error) {
      qCritical("Démarrage interrompu : %s", error.what());
      QCoreApplication::exit(1);
    }
  }(objects, engine);
#ifdef TAVRO_DEBUG_TOOLS
  if (gallery && !engine.rootObjects().isEmpty()) engine.rootObjects().first()->setProperty("showGallery", true);
#endif
  return app.exec();
}

}  // namespace tavro
