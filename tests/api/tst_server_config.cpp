/*
 * Checks how ServerConfig turns build settings and a stored preference into the address the client
 * uses. The cases go from cleaning up a single address, through the mirror list and the fail-over
 * order, to electing a mirror and finding it again. The later tests construct ServerConfig objects
 * on a preference store, so two objects sharing one store act like two starts of the application.
 * An election is asynchronous and is run to its end with test::finish before its result is read.
 */
#include <QSignalSpy>
#include <QTest>

#include "util/preferences.h"
#include "api/server_config.h"
#include "support/api_test_support.h"

using namespace tavro;

namespace {

const QString kDefault = "https://api.tavro.test";

BuildSettings build(const QString& mirrors = {}, const QString& override = {}) {
  BuildSettings b;
  b.defaultBaseUrl = kDefault;
  b.apiMirrors = mirrors;
  b.apiBaseUrl = override;
  return b;
}

const QString kMirrorKey = ServerConfig::kMirrorKey;

}  // namespace

class TestServerConfig : public QObject {
  Q_OBJECT

 private slots:
  void compiledDefaults() {
    // The test binary itself has to be compiled without an override, mirrors or a distribution, or
    // this test fails.
    const BuildSettings b = BuildSettings::compiled();
    QVERIFY(b.defaultBaseUrl.startsWith("https://"));
    QVERIFY(b.apiBaseUrl.isEmpty() && b.apiMirrors.isEmpty() && b.distribution.isEmpty());
  }

  void normalize_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");  // "<none>" for nothing
    QTest::newRow("spaces and slashes") << "  https://m.example.com///  "
                                        << "https://m.example.com";
    // An address without a scheme gets http, not https.
    QTest::newRow("bare host") << "m.example.com"
                               << "http://m.example.com";
    QTest::newRow("with path") << "https://m.example.com/base/"
                               << "https://m.example.com/base";
    QTest::newRow("with port") << "http://127.0.0.1:8080"
                               << "http://127.0.0.1:8080";
    QTest::newRow("ftp") << "ftp://m.example.com"
                         << "<none>";
    QTest::newRow("empty") << "   "
                           << "<none>";
    // A query or a fragment makes the whole address invalid; it is not cut off to save the rest.
    QTest::newRow("query") << "https://m.example.com/?a=1"
                           << "<none>";
    QTest::newRow("fragment") << "https://m.example.com#x"
                              << "<none>";
    QTest::newRow("no host") << "https:///path"
                             << "<none>";
  }

  void normalize() {
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(ServerConfig::normalize(input).value_or("<none>"), expected);
  }

  void configuredMirrors() {
    // Five entries leave two: the first gets http and loses its slash, the second stays apart from
    // it because its scheme is https, the third is dropped for its query, the fourth is the
    // default itself, and the fifth repeats the first.
    const BuildSettings b = build(
        " m.example.com/ , https://m.example.com, https://q.example.com/?x=1, https://api.tavro.test/, m.example.com");
    QCOMPARE(ServerConfig::configuredMirrors(b), (QStringList{"http://m.example.com", "https://m.example.com"}));
    QCOMPARE(ServerConfig::builtInDefault(b), kDefault);
    QCOMPARE(ServerConfig::builtInDefault(build({}, "https://own.example/")), QString("https://own.example"));
  }

  void candidatesAndUrl() {
    MemoryPreferences prefs;
    ServerConfig plain(prefs, build());
    QCOMPARE(plain.url(), kDefault);
    QCOMPARE(plain.failoverCandidates(), QStringList{kDefault});

    ServerConfig mirrored(prefs, build("https://m1.example,https://m2.example"));
    QCOMPARE(mirrored.failoverCandidates(), (QStringList{kDefault, "https://m1.example", "https://m2.example"}));
    test::finish(mirrored.electMirror("https://m2.example/"));
    QCOMPARE(mirrored.url(), QString("https://m2.example"));
    // The elected mirror moves to the front and the others keep their order, the default still
    // ahead of m1.
    QCOMPARE(mirrored.failoverCandidates(), (QStringList{"https://m2.example", kDefault, "https://m1.example"}));

    // An override other than the default turns fail-over off.
    ServerConfig own(prefs, build("https://m1.example", "https://own.example"));
    QCOMPARE(own.url(), QString("https://own.example"));
    QVERIFY(own.failoverCandidates().isEmpty());
    // With fail-over off an election changes nothing, even for a mirror the build lists.
    test::finish(own.electMirror("https://m1.example"));
    QCOMPARE(own.url(), QString("https://own.example"));
    // An override equal to the default keeps it on.
    ServerConfig same(prefs, build("https://m1.example", kDefault + "/"));
    // The store still holds m2 from the election above, but this build lists only m1, so the
    // default comes first.
    QCOMPARE(same.failoverCandidates(), (QStringList{kDefault, "https://m1.example"}));
    QVERIFY(!same.save("https://anything.example"));
  }

  void electionIsRemembered() {
    MemoryPreferences prefs;
    const BuildSettings b = build("https://m1.example,https://m2.example");
    {
      ServerConfig config(prefs, b);
      QSignalSpy changed(&config, &ServerConfig::changed);
      test::finish(config.electMirror("https://unknown.example"));
      test::finish(config.electMirror(kDefault));  // already current
      QCOMPARE(changed.count(), 0);
      test::finish(config.electMirror("https://m1.example"));
      QCOMPARE(changed.count(), 1);
      QCOMPARE(prefs.getString(kMirrorKey), QString("https://m1.example"));
    }
    ServerConfig restarted(prefs, b);
    QCOMPARE(restarted.url(), QString("https://m1.example"));
    // Going back to the default removes the key instead of storing the default's address under it.
    test::finish(restarted.electMirror(kDefault));
    QCOMPARE(restarted.url(), kDefault);
    QVERIFY(!prefs.contains(kMirrorKey));
  }

  void forgottenMirrorIsIgnoredAtStart() {
    MemoryPreferences prefs;
    prefs.setString(kMirrorKey, "https://old.example");
    ServerConfig config(prefs, build("https://m1.example"));
    QCOMPARE(config.url(), kDefault);
    QVERIFY(!config.mirror());
    QCOMPARE(prefs.getString(kMirrorKey), QString("https://old.example"));  // left in the store
    prefs.setString(kMirrorKey, kDefault);
    // The default's own address in the store counts as no mirror.
    QVERIFY(!ServerConfig(prefs, build("https://m1.example")).mirror());
  }
};

QTEST_GUILESS_MAIN(TestServerConfig)
#include "tst_server_config.moc"
