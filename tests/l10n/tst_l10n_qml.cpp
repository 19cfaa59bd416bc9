// QML reads messages through the L10n singleton; a language switch updates
// bound texts in place.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include "l10n/l10n.h"
#include "support/test_support.h"

// Binds a Text item to the current catalog in four ways, then switches the language and reads the
// same properties again. The item is created once, so the French texts can only come from bindings
// that ran again after setLanguage. Warnings are collected from before the engine exists until the
// last comparison, which covers both the first evaluation and the update.
class TestL10nQml : public QObject {
  Q_OBJECT

 private slots:
  void bindingsFollowTheLanguage() {
    tavro::test::WarningCollector warnings;
    // Made before the engine and so destroyed after it: locals go in reverse order, and no binding
    // outlives the scope it reads from.
    tavro::L10n scope(QStringLiteral("en"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Tavro
      Text {
        property string network: L10n.l10n.errorNetwork("api.example.com")
        property string keyed: L10n.l10n["updateReload"]
        property string status: L10n.l10n.errorUnexpected(418)
        text: L10n.l10n.sheetClose
      }
    )",
                      QUrl(QStringLiteral("qrc:/l10n_test/Bound.qml")));
    std::unique_ptr<QObject> item(component.create());
    // create() returns null when the QML fails to compile or its import is not found; the lines
    // below dereference the item, so the test has to stop here with the component's errors.
    QVERIFY2(item, qPrintable(component.errorString()));

    QCOMPARE(item->property("text").toString(), QStringLiteral("Close"));
    QCOMPARE(
        item->property("network").toString(),
        QStringLiteral("Unable to reach the server (api.example.com). Check your connection and the server address."));
    QCOMPARE(item->property("keyed").toString(), QStringLiteral("Reload"));
    QCOMPARE(item->property("status").toString(), QStringLiteral("Unexpected error (code 418)."));

    scope.setLanguage(QStringLiteral("fr"));
    QCOMPARE(item->property("text").toString(), QStringLiteral("Fermer"));
    QCOMPARE(item->property("network").toString(),
             QStringLiteral("Impossible de joindre le serveur (api.example.com). Vérifiez votre connexion et l'adresse "
                            "du serveur."));
    QCOMPARE(item->property("keyed").toString(), QStringLiteral("Recharger"));
    QCOMPARE(item->property("status").toString(), QStringLiteral("Erreur inattendue (code 418)."));
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }
};

// Written out because a Text item needs a QGuiApplication before it is created. qExec returns the
// number of failed tests, which becomes the exit code.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  TestL10nQml test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_l10n_qml.moc"
