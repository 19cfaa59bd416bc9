// The thinking dots: each dot's rise, fall and rest, standing still at 0.6
// while the platform asks for no animations and moving again after, the one
// accessible label; the rule that reads the desktop's motion setting.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include "l10n/l10n.h"
#include "main/tavro_main.h"
#include "util/motion_preference.h"
#include "widgets/thinking_dots_motion.h"

using tavro::ThinkingDotsMotion;

// progress() checks the curve as a plain function and framesFollowTheProgress() the object that
// turns it into opacities and lifts; neither needs QML. standStillWhileAnimationsAreOff() then
// drives the real component through the motion preference.
class TestThinkingDots : public QObject {
  Q_OBJECT

 private slots:
  void progress_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("dot");
    QTest::addColumn<double>("progress");
    QTest::newRow("start") << 0.0 << 0 << 0.0;
    QTest::newRow("half way up is half eased") << 0.2 << 0 << 0.5;
    QTest::newRow("top") << 0.4 << 0 << 1.0;
    QTest::newRow("half way down") << 0.6 << 0 << 0.5;
    QTest::newRow("resting") << 0.9 << 0 << 0.0;
    // Dot 1 runs 0.125 of a cycle behind dot 0, so 0.325 - 0.125 = 0.2 lands half way up. With
    // 0.125 standing for 150 ms, a whole cycle is 1200 ms.
    QTest::newRow("second dot trails by 150 ms") << 0.325 << 1 << 0.5;
    // Two delays make 0.25, so 0.05 gives -0.2, which wraps to 0.8, within the rest.
    QTest::newRow("third dot wraps around") << 0.05 << 2 << 0.0;
    QTest::newRow("third dot at its top") << 0.65 << 2 << 1.0;
  }
  void progress() {
    QFETCH(double, value);
    QFETCH(int, dot);
    QFETCH(double, progress);
    QVERIFY2(std::abs(ThinkingDotsMotion::progress(value, dot) - progress) < 1e-6,
             qPrintable(QString::number(ThinkingDotsMotion::progress(value, dot))));
  }

  void framesFollowTheProgress() {
    ThinkingDotsMotion motion;
    QCOMPARE(motion.opacities(), (QList<double>{0.6, 0.6, 0.6}));
    QCOMPARE(motion.lifts(), (QList<double>{0, 0, 0}));
    motion.setRunning(true);
    // At 0.4 the first dot is at progress 1, which means full opacity and a lift of 3; at progress
    // 0 it had 0.6 and 0.
    motion.setValue(0.4);
    QCOMPARE(motion.opacities()[0], 1.0);
    QCOMPARE(motion.lifts()[0], 3.0);
    // The first dot is at its top here, and the resting look must return at once, not when the
    // cycle would next reach it.
    motion.setRunning(false);
    QCOMPARE(motion.opacities(), (QList<double>{0.6, 0.6, 0.6}));
  }

  void standStillWhileAnimationsAreOff() {
    tavro::L10n l10n(QStringLiteral("en"));
    tavro::MotionPreference* preference = tavro::MotionPreference::instance();
    // Set before the component is created, so the dots have to come up already still.
    preference->setOverride(true);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Tavro
      Item {
        property alias dots: dots
        readonly property string label: dots.Accessible.name
        readonly property bool labelOnly: dots.children[2].Accessible.ignored && dots.children[4].Accessible.ignored
        ThinkingDots { id: dots }
      }
    )",
                      QUrl(QStringLiteral("qrc:/dots_test/Screen.qml")));
    // Declared after the engine and the component, so it is destroyed first, while both still
    // exist.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    // One element for assistive tools, labelled with the catalog's text.
    QCOMPARE(root->property("label").toString(), QStringLiteral("Tavro is thinking"));
    QVERIFY(root->property("labelOnly").toBool());
    auto* dots = root->property("dots").value<QObject*>();
    auto* motion = dots->property("motion").value<ThinkingDotsMotion*>();
    QVERIFY(!motion->running());
    QCOMPARE(motion->opacities(), (QList<double>{0.6, 0.6, 0.6}));
    preference->setOverride(false);
    QVERIFY(motion->running());
    // The value moves with the event loop; QTRY_VERIFY keeps that turning until a first tick has
    // arrived.
    QTRY_VERIFY(motion->value() > 0);
    preference->setOverride(true);
    QVERIFY(!motion->running());
    QCOMPARE(motion->opacities(), (QList<double>{0.6, 0.6, 0.6}));
    // The preference comes from instance(), not from this test, so an override left on it would
    // carry over.
    preference->setOverride(std::nullopt);
  }

  void desktopMotionSetting_data() {
    QTest::addColumn<std::optional<bool>>("gnome");
    QTest::addColumn<std::optional<double>>("kde");
    QTest::addColumn<bool>("reduced");
    QTest::newRow("nothing known") << std::optional<bool>() << std::optional<double>() << false;
    QTest::newRow("GNOME animations on") << std::optional<bool>(true) << std::optional<double>() << false;
    QTest::newRow("GNOME animations off") << std::optional<bool>(false) << std::optional<double>() << true;
    QTest::newRow("KDE factor 0") << std::optional<bool>() << std::optional<double>(0) << true;
    // A factor of 2 slows animations down but keeps them, so it does not count as reduced.
    QTest::newRow("KDE slower") << std::optional<bool>() << std::optional<double>(2) << false;
  }
  void desktopMotionSetting() {
    QFETCH(std::optional<bool>, gnome);
    QFETCH(std::optional<double>, kde);
    QFETCH(bool, reduced);
    QCOMPARE(tavro::MotionPreference::readsReduced(gnome, kde), reduced);
  }
};

int main(int argc, char** argv) {
  // Runs before the application object exists, while configureApplication() needs it built; a
  // written-out main gives both calls their place.
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  TestThinkingDots test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_thinking_dots.moc"
