// The capabilities, device and account pages in the settings window: the
// style cards' columns, a flipped switch, locked device rows, the devices
// and e-mail cards. With TAVRO_SCREENSHOT_DIR set (under Xvfb), pictures.

#include <QTest>

#include "settings/settings_screen.h"
#include "support/screen_test.h"

using tavro::test::SettingsScreen;

namespace {

// Scrolls the settings page so that `item` is near the top.
void capsScrollTo(QQuickItem* item) {
  // Stops at the nearest ancestor with a contentY property, which is how a Flickable can be told
  // without its private C++ class. With no such ancestor nothing moves.
  for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
    if (up->metaObject()->indexOfProperty("contentY") >= 0) {
      // Mapping to the content item gives a position that does not depend on the current scroll.
      // An item at 600 sets contentY to 576, leaving 24 above it.
      up->setProperty("contentY", item->mapToItem(up->property("contentItem").value<QQuickItem*>(), QPointF()).y() - 24);
      return;
    }
}

}  // namespace

// Opens real settings pages in a window and finds items by name; a window belongs to one test,
// while app_ is shared.
class TestCapabilitiesScreens : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestCapabilitiesScreens() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  // Runs before each test, so a language or snack left by the one before cannot leak in.
  void init() {
    app_->locale.select(QStringLiteral("en"));
    tavro::SnackHost::instance()->hide();
  }

  void capabilitiesPage() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("capabilities")));
    QTRY_VERIFY(s.visible(QStringLiteral("style-normal")));
    QQuickItem* normal = s.any(QStringLiteral("style-normal"));
    QQuickItem* concise = s.any(QStringLiteral("style-concise"));
    QVERIFY(qAbs(normal->y() - concise->y()) < 1);  // two columns at this width
    QVERIFY(s.visible(QStringLiteral("capacite-creations")));
    QVERIFY(s.press(QStringLiteral("capacite-reflexion")));
    QTRY_COMPARE(s.requests("PATCH", "/api/me"), size_t(1));
    s.shoot(app_->locale, QStringLiteral("settings-capabilities"));
  }

  void devicePage() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("device")));
    QTRY_VERIFY(s.visible(QStringLiteral("capacite-appareil-screen")));
    QCOMPARE(s.any(QStringLiteral("capacite-appareil-screen"))->property("note").toString(), l10n().deviceCapSoon());
    s.shoot(app_->locale, QStringLiteral("settings-device"));
  }

  void accountDevicesCard() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("account")));
    QTRY_VERIFY(s.visible(QStringLiteral("courriels-rappels")));
    // The subtitle stays empty until the devices are known. Without this wait the disabled check
    // below could pass before the list arrived.
    QTRY_VERIFY(s.any(QStringLiteral("deconnecter-autres"))->property("subtitle").toString() != QString());
    QVERIFY(!s.any(QStringLiteral("deconnecter-autres"))->isEnabled());
    QVERIFY(s.press(QStringLiteral("courriels-rappels")));
    QTRY_COMPARE(s.requests("PATCH", "/api/me"), size_t(1));
    capsScrollTo(s.any(QStringLiteral("carte-courriels")));
    s.shoot(app_->locale, QStringLiteral("settings-account-devices"));
  }
};

QTEST_MAIN(TestCapabilitiesScreens)
#include "tst_capabilities_screens.moc"
