// The host's updater channel over a fake update library: the contract's
// replies, the interval's range, one start per process, the packaged
// install that never loads the library, the relaunch marker and the close.

#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <limits>

#include "host/fake_sparkle.h"
#include "updater_channel.h"

using namespace tavro::host;
using tavro::test::FakeSparkle;

namespace {

// asked counts the queries, which lets a test tell a fresh question from a remembered answer.
class FixedPackage : public PackageIdentity {
 public:
  bool isPackaged = false;
  int asked = 0;
  bool packaged() override { return ++asked, isPackaged; }
};

class FixedFolders : public KnownFolders {
 public:
  std::optional<std::filesystem::path> folder;
  std::optional<std::filesystem::path> localAppData() override { return folder; }
};

// The order of the members matters. host holds pointers to package and folders and lambdas that
// capture this, so it is declared last and destroyed first, while the fakes it points to still
// exist. For the same reason a rig must not be copied or moved.
struct ChannelRig {
  FakeSparkle sparkle;
  FixedPackage package;
  FixedFolders folders;
  int loads = 0;
  bool loadFails = false;
  std::vector<WindowRef> closes;
  UpdaterChannelHost host{UpdaterSettings{"KEY", u"Brintel", u"Tavro", u"1.4.0", u"10"},
                          UpdaterDeps{&package, &folders,
                                      [this]() -> SparkleApi* {
                                        // Counted before the verdict, so failed loads are counted
                                        // too. The flag is read when the loader runs, so a test
                                        // can still set it after the rig is built.
                                        ++loads;
                                        return loadFails ? nullptr : &sparkle;
                                      },
                                      [this](WindowRef w) { closes.push_back(w); }}};

  // Without an interval the key is left out of the map altogether, which is a different input from
  // a value of the wrong type.
  ChannelReply init(ChannelScalar feed, std::optional<ChannelScalar> interval = std::nullopt) {
    ChannelMap map{{"feedUrl", std::move(feed)}};
    if (interval) map["interval"] = *interval;
    return host.handle("init", map);
  }
};

// A success reply that carries something other than a bool is neither true nor false here: get_if
// returns null and both helpers say no.
bool isTrue(const ChannelReply& r) {
  return r.kind == ChannelReply::Kind::success && std::get_if<bool>(&r.value) && *std::get_if<bool>(&r.value);
}
bool isFalse(const ChannelReply& r) {
  return r.kind == ChannelReply::Kind::success && std::get_if<bool>(&r.value) && !*std::get_if<bool>(&r.value);
}

}  // namespace

Q_DECLARE_METATYPE(ChannelScalar)

class TestUpdaterChannelHost : public QObject {
  Q_OBJECT

 private slots:
  // The scheme is matched by case, so HTTPS in capitals is refused. The "missing" row still sends
  // the feedUrl key, holding a default-constructed scalar.
  void badFeed_data() {
    QTest::addColumn<ChannelScalar>("feed");
    QTest::newRow("ftp") << ChannelScalar(std::string("ftp://updates.example/appcast.xml"));
    QTest::newRow("capital HTTPS") << ChannelScalar(std::string("HTTPS://updates.example/appcast.xml"));
    QTest::newRow("a number") << ChannelScalar(std::int32_t(7));
    QTest::newRow("missing") << ChannelScalar();
  }
  void badFeed() {
    QFETCH(ChannelScalar, feed);
    ChannelRig rig;
    const ChannelReply reply = rig.init(feed);
    QCOMPARE(int(reply.kind), int(ChannelReply::Kind::error));
    QCOMPARE(reply.code, std::string("bad_feed"));
    QCOMPARE(reply.message, std::string("Invalid appcast URL"));
    // Arguments that are a bare text and not a map get the same error, even when the text looks
    // like an address.
    QCOMPARE(rig.host.handle("init", std::string("https://x")).code, std::string("bad_feed"));
    // The address is checked before the library is used: not even the key was set.
    QVERIFY(rig.sparkle.calls.empty());
  }

  // The key comes first because a refusal ends the start there, and init comes last, after all
  // settings. Without an interval the default is 21600 seconds, six hours. A second init with a
  // good address answers true but changes nothing: same address, same number of calls, one load.
  void startsOnceInContractOrderAndKeepsTheFirstAddress() {
    ChannelRig rig;
    QVERIFY(isTrue(rig.init(std::string("https://updates.example/appcast.xml"))));
    const std::vector<std::string> expected{"key:KEY",  "appcast",     "details",         "build", "automatic:1",
                                            "interval", "canShutdown", "shutdownRequest", "init"};
    QCOMPARE(rig.sparkle.calls, expected);
    QCOMPARE(rig.sparkle.interval, 21600);
    QVERIFY(isTrue(rig.init(std::string("http://other.example/appcast.xml"), std::int32_t(60))));
    QCOMPARE(rig.sparkle.appcastUrl, std::string("https://updates.example/appcast.xml"));
    QCOMPARE(rig.sparkle.calls.size(), expected.size());
    QCOMPARE(rig.loads, 1);
    // A bad address is refused even once started.
    QCOMPARE(rig.init(std::string("ftp://x")).code, std::string("bad_feed"));
  }

  // Integers are held between 3600 seconds (one hour) and 2592000 (30 days), so 60 is raised and
  // 10,000,000 lowered. A value that is not an integer is not converted: 7200.0 and "7200" both
  // give the default of 21600.
  void interval_data() {
    QTest::addColumn<ChannelScalar>("interval");
    QTest::addColumn<int>("seconds");
    QTest::newRow("60 as int32") << ChannelScalar(std::int32_t(60)) << 3600;
    QTest::newRow("7200 as int32") << ChannelScalar(std::int32_t(7200)) << 7200;
    QTest::newRow("10,000,000 as int64") << ChannelScalar(std::int64_t(10000000)) << 2592000;
    // Any width is brought into range alike, and nothing wraps.
    QTest::newRow("10,000,000 as int32") << ChannelScalar(std::int32_t(10000000)) << 2592000;
    // The range has to be applied before narrowing to int. Cut to 32 bits first, this value would
    // be -1 and end up at 3600, the wrong end.
    QTest::newRow("int64 max") << ChannelScalar(std::numeric_limits<std::int64_t>::max()) << 2592000;
    QTest::newRow("int64 min") << ChannelScalar(std::numeric_limits<std::int64_t>::min()) << 3600;
    QTest::newRow("negative int32") << ChannelScalar(std::int32_t(-5)) << 3600;
    QTest::newRow("a floating value") << ChannelScalar(7200.0) << 21600;
    QTest::newRow("a text") << ChannelScalar(std::string("7200")) << 21600;
  }
  void interval() {
    QFETCH(ChannelScalar, interval);
    ChannelRig rig;
    QVERIFY(isTrue(rig.init(std::string("https://u.example/a.xml"), interval)));
    QTEST(rig.sparkle.interval, "seconds");
  }

  // Before a start the checks answer with an error, while a refused key makes init answer false
  // without one.
  void checksNeedAStart() {
    ChannelRig rig;
    for (const char* method : {"checkNow", "checkInBackground"}) {
      const ChannelReply reply = rig.host.handle(method, {});
      QCOMPARE(reply.code, std::string("not_started"));
      QCOMPARE(reply.message, std::string("WinSparkle is not started"));
    }
    rig.sparkle.acceptKey = false;
    QVERIFY(isFalse(rig.init(std::string("https://u.example/a.xml"))));
    QCOMPARE(rig.host.handle("checkNow", {}).code, std::string("not_started"));
    // A refused key leaves the library uninitialised; a later init may retry.
    QCOMPARE(rig.sparkle.calls, std::vector<std::string>{"key:KEY"});
    rig.sparkle.acceptKey = true;
    QVERIFY(isTrue(rig.init(std::string("https://u.example/a.xml"))));
    QCOMPARE(int(rig.host.handle("checkNow", {}).kind), int(ChannelReply::Kind::success));
    QCOMPARE(int(rig.host.handle("checkInBackground", {}).kind), int(ChannelReply::Kind::success));
    QCOMPARE(rig.sparkle.calls.back(), std::string("checkWithoutUi"));
    // The last two calls tell the methods apart: checkNow uses the library's own window,
    // checkInBackground does not.
    QCOMPARE(rig.sparkle.calls.at(rig.sparkle.calls.size() - 2), std::string("checkAndInstall"));
  }

  // Both available and init answer false from the package's identity alone, before the loader is
  // reached.
  void packagedNeverLoadsTheLibrary() {
    ChannelRig rig;
    rig.package.isPackaged = true;
    QVERIFY(isFalse(rig.host.handle("available", {})));
    QVERIFY(isFalse(rig.init(std::string("https://u.example/a.xml"))));
    QCOMPARE(rig.loads, 0);
    QVERIFY(rig.sparkle.calls.empty());
  }

  // A failed load is remembered, so three calls load once. The package's identity is not: it is
  // asked on each of the three, hence asked is 3.
  void unloadableLibraryIsLoadedOnce() {
    ChannelRig rig;
    rig.loadFails = true;
    QVERIFY(isFalse(rig.host.handle("available", {})));
    QVERIFY(isFalse(rig.init(std::string("https://u.example/a.xml"))));
    QCOMPARE(rig.loads, 1);
    QVERIFY(isFalse(rig.host.handle("available", {})));
    QCOMPARE(rig.package.asked, 3);
  }

  void otherMethodsAreNotImplemented() {
    ChannelRig rig;
    QCOMPARE(int(rig.host.handle("install", {}).kind), int(ChannelReply::Kind::notImplemented));
  }

  void callbacksWriteTheMarkerAndCloseTheWindow() {
    QTemporaryDir dir;
    ChannelRig rig;
    rig.folders.folder = std::filesystem::path(dir.path().toStdString());
    // Attached before the start; the same number has to come back in closes when the library asks
    // for a shutdown.
    rig.host.attach(77);
    QVERIFY(isTrue(rig.init(std::string("https://u.example/a.xml"))));
    const std::filesystem::path marker = relaunchMarkerPath(*rig.folders.folder);
    {
      // The marker already exists with three bytes in it, so a size of 0 afterwards shows that the
      // callback rewrote it. Checking only that it exists would prove nothing.
      std::filesystem::create_directories(marker.parent_path());
      std::ofstream(marker) << "old";
    }
    QCOMPARE(rig.sparkle.canShutdown(), 1);
    QVERIFY(std::filesystem::exists(marker));
    QCOMPARE(std::filesystem::file_size(marker), std::uintmax_t(0));
    rig.sparkle.shutdownRequest();
    QCOMPARE(rig.closes, std::vector<WindowRef>{77});

    // No folder: no marker, still agreed.
    rig.folders.folder.reset();
    // The marker is optional: the answer stays 1 when there is nowhere to write it.
    QCOMPARE(rig.sparkle.canShutdown(), 1);

    // The fake keeps its callback after cleanup, as a late request from the library would. Once
    // released, the host must not pass it on, so closes stays at one entry.
    rig.host.release();
    QCOMPARE(rig.sparkle.calls.back(), std::string("cleanup"));
    QVERIFY(!rig.host.started());
    rig.sparkle.shutdownRequest();
    QCOMPARE(rig.closes.size(), std::size_t(1));
  }
};

QTEST_GUILESS_MAIN(TestUpdaterChannelHost)
#include "tst_updater_channel_host.moc"
