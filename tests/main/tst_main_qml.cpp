#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "attachments/attachment_file_dialog_bridge.h"
#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "main/tavro_main.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "util/preferences.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"
#include "workspace/workspace_picker_bridge.h"

class TestMainQml : public QObject {
  Q_OBJECT

 private slots:
  void loadsWithoutWarnings() {
    tavro::test::WarningCollector warnings;
    // The app-wide objects that start-up makes before the interface.
    tavro::MemoryPreferences prefs;
    tavro::L10n l10n(QStringLiteral("en"));
    tavro::LocaleController locale(prefs, [] { return QStringList{QStringLiteral("en-US")}; });
    tavro::AppearanceController appearance(prefs, tavro::ThemeController::instance());
    tavro::TavroApp root(locale, *tavro::ThemeController::instance(), l10n);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QString::fromLatin1(tavro::mainQmlUrl())));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    QCOMPARE(window->title(), QStringLiteral("Tavro"));
    // Without a session the gate shows the splash.
    QList<QQuickItem*> items{window->contentItem()};
    bool splash = false;
    while (!items.isEmpty()) {
      QQuickItem* item = items.takeFirst();
      splash = splash || item->objectName() == QLatin1String("splash");
      items.append(item->childItems());
    }
    QVERIFY(splash);
    // The pickers bring the dialogs module: they are made on their first
    // request, and listen from then on.
    const std::pair<tavro::QmlDialogBridge*, const char*> pickers[] = {
        {tavro::WorkspacePickerBridge::instance(), "workspaceFolderDialog"},
        {tavro::AttachmentFileDialogBridge::instance(), "attachmentFileDialog"}};
    for (const auto& [bridge, name] : pickers) {
      QVERIFY2(!window->findChild<QObject*>(QLatin1String(name)), name);
      QVERIFY2(bridge->ensureDialog(), name);
      QVERIFY2(window->findChild<QObject*>(QLatin1String(name)), name);
      QVERIFY(bridge->attached());
    }
    // The pages behind the splash are compiled when first shown: every
    // module they import must still be there.
    for (const char* page : {"qrc:/qt/qml/Tavro/main/SessionScope.qml", "qrc:/qt/qml/Tavro/Auth/SignedOutFlow.qml"}) {
      QQmlComponent component(&engine, QUrl(QString::fromLatin1(page)));
      QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    }
    QCoreApplication::processEvents();
    // Importing the browser engine's QML module registers three value types with a warning each.
    QStringList left = warnings.warnings();
    left.removeIf([](const QString& w) {
      return w.endsWith(QLatin1String("is neither a QObject, nor default- and copy-constructible. You should not use it as a QML type.")) &&
             (w.startsWith(QLatin1String("QWebEngineCertificateError")) || w.startsWith(QLatin1String("QWebEngineFullScreenRequest")) ||
              w.startsWith(QLatin1String("QWebEngineLoadingInfo")));
    });
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
  }
};

int main(int argc, char** argv) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  TestMainQml test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_main_qml.moc"
