/*
 * Checks how the client works out its platform, version and distribution, and how it passes them
 * on as headers, query values and a version for display. A table calls resolveDistribution()
 * directly with made-up inputs, which covers the order in which the hints are weighed for
 * platforms other than the one running the test. Further tests go through detect(), first with
 * inputs set by hand and then with those of the running process.
 */
#include <QTest>

#include "api/client_identity.h"
#include "support/api_test_support.h"

using namespace tavro;

namespace {
std::optional<QString> opt(const char* text) { return text ? std::optional<QString>(QString(text)) : std::nullopt; }
}  // namespace

class TestClientIdentity : public QObject {
  Q_OBJECT

 private slots:
  // The hints compete, and several rows set more than one to fix which wins. On Linux the order is
  // the Flatpak id, the AppImage variable, the override and then the path of the executable.
  void resolveDistribution_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("executable");  // "<none>": absent
    QTest::addColumn<QString>("appImage");    // "<none>": absent
    QTest::addColumn<QString>("flatpak");     // "<none>": absent
    QTest::addColumn<bool>("mas");
    QTest::addColumn<QString>("override");
    QTest::addColumn<QString>("expected");
    const QString none = "<none>";
    // The folder name is found in upper case and behind forward slashes, so case and slash style
    // must not matter.
    QTest::newRow("windows apps folder, any case and slash")
        << "windows"
        << "C:/Program Files/WINDOWSAPPS/Tavro/tavro.exe" << none << none << false << ""
        << "msix";
    // The same override gives "store" two rows below, so here it is the folder that decides.
    QTest::newRow("windows apps folder beats the override")
        << "windows"
        << "c:\\program files\\WindowsApps\\t.exe" << none << none << false << " Store "
        << "msix";
    QTest::newRow("windows elsewhere") << "windows"
                                       << "C:\\Tavro\\tavro.exe" << none << none << false << ""
                                       << "direct";
    QTest::newRow("windows override, trimmed and lower-cased")
        << "windows"
        << "C:\\Tavro\\tavro.exe" << none << none << false << " Store "
        << "store";
    // An unknown value is ignored and not passed on, so the result is the Windows default.
    QTest::newRow("windows unknown override") << "windows"
                                              << "C:\\t.exe" << none << none << false << "zip"
                                              << "direct";
    // The folder name counts on Windows only. Here the path is just one outside /usr and /opt,
    // which gives appimage.
    QTest::newRow("windows apps folder on linux is not msix") << "linux"
                                                              << "/x/WindowsApps/t" << none << none << false << ""
                                                              << "appimage";
    // The flag beats the override, which asks for "direct".
    QTest::newRow("mac app store") << "macos"
                                   << "/Applications/Tavro.app" << none << none << true << "direct"
                                   << "mas";
    QTest::newRow("mac direct") << "macos"
                                << "/Applications/Tavro.app" << none << none << false << ""
                                << "direct";
    // Sets a Flatpak id, an AppImage path and an override together; the Flatpak id wins.
    QTest::newRow("flatpak id") << "linux"
                                << "/app/bin/tavro"
                                << "/t.AppImage"
                                << "app.tavro" << false << "deb"
                                << "flatpak";
    // An id of blanks counts as absent, and the path under /usr then gives deb.
    QTest::newRow("blank flatpak id") << "linux"
                                      << "/usr/bin/tavro" << none << "  " << false << ""
                                      << "deb";
    // Both the override and the /usr path point to deb, so appimage can come only from the
    // variable.
    QTest::newRow("appimage variable") << "linux"
                                       << "/usr/bin/tavro"
                                       << "/home/a/T.AppImage" << none << false << "deb"
                                       << "appimage";
    // A variable that is set but empty counts as absent, so the path decides again.
    QTest::newRow("empty appimage variable") << "linux"
                                             << "/usr/bin/tavro"
                                             << "" << none << false << ""
                                             << "deb";
    // The override beats the path: without it, the same path gives appimage in the "linux home"
    // row.
    QTest::newRow("linux override") << "linux"
                                    << "/home/a/tavro" << none << none << false << "deb"
                                    << "deb";
    QTest::newRow("linux /usr") << "linux"
                                << "/usr/lib/tavro/tavro" << none << none << false << ""
                                << "deb";
    QTest::newRow("linux /opt") << "linux"
                                << "/opt/tavro/tavro" << none << none << false << ""
                                << "deb";
    QTest::newRow("linux home") << "linux"
                                << "/home/a/tavro" << none << none << false << ""
                                << "appimage";
    // Without a path there is no sign of an installed package, so the result is the same as for a
    // home folder.
    QTest::newRow("linux no executable") << "linux" << none << none << none << false << ""
                                         << "appimage";
    QTest::newRow("android") << "android" << none << none << none << false << ""
                             << "store";
    // Android without an override gives "store"; this row shows that on iOS the override is what
    // counts.
    QTest::newRow("ios override wins") << "ios" << none << none << none << false << "direct"
                                       << "direct";
    QTest::newRow("web") << "web" << none << none << none << false << ""
                         << "direct";
  }

  void resolveDistribution() {
    QFETCH(QString, platform);
    QFETCH(QString, executable);
    QFETCH(QString, appImage);
    QFETCH(QString, flatpak);
    QFETCH(bool, mas);
    QFETCH(QString, override);
    QFETCH(QString, expected);
    const auto present = [](const QString& v) { return v == "<none>" ? std::nullopt : std::optional<QString>(v); };
    // The first three arguments share one type, so the compiler does not notice if they are
    // swapped. The order here differs from that of the columns: the AppImage path comes first,
    // then the executable.
    QCOMPARE(ClientIdentity::resolveDistribution(present(appImage), present(executable), present(flatpak), mas,
                                                 platform, override),
             expected);
  }

  // The version joins both parts of the package info with a plus sign, so "1.4.0" and "10" become
  // "1.4.0+10". An empty build number drops the plus sign as well.
  void detectReadsItsInputs() {
    IdentityInputs in;
    in.platform = "linux";
    in.executablePath = opt("/opt/tavro/tavro");
    in.packageInfo = [] { return std::make_pair(QString("1.4.0"), QString("10")); };
    const auto id = test::finish(ClientIdentity::detect(in));
    QCOMPARE(id.value->version(), QString("1.4.0+10"));
    QCOMPARE(id.value->distribution(), QString("deb"));
    QCOMPARE(id.value->platform(), QString("linux"));

    in.packageInfo = [] { return std::make_pair(QString("1.4.0"), QString()); };
    QCOMPARE(test::finish(ClientIdentity::detect(in)).value->version(), QString("1.4.0"));

    // A failing package lookup must not make detect() fail: it still gives an identity, with the
    // version "0.0.0+0".
    in.packageInfo = []() -> std::pair<QString, QString> { throw std::runtime_error("unreadable"); };
    QCOMPARE(test::finish(ClientIdentity::detect(in)).value->version(), QString("0.0.0+0"));
  }

  // The variable has to be set before the inputs are read. It also makes the result independent of
  // where the build tree lies, as the Flatpak id comes before the path.
  void thisProcessIsLinux() {
    // The real inputs: this build runs on Linux, from the build tree.
    qputenv("FLATPAK_ID", "app.tavro.Test");
    const IdentityInputs in = IdentityInputs::current();
    QCOMPARE(in.platform, QString("linux"));
    QVERIFY(in.executablePath && in.executablePath->endsWith("tst_client_identity"));
    QCOMPARE(test::finish(ClientIdentity::detect(in)).value->distribution(), QString("flatpak"));
    // The environment belongs to the whole process, so the variable is removed before the next
    // test runs.
    qunsetenv("FLATPAK_ID");
  }

  void displayVersion_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("expected");
    QTest::newRow("build") << "windows"
                           << "1.2.3+45"
                           << "1.2.3 (45)";
    QTest::newRow("no build") << "linux"
                              << "1.2.3"
                              << "1.2.3";
    // A plus sign with nothing after it is dropped and leaves no empty brackets.
    QTest::newRow("empty build") << "linux"
                                 << "1.2.3+"
                                 << "1.2.3";
    // On the web the version is shown as it is, though the same text becomes "1.2.3 (45)" on
    // Windows.
    QTest::newRow("web unchanged") << "web"
                                   << "1.2.3+45"
                                   << "1.2.3+45";
  }

  void displayVersion() {
    QFETCH(QString, platform);
    QFETCH(QString, version);
    QFETCH(QString, expected);
    QCOMPARE(ClientIdentity(platform, version, "direct").displayVersion(), expected);
  }

  void headersAndQuery() {
    const ClientIdentity id("linux", "1.0.0+2", "deb");
    // The headers are compared by position, so their order is part of the check. The version is
    // sent in its raw form with the plus sign, not in the form for display.
    const auto h = id.headers();
    QCOMPARE(h.size(), 3);
    QCOMPARE(h[0], std::make_pair(QByteArray("X-Tavro-Platform"), QByteArray("linux")));
    QCOMPARE(h[1], std::make_pair(QByteArray("X-Tavro-Version"), QByteArray("1.0.0+2")));
    QCOMPARE(h[2], std::make_pair(QByteArray("X-Tavro-Distribution"), QByteArray("deb")));
    const auto q = id.query();
    // Joining the three names checks them and their order in one step; the values are not compared
    // here.
    QCOMPARE(q[0].first + q[1].first + q[2].first, QString("platformversiondistribution"));
  }
};

QTEST_GUILESS_MAIN(TestClientIdentity)
#include "tst_client_identity.moc"
