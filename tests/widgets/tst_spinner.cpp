// The busy spinner steps only while it runs, is shown, its window is shown
// and the platform allows animations: a spinner that moves while nobody can
// see it (or that asks for frames for ever) costs a core for nothing.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "l10n/l10n.h"
#include "main/tavro_main.h"
#include "util/motion_preference.h"

// Each row builds its own texts, engine and window, so the motion override is the one setting here
// that lives outside them.
class TestSpinner : public QObject {
  Q_OBJECT

 private slots:
  void stepsOnlyWhenSeen_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<bool>("stepping");
    // Stepping needs all four conditions. The first row meets them all and each of the others
    // breaks just one, so a failing row names the condition that was ignored.
    QTest::newRow("running and seen") << true << true << true << false << true;
    QTest::newRow("not running") << false << true << true << false << false;
    QTest::newRow("hidden item") << true << false << true << false << false;
    QTest::newRow("hidden window") << true << true << false << false << false;
    QTest::newRow("no animations wanted") << true << true << true << true << false;
  }
  void stepsOnlyWhenSeen() {
    QFETCH(bool, running);
    QFETCH(bool, shown);
    QFETCH(bool, windowShown);
    QFETCH(bool, reduced);
    QFETCH(bool, stepping);
    // Declared before the engine, so it is destroyed after it and outlives the QML objects.
    tavro::L10n l10n(QStringLiteral("en"));
    // Set before the QML is created, so the spinner starts with this choice and the result does
    // not depend on the platform's own setting.
    tavro::MotionPreference::instance()->setOverride(reduced);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // A Window is hidden until shown, which the hidden window row relies on. The holder lets a row
    // hide the spinner through its parent, as visibility passes down to child items.
    component.setData(R"(
      import QtQuick
      import Tavro
      Window {
        width: 100; height: 100
        property alias spinner: spinner
        Item {
          id: holder
          objectName: "holder"
          anchors.fill: parent
          Spinner { id: spinner; running: false }
        }
      }
    )",
                      QUrl(QStringLiteral("qrc:/spinner_test/Screen.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    auto* spinner = root->property("spinner").value<QQuickItem*>();
    if (windowShown) window->show();
    root->findChild<QQuickItem*>(QStringLiteral("holder"))->setVisible(shown);
    // Turned on last, once the window and the holder are in their final state, so the comparison
    // below sees the effect of all conditions together.
    spinner->setProperty("running", running);
    QCOMPARE(spinner->property("stepping").toBool(), stepping);
    if (stepping) {
      // The flag alone would not prove any movement, so the step itself must change within the
      // wait.
      const int step = spinner->property("step").toInt();
      QTRY_VERIFY(spinner->property("step").toInt() != step);
      // Its window shown no more: it stops.
      window->hide();
      QTRY_VERIFY(!spinner->property("stepping").toBool());
    }
    tavro::MotionPreference::instance()->setOverride(std::nullopt);
  }
};

int main(int argc, char** argv) {
  // Runs before the application object exists, whereas configureApplication needs that object.
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  TestSpinner test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_spinner.moc"
