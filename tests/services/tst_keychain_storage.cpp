/*
 * Checks that a token survives a trip through the real secure storage, by running the same test
 * twice. The first pass finds the needed programs, then starts this executable again inside a
 * private session bus with its own keyring. An environment variable tells the second pass to do
 * the actual work: move a legacy token in, replace it, read it back from a new store and clear it.
 * The outer pass turns the inner one's output and exit code into its own result, and a machine
 * without a usable service leads to a skip.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "util/preferences.h"
#include "services/token_store.h"
#include "support/api_test_support.h"

using namespace tavro;
using test::finish;

// The real secure storage against a Secret Service started for this test: the
// test runs itself again inside a private session bus with an unlocked keyring.
class TestKeychainStorage : public QObject {
  Q_OBJECT

 private slots:
  void roundTrip() {
    // This check stops the recursion: the script below sets the variable, so the inner pass does
    // the work instead of starting yet another process.
    if (qEnvironmentVariableIsSet("TAVRO_KEYCHAIN_CHILD")) {
      runRoundTrip();
      return;
    }
    const QString bus = QStandardPaths::findExecutable("dbus-run-session");
    const QString keyring = QStandardPaths::findExecutable("gnome-keyring-daemon");
    if (bus.isEmpty() || keyring.isEmpty())
      QSKIP("dbus-run-session or gnome-keyring-daemon is missing: no Secret Service for the real keychain test");
    // With sh -c, the argument after the script becomes $0, here the path of this executable. The
    // two temporary folders keep the test's keyring apart from the user's own. Because of exec the
    // shell is replaced by the test, whose exit code then comes back through the bus runner.
    const QString script = QStringLiteral(
        "export XDG_RUNTIME_DIR=$(mktemp -d) XDG_DATA_HOME=$(mktemp -d); "
        "printf 'test' | gnome-keyring-daemon --daemonize --login >/dev/null 2>&1; "
        "gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1; "
        "TAVRO_KEYCHAIN_CHILD=1 exec \"$0\" roundTrip");
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(bus, {"--", "sh", "-c", script, QCoreApplication::applicationFilePath()});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A skipped Qt test still exits with 0, so without this check an inner skip would count as a
    // pass. Up to 200 characters after the first "SKIP" are kept as the reason.
    if (output.contains("SKIP"))
      QSKIP(qPrintable("the Secret Service did not start here: " + output.section("SKIP", 1).left(200)));
    QVERIFY2(child.exitCode() == 0, qPrintable(output));
  }

 private:
  // The token is planted in the plain preferences first, so the first read has to move it into
  // secure storage and remove the old entry.
  void runRoundTrip() {
    MemoryPreferences prefs;
    prefs.setString(SecureTokenStore::kLegacyKey, "legacy-token");
    {
      // A trial write comes before the real checks, so a storage that refuses to work leads to a
      // skip and not to a failure.
      KeychainStorage probe(QStringLiteral("TavroTest"));
      const auto written = finish(probe.write("probe", "1"));
      if (written.otherError) QSKIP(qPrintable("secure storage refuses: " + QString::fromStdString(*written.otherError)));
    }
    SecureTokenStore store(prefs, std::make_unique<KeychainStorage>(QStringLiteral("TavroTest")));
    QCOMPARE(*finish(store.read()).value, std::optional<QString>("legacy-token"));  // moved in
    QVERIFY(!prefs.contains(SecureTokenStore::kLegacyKey));
    QVERIFY(finish(store.write("fresh-token")).value);
    // A new store over a new storage object holds nothing in memory from the first one, so the
    // value it reads has to come from the keyring.
    SecureTokenStore again(prefs, std::make_unique<KeychainStorage>(QStringLiteral("TavroTest")));
    QCOMPARE(*finish(again.read()).value, std::optional<QString>("fresh-token"));
    QVERIFY(finish(again.clear()).value);
    SecureTokenStore cleared(prefs, std::make_unique<KeychainStorage>(QStringLiteral("TavroTest")));
    // The read succeeds and finds no token: the outer value is present and the inner optional is
    // empty.
    QCOMPARE(*finish(cleared.read()).value, std::optional<QString>());
    QVERIFY(finish(cleared.clear()).value);  // deleting a missing entry is no failure
  }
};

QTEST_GUILESS_MAIN(TestKeychainStorage)
#include "tst_keychain_storage.moc"
