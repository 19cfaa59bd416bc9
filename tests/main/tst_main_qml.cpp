#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

#include "main/tavro_main.h"
#include "support/test_support.h"

class TestMainQml : public QObject {
  Q_OBJECT

 private slots:
  void loadsWithoutWarnings() {
    tavro::test::WarningCollector warnings;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QString::fromLatin1(tavro::mainQmlUrl())));
    QCOMPARE(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QVERIFY(window);
    QCOMPARE(window->title(), QStringLiteral("Tavro"));
    QVERIFY(window->findChild<QObject*>(QStringLiteral("splash")));
    QCoreApplication::processEvents();
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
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
