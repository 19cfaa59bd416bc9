/*
 * Loads theme components through a real QML engine and drives icon items directly, checking what
 * they show and which way they face. Each slot builds its own engine or items, but the application
 * object, its layout direction and the theme instance are shared. The application is set up in
 * main() before the slots run.
 */
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include "main/tavro_main.h"
#include "support/test_support.h"
#include "theme/tavro_icon_item.h"
#include "theme/theme_controller.h"

namespace {
// Walks the visual tree (childItems), not the QObject tree, and counts the root item too.
int countIcons(QQuickItem* item) {
  int n = qobject_cast<tavro::TavroIconItem*>(item) ? 1 : 0;
  for (QQuickItem* child : item->childItems()) n += countIcons(child);
  return n;
}
}  // namespace

class TestThemeQml : public QObject {
  Q_OBJECT

 private slots:
  void galleryLoadsWithoutWarnings() {
    // The collector is declared before the engine, so it is listening during loading and outlives
    // everything the engine creates.
    tavro::test::WarningCollector warnings;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavro/Core/theme/ThemeGallery.qml")));
    std::unique_ptr<QObject> gallery(component.create());
    QVERIFY2(gallery, qPrintable(component.errorString()));
    QCOMPARE(countIcons(qobject_cast<QQuickItem*>(gallery.get())), 2 * tavro::kGlyphCount);
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  void themeSingletonIsTheStartUpInstance() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tavro\nQtObject { property var theme: Theme }", QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    // Pointers are compared: an engine that made a Theme of its own would fail here even if all
    // its values matched.
    QCOMPARE(object->property("theme").value<QObject*>(), tavro::ThemeController::instance());
  }

  void iconMirrorsOnlyDirectionalGlyphs() {
    tavro::TavroIconItem icon;
    icon.setName(QStringLiteral("back"));
    QVERIFY(!icon.mirrored());
    icon.setRightToLeft(true);
    QVERIFY(icon.mirrored());
    icon.setName(QStringLiteral("chevronDown"));
    QVERIFY(!icon.mirrored());
    // Three levels are tried from the weakest up: black when nothing is set, then the fallback
    // colour, then the icon's own colour.
    QCOMPARE(icon.resolvedColor(), QColor(Qt::black));
    icon.setFallbackColor(Qt::red);
    QCOMPARE(icon.resolvedColor(), QColor(Qt::red));
    icon.setColor(Qt::blue);
    QCOMPARE(icon.resolvedColor(), QColor(Qt::blue));
  }

  // An icon that was not given a direction follows the application's, also
  // when it changes while the icon is shown; one given a direction keeps it.
  void iconFollowsTheApplicationsDirection() {
    // The direction belongs to the whole application, so it is saved here and put back at the end
    // for later slots.
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    tavro::TavroIconItem followed;
    followed.setName(QStringLiteral("back"));
    tavro::TavroIconItem fixed;
    fixed.setName(QStringLiteral("back"));
    fixed.setRightToLeft(true);
    QVERIFY(followed.mirrored());
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QVERIFY(!followed.mirrored());
    QVERIFY(fixed.mirrored());
    // A second change shows that the icon keeps following and did not just react once.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QVERIFY(followed.mirrored());
    QGuiApplication::setLayoutDirection(before);
  }
};

// A custom main is needed because prepareApplication() has to run before the application object
// exists and configureApplication() needs that object.
int main(int argc, char** argv) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  TestThemeQml test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_theme_qml.moc"
