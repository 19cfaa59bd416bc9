#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "theme/system_color_scheme.h"
#include "theme/theme_controller.h"
#include "util/motion_preference.h"

using namespace tavro;

// The desktop portal's settings interface on a private bus: "color-scheme"
// answers with `scheme`, other settings from `values` ("group/key"); a portal
// of the first version knows Read only and wraps the value twice.
class FakePortal : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

 public:
  QVariant scheme;
  QHash<QString, QVariant> values;
  bool hasReadOne = true;
  int reads = 0;

  void announce(const QString& group, const QString& key, const QVariant& value) {
    emit SettingChanged(group, key, QDBusVariant(value));
  }

 public slots:
  QDBusVariant ReadOne(const QString& group, const QString& key) {
    ++reads;
    if (!hasReadOne) {
      sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
      return {};
    }
    return value(group, key);
  }
  QDBusVariant Read(const QString& group, const QString& key) {
    ++reads;
    const QDBusVariant inner = value(group, key);
    return QDBusVariant(QVariant::fromValue(inner));
  }

 signals:
  void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  QDBusVariant value(const QString& group, const QString& key) {
    if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
      return QDBusVariant(scheme);
    const QVariant other = values.value(group + QLatin1Char('/') + key);
    if (!other.isValid()) {
      sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
      return {};
    }
    return QDBusVariant(other);
  }
};

class TestSettingsPortal : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) QSKIP("dbus-daemon is missing: no private bus for the portal test");
    // Only this bus, with no services to activate.
    QFile config(dir_.filePath(QStringLiteral("bus.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                "<allow own=\"*\"/></policy></busconfig>")
                     .arg(dir_.path())
                     .toUtf8());
    config.close();
    bus_.start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
    QVERIFY(bus_.waitForStarted());
    QVERIFY(bus_.waitForReadyRead(10000));
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    QVERIFY(!address_.isEmpty());
  }

  void cleanupTestCase() {
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    QDBusConnection::disconnectFromBus(QStringLiteral("app"));
    bus_.terminate();
    bus_.waitForFinished();
  }

  void cleanup() {
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    QDBusConnection::disconnectFromBus(QStringLiteral("app"));
    portal_.reset();
  }

  // The first answer, from either version of the interface.
  void readsTheSetting_data() {
    QTest::addColumn<bool>("hasReadOne");
    QTest::addColumn<QVariant>("scheme");
    QTest::addColumn<std::optional<bool>>("dark");
    QTest::newRow("dark") << true << QVariant(1u) << std::optional<bool>(true);
    QTest::newRow("light") << true << QVariant(2u) << std::optional<bool>(false);
    QTest::newRow("no preference") << true << QVariant(0u) << std::optional<bool>();
    QTest::newRow("unknown value") << true << QVariant(7u) << std::optional<bool>();
    QTest::newRow("text is no value") << true << QVariant(QStringLiteral("1")) << std::optional<bool>();
    QTest::newRow("first version, dark") << false << QVariant(1u) << std::optional<bool>(true);
    QTest::newRow("first version, light") << false << QVariant(2u) << std::optional<bool>(false);
  }
  void readsTheSetting() {
    QFETCH(bool, hasReadOne);
    QFETCH(QVariant, scheme);
    QFETCH(std::optional<bool>, dark);
    servePortal(scheme, hasReadOne);
    PortalColorScheme watched;
    watched.watch(appBus());
    QTRY_COMPARE(portal_->reads, hasReadOne ? 1 : 2);
    QTRY_COMPARE(watched.prefersDark(), dark);
    // Nothing else arrives late.
    QTest::qWait(50);
    QCOMPARE(watched.prefersDark(), dark);
  }

  // Auto appearance follows the desktop's changes; other settings and a
  // fixed answer are left alone; "no preference" falls back to the checks.
  void themeFollowsChanges() {
    servePortal(QVariant(2u), true);
    ThemeController theme(nullptr);
    theme.setAnimationDuration(0);
    theme.setMode(QStringLiteral("auto"));
    SystemColorScheme& system = theme.systemScheme();
    const bool fallback = system.prefersDark();
    system.portal().watch(appBus());
    QTRY_COMPARE(system.portal().prefersDark(), std::optional<bool>(false));
    QVERIFY(!theme.dark());

    portal_->announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1u);
    QTRY_VERIFY(theme.dark());
    QCOMPARE(theme.colors(), TavroColors::dark());

    portal_->announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 2u);
    portal_->announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2u);
    QTest::qWait(50);
    QVERIFY(theme.dark());

    system.setOverride(false);
    QVERIFY(!theme.dark());
    portal_->announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1u);
    QTest::qWait(50);
    QVERIFY(!theme.dark());
    system.setOverride(std::nullopt);
    QVERIFY(theme.dark());

    portal_->announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0u);
    QTRY_COMPARE(system.portal().prefersDark(), std::optional<bool>());
    QCOMPARE(theme.dark(), fallback);
  }

  void noPortalLeavesTheChecks() {
    PortalColorScheme watched;
    QSignalSpy changed(&watched, &PortalColorScheme::changed);
    watched.watch(appBus());
    QTest::qWait(100);
    QCOMPARE(watched.prefersDark(), std::optional<bool>());
    QCOMPARE(changed.count(), 0);
  }

  // Animations stand still when GNOME's switch is off or KDE's factor is 0,
  // read from either version of the interface and then followed.
  void motionFollowsTheDesktop_data() {
    QTest::addColumn<bool>("hasReadOne");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("reduced");
    QTest::newRow("GNOME off") << true << kGnome << QVariant(false) << true;
    QTest::newRow("GNOME on") << true << kGnome << QVariant(true) << false;
    QTest::newRow("KDE factor 0") << true << kKde << QVariant(0.0) << true;
    QTest::newRow("KDE factor 1") << true << kKde << QVariant(1.0) << false;
    QTest::newRow("first version, GNOME off") << false << kGnome << QVariant(false) << true;
  }
  void motionFollowsTheDesktop() {
    QFETCH(bool, hasReadOne);
    QFETCH(QString, setting);
    QFETCH(QVariant, value);
    QFETCH(bool, reduced);
    servePortal(QVariant(0u), hasReadOne, {{setting, value}});
    MotionPreference motion(nullptr);
    motion.portal().watch(appBus());
    QTRY_COMPARE(portal_->reads, hasReadOne ? 2 : 4);  // both settings asked for
    QTRY_COMPARE(motion.reduced(), reduced);
    const QStringList parts = setting.split(QLatin1Char('/'));
    portal_->announce(parts[0], parts[1], value.typeId() == QMetaType::Bool ? QVariant(!value.toBool())
                                                                            : QVariant(1.0 - value.toDouble()));
    QTRY_COMPARE(motion.reduced(), !reduced);
    // The colour scheme is no motion setting.
    portal_->announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1u);
    QTest::qWait(50);
    QCOMPARE(motion.reduced(), !reduced);
  }

 private:
  inline static const QString kGnome = QStringLiteral("org.gnome.desktop.interface/enable-animations");
  inline static const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE/AnimationDurationFactor");

  QDBusConnection appBus() { return QDBusConnection::connectToBus(address_, QStringLiteral("app")); }

  void servePortal(const QVariant& scheme, bool hasReadOne, const QHash<QString, QVariant>& values = {}) {
    portal_ = std::make_unique<FakePortal>();
    portal_->scheme = scheme;
    portal_->values = values;
    portal_->hasReadOne = hasReadOne;
    QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("portal"));
    QVERIFY(bus.isConnected());
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal_.get(),
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
  }

  QTemporaryDir dir_;
  QProcess bus_;
  QString address_;
  std::unique_ptr<FakePortal> portal_;
};

QTEST_MAIN(TestSettingsPortal)
#include "tst_settings_portal.moc"
