// One version for the whole program: the version and build number set in
// the top-level CMakeLists reach what the program reports (its identity, the
// version check's parameters, the settings card's version) and the Windows
// host's update library. The executable's version resource is checked by the
// cross-compile gate (tst_host_win32_gate).

#include <QTest>

#include "api/client_identity.h"
#include "host/fake_sparkle.h"
#include "support/api_test_support.h"
#include "updater_channel.h"

using namespace tavro;

namespace {

// As the top-level CMakeLists sets them.
const QString kSetVersion = QStringLiteral(TAVRO_TEST_VERSION);
const QString kSetBuild = QStringLiteral(TAVRO_TEST_BUILD_NUMBER);

class UnpackagedHost : public host::PackageIdentity {
 public:
  bool packaged() override { return false; }
};

class NoFolders : public host::KnownFolders {
 public:
  std::optional<std::filesystem::path> localAppData() override { return std::nullopt; }
};

}  // namespace

class TestBuildVersion : public QObject {
  Q_OBJECT

 private slots:
  void setOnce() {
    QVERIFY(!kSetVersion.isEmpty());
    QVERIFY(!kSetBuild.isEmpty());
  }

  // The identity sent with every request and the version check, and the
  // "Version 1.4.0 (10)" of the settings card.
  void theProgramReportsIt() {
    const ClientIdentity identity = *test::finish(ClientIdentity::detect(IdentityInputs::current())).value;
    QCOMPARE(identity.version(), kSetVersion + u'+' + kSetBuild);
    QVERIFY(identity.query().contains(std::make_pair(QStringLiteral("version"), kSetVersion + u'+' + kSetBuild)));
    QCOMPARE(identity.displayVersion(), kSetVersion + QStringLiteral(" (") + kSetBuild + u')');
  }

  // The host gives the update library the same version and build.
  void theHostsUpdateLibraryTakesIt() {
    test::FakeSparkle sparkle;
    UnpackagedHost package;
    NoFolders folders;
    host::UpdaterChannelHost channel(host::UpdaterSettings{"KEY"},
                                     host::UpdaterDeps{&package, &folders, [&] { return &sparkle; }, {}});
    const host::ChannelReply reply =
        channel.handle("init", host::ChannelMap{{"feedUrl", std::string("https://tavro.example/appcast.xml")}});
    QVERIFY(channel.started());
    QVERIFY(reply.kind == host::ChannelReply::Kind::success);
    QCOMPARE(QString::fromStdU16String(sparkle.version), kSetVersion);
    QCOMPARE(QString::fromStdU16String(sparkle.buildVersion), kSetBuild);
  }
};

QTEST_GUILESS_MAIN(TestBuildVersion)
#include "tst_build_version.moc"
