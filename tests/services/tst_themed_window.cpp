// The window the app's root and the screen tests are made of: the Material
// style's own theme and accent follow the theme in force, so stock controls
// (buttons, fields) turn dark with it rather than staying light.

#include <QTest>

#include "support/qml_window.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"

namespace {

const char* const kMaterialProbe =
    "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\nimport Tavro\n"
    "ThemedWindow {\n  visible: true\n"
    "  Button { objectName: \"bouton\"; text: \"Log in\"\n"
    "    property bool materialDark: Material.theme === Material.Dark\n"
    "    property color materialAccent: Material.accent }\n}\n";

}  // namespace

class TestThemedWindow : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestThemedWindow() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  void stockControlsFollowTheTheme() {
    tavro::ThemeController& theme = *tavro::ThemeController::instance();
    tavro::test::QmlWindow w(kMaterialProbe);
    QVERIFY2(w.window, qPrintable(w.error));
    QQuickItem* button = w.item(QStringLiteral("bouton"));
    QVERIFY(button);
    for (const QString& mode : {QStringLiteral("dark"), QStringLiteral("light")}) {
      theme.setMode(mode);
      QTRY_COMPARE(button->property("materialDark").toBool(), mode == QLatin1String("dark"));
      QCOMPARE(button->property("materialAccent").value<QColor>(), theme.accent());
    }
    theme.setMode(QStringLiteral("auto"));
  }
};

TAVRO_APP_TEST_MAIN(TestThemedWindow)
#include "tst_themed_window.moc"
