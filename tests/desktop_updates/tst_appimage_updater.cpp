// The AppImage updating itself against the fake service's release: a signed
// package through a symbolic link, the faults of the download (a byte too
// many, a stall, 404, a declared size past the cap), an address not allowed,
// a folder not writable, an older signed version, a malformed digest, the
// partial files of killed runs, the manifest, and the relaunch of a stand-in
// file.

#include <qcoro/qcorotask.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

#include "support/api_test_support.h"
#include "desktop_updates/appimage_manifest.h"
#include "desktop_updates/appimage_updater.h"
#include "desktop_updates/update_verification.h"
#include "demo/appimage.h"
#include "updates/desktop_updates.h"
#include "updates/platform_updater.h"
#include "fake_service.h"

using namespace tavro;
using namespace std::chrono_literals;

namespace {

// Stands for the installed version. Tests of refused updates compare the target with it byte for
// byte to show that nothing was replaced.
const QByteArray kOldFile("#!/bin/sh\n# Tavro 1.4.0\n");

// "ok", or the text of what the task threw.
QString failureText(QCoro::Task<> task) {
  // Runs the task until it ends or the wait runs out. An unfinished task is reported first, since
  // it has no error to show; other exceptions give their full text, which the tables compare
  // literally.
  const auto outcome = tavro::test::finish(std::move(task));
  if (!outcome.done) return QStringLiteral("not finished");
  if (outcome.otherError) return QString::fromStdString(*outcome.otherError);
  if (outcome.error) return QStringLiteral("ApiException");
  return QStringLiteral("ok");
}

// A file that cannot be opened reads as empty, which still fails each comparison here because the
// expected contents are not empty.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files the updater left beside the target.
QStringList leftovers(const QString& dir) {
  // Names that begin with a dot are left out of a listing unless Hidden is asked for. The pattern
  // covers partial files of any AppImage, not just this one.
  return QDir(dir).entryList({QStringLiteral(".*.update-*")}, QDir::Files | QDir::Hidden);
}

}  // namespace

// The service and the folder last for the whole run, while init puts the old file and its link
// back before each row. A test that leaves files in the folder or changes the served package must
// undo it, or later tests see it.
class TestAppImageUpdater : public QObject {
  Q_OBJECT

  fake::FakeService svc_;
  QTemporaryDir dir_;
  QString target_;
  QString link_;

  QString publicKey() { return QString::fromStdString(fake::appImageDemoPublicKey(svc_)); }
  // Fetches the manifest from the fake service, so a test starts from a release that would install
  // and then spoils one field. The fault is passed on to the service through the manifest's
  // address.
  AppImageRelease release(const std::string& fault = {}) {
    const std::string url = fake::appImageDemoManifestUrl(svc_, fault);
    auto outcome = tavro::test::finish(fetchAppImageManifest(QUrl(QString::fromStdString(url))));
    // The QVERIFY macros return without a value and cannot be used in a function that returns a
    // release, so a missing manifest ends the run.
    if (!outcome.value) qFatal("no manifest: %s", outcome.otherError ? outcome.otherError->c_str() : "not finished");
    return *outcome.value;
  }

 private slots:
  void initTestCase() {
    // Plain http to the loopback is refused unless this is switched on, so it has to come before
    // the first update.
    setUpdateLoopbackHttpAllowed(true);
    svc_.installService();
    QVERIFY(svc_.start());
    QVERIFY(dir_.isValid());
  }

  // QtTest calls this before each test function and again before each data row, so an update that
  // replaced the target does not affect the next one.
  void init() {
    target_ = dir_.filePath(QStringLiteral("Tavro-1.4.0.AppImage"));
    link_ = dir_.filePath(QStringLiteral("Tavro.AppImage"));
    QFile::remove(target_);
    // Removes the link itself, not the file it points to. It must be gone, because QFile::link
    // does not overwrite an existing name.
    QFile::remove(link_);
    QFile file(target_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kOldFile);
    file.close();
    QVERIFY(QFile::link(target_, link_));
  }

  void allowedAddresses_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://updates.example/a.AppImage" << true;
    QTest::newRow("http LOCALHOST") << "http://LOCALHOST:8080/a" << true;
    QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:1/a" << true;
    QTest::newRow("http ::1") << "http://[::1]:1/a" << true;
    QTest::newRow("http elsewhere") << "http://updates.example/a" << false;
    // The whole 127 range counts as loopback, not just 127.0.0.1.
    QTest::newRow("http 127.0.0.2, loopback too") << "http://127.0.0.2/a" << true;
    QTest::newRow("store address") << "ms-windows-store://pdp/?productid=x" << false;
    QTest::newRow("https without host") << "https:///a" << false;
    QTest::newRow("ftp") << "ftp://updates.example/a" << false;
    QTest::newRow("file") << "file:///tmp/a" << false;
  }
  void allowedAddresses() {
    QFETCH(QString, url);
    QTEST(AppImageUpdater::isAllowedUrl(QUrl(url)), "allowed");
  }
  // The program itself never takes plain http, not even from the loopback.
  void loopbackHttpOnlyInTests() {
    setUpdateLoopbackHttpAllowed(false);
    // Runs even when a check below returns early; without it the later tests would have their
    // loopback downloads refused as bad addresses.
    const auto restore = qScopeGuard([] { setUpdateLoopbackHttpAllowed(true); });
    QVERIFY(!AppImageUpdater::isAllowedUrl(QUrl(QStringLiteral("http://127.0.0.1:1/a"))));
    QVERIFY(AppImageUpdater::isAllowedUrl(QUrl(QStringLiteral("https://updates.example/a"))));
  }

  void versions_data() {
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("running");
    QTest::addColumn<bool>("newer");
    QTest::newRow("minor") << "1.5.0" << "1.4.0+10" << true;
    // With equal version numbers the build after the plus sign decides: 11 is greater than 10.
    QTest::newRow("build") << "1.4.0+11" << "1.4.0+10" << true;
    QTest::newRow("same") << "1.4.0+10" << "1.4.0+10" << false;
    // The build cannot outweigh the version itself: 3 is below 4 in the second place, whatever the
    // 99 says.
    QTest::newRow("older") << "1.3.9+99" << "1.4.0" << false;
    // As text, "1.10.0" would sort before "1.9.0"; compared as numbers, 10 is greater than 9.
    QTest::newRow("numeric, not textual") << "1.10.0" << "1.9.0" << true;
    QTest::newRow("shorter") << "1.4" << "1.4.0+1" << false;
  }
  void versions() {
    QFETCH(QString, candidate);
    QFETCH(QString, running);
    QTEST(isNewerVersion(candidate, running), "newer");
  }

  void signedPackageInstallsThroughASymlink() {
    AppImageUpdater updater(link_, publicKey(), QStringLiteral("1.4.0+10"));
    // The link is resolved when the updater is constructed, so the real file gets replaced and not
    // the link. The expected path is canonical too, since the temporary folder may itself be
    // reached through a link.
    QCOMPARE(updater.targetPath(), QFileInfo(target_).canonicalFilePath());
    std::vector<std::optional<double>> reports;
    const AppImageRelease r = release();
    QCOMPARE(failureText(updater.update(r, [&](std::optional<double> p) { reports.push_back(p); })),
             QStringLiteral("ok"));
    // Read through the link, which shows that it still leads to the new contents.
    const QByteArray installed = readAll(link_);
    QVERIFY(installed.contains("Tavro 9.9.0"));
    QVERIFY(QFileInfo(link_).isSymLink());
    // The old file was created without the execute bit, so the updater must have set it on the new
    // one.
    QVERIFY(QFileInfo(target_).permissions() & QFileDevice::ExeOwner);
    QVERIFY(leftovers(dir_.path()).isEmpty());
    // Checked before front and back, which are undefined on an empty vector.
    QVERIFY(!reports.empty());
    QCOMPARE(reports.front(), std::optional<double>(0.0));
    QCOMPARE(reports.back(), std::optional<double>(1.0));
  }

  void refusals_data() {
    QTest::addColumn<QString>("fault");
    // A fault is played by the service, while a change is made to the release after it was
    // fetched.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one byte too many")
        << "extra-byte" << "" << QStringLiteral("DesktopUpdateException(verification: fichier plus grand que prévu)");
    QTest::newRow("package 404") << "missing" << "" << "DesktopUpdateException(download: HTTP 404)";
    // The idle limit is shortened for this row only: a slow machine must
    // not turn the other rows into time-outs.
    QTest::newRow("stall past the idle limit")
        << "stall" << "short idle" << QStringLiteral("DesktopUpdateException(download: délai de lecture dépassé)");
    // Only the length is wrong. The count in refusals shows that the package is still downloaded
    // before the digest is found malformed.
    QTest::newRow("digest of 63 digits")
        << "" << "63 digits" << "DesktopUpdateException(verification: UpdateVerificationException(malformed: SHA-256))";
    QTest::newRow("another package's digest")
        << "" << "other digest" << "DesktopUpdateException(verification: UpdateVerificationException(checksum))";
  }
  void refusals() {
    QFETCH(QString, fault);
    QFETCH(QString, change);
    AppImageUpdater updater(link_, publicKey(), QStringLiteral("1.4.0+10"));
    // Only the second limit is short; the first stays ample, so the silence of the service is what
    // ends the download.
    if (change == u"short idle") updater.setTimeouts(tavro::test::waitLimit(30000ms), 300ms);
    AppImageRelease r = release(fault.toStdString());
    if (change == u"63 digits") r.sha256 = r.sha256->left(63);
    // Well formed, but computed from other bytes, so it gets past the format check and fails in
    // the comparison.
    if (change == u"other digest") r.sha256 = sha256Hex("other");
    // The service remembers requests from earlier rows, so only the increase is compared.
    const size_t before = svc_.requestsTo("/downloads/appimage/Tavro-x86_64.AppImage").size();
    QTEST(failureText(updater.update(r, {})), "expected");
    // The download ran, and its temporary file is gone again.
    QCOMPARE(svc_.requestsTo("/downloads/appimage/Tavro-x86_64.AppImage").size(), before + 1);
    // The old file is still complete: the download goes to a separate file, and a refused one does
    // not replace the target.
    QCOMPARE(readAll(target_), kOldFile);
    QVERIFY(QFileInfo(link_).isSymLink());
    QVERIFY(leftovers(dir_.path()).isEmpty());
  }

  // A release declaring 1 TiB does not lift the cap: a body that never ends
  // is cut off at the cap, before any signature check, and nothing stays.
  void declaredSizeNeverLiftsTheCap() {
    const qint64 cap = 256 * 1024;
    // The path is matched as a regular expression, hence the escaped dot.
    svc_.on("GET", "/downloads/endless\\.AppImage", [](const fake::Request&) {
      fake::Response endless;
      endless.contentType = "application/octet-stream";
      // A chunked answer declares no length, so the updater can find the excess only by counting
      // the bytes that arrive.
      endless.chunked = true;
      // 64 pieces of 64 KiB make 4 MiB. Four of them fill the cap of 256 KiB exactly and the fifth
      // goes past it.
      endless.chunks.assign(64, fake::Chunk{std::string(64 * 1024, 'x')});
      endless.holdOpen = true;  // then silence, never an end
      return endless;
    });
    AppImageRelease r = release();
    // Digest and signature still belong to the regular package and could not match this body. The
    // expected size error therefore shows that the cap acted before they were looked at.
    r.url = QUrl(QString::fromStdString(svc_.baseUrlString() + "/downloads/endless.AppImage"));
    // 1 shifted by 40 is 1 TiB. The conversion comes first because shifting a 32-bit int that far
    // is undefined.
    r.size = qint64(1) << 40;
    AppImageUpdater updater(link_, publicKey(), QStringLiteral("1.4.0+10"), cap);
    // Both limits are generous, so the silence after the last piece cannot turn the expected size
    // error into a time-out.
    updater.setTimeouts(tavro::test::waitLimit(30000ms), tavro::test::waitLimit(30000ms));
    QCOMPARE(failureText(updater.update(r, {})),
             QStringLiteral("DesktopUpdateException(verification: fichier plus grand que prévu)"));
    QCOMPARE(readAll(target_), kOldFile);
    QVERIFY(leftovers(dir_.path()).isEmpty());
  }

  // A download killed midway leaves its hidden file beside the AppImage. The
  // next update removes those of runs that have ended, and leaves alone the
  // files of running processes, of other AppImages, and other names.
  void partialsOfEndedRunsAreRemoved() {
    // The shell prints its own process id and ends. Once waitForFinished has returned, that id
    // belongs to a run that is over.
    QProcess ended;
    ended.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished(tavro::test::waitLimit(30000)));
    const QString endedPid = QString::fromLatin1(ended.readAllStandardOutput().trimmed());
    QProcess running;
    running.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
    QVERIFY(running.waitForStarted(tavro::test::waitLimit(30000)));
    // Declared after the process, so it runs first and stops the sleep even when a check returns
    // early.
    const auto stopRunning = qScopeGuard([&running] {
      running.kill();
      running.waitForFinished();
    });
    // A partial file is named after the resolved target, not the link, followed by the id of the
    // process that wrote it and a suffix.
    const QString partial = QStringLiteral(".Tavro-1.4.0.AppImage.update-");
    const QString stale = dir_.filePath(partial + endedPid + QStringLiteral("-1f2e3d4c"));
    // One file for each reason to be spared: its process is running, it belongs to this very
    // process, it is another AppImage's, or its name goes on after the suffix.
    const QStringList kept{
        dir_.filePath(partial + QString::number(running.processId()) + QStringLiteral("-a")),
        dir_.filePath(partial + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-b")),
        dir_.filePath(QStringLiteral(".Other.AppImage.update-") + endedPid + QStringLiteral("-c")),
        dir_.filePath(partial + endedPid + QStringLiteral("-c.bak")),
    };
    // The folder is shared, so these files would otherwise show up in leftovers during later
    // tests.
    const auto removeKept = qScopeGuard([&kept] {
      for (const QString& file : kept) QFile::remove(file);
    });
    const QStringList written = QStringList(kept) << stale;
    for (const QString& file : written) {
      QFile out(file);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write("partial");
    }
    AppImageUpdater updater(link_, publicKey(), QStringLiteral("1.4.0+10"));
    QCOMPARE(failureText(updater.update(release(), {})), QStringLiteral("ok"));
    QVERIFY(!QFile::exists(stale));
    for (const QString& file : kept) QVERIFY2(QFile::exists(file), qPrintable(file));
  }

  void refusedBeforeAnythingIsWritten_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("http elsewhere") << "url" << "DesktopUpdateException(bad_url: http://updates.example/a)";
    QTest::newRow("no signature") << "signature" << "DesktopUpdateException(verification: signature ou empreinte absente)";
    // A digest of blanks counts as absent, not as malformed, and is therefore refused before the
    // download.
    QTest::newRow("blank digest") << "digest" << "DesktopUpdateException(verification: signature ou empreinte absente)";
    QTest::newRow("an older signed version")
        << "older" << QStringLiteral("DesktopUpdateException(verification: version 1.3.0 non plus récente que 1.4.0+10)");
    QTest::newRow("the running version") << "same"
                                         << QStringLiteral("DesktopUpdateException(verification: version 1.4.0+10 non plus récente que 1.4.0+10)");
  }
  void refusedBeforeAnythingIsWritten() {
    QFETCH(QString, change);
    AppImageRelease r = release();
    if (change == u"url") r.url = QUrl(QStringLiteral("http://updates.example/a"));
    if (change == u"signature") r.signature.reset();
    if (change == u"digest") r.sha256 = QStringLiteral("   ");
    if (change == u"older" || change == u"same") {
      // The service now offers this package under the older or equal version, so the version is
      // the reason for the refusal and not a mismatch of signature or digest.
      const QByteArray bytes = QByteArray("#!/bin/sh\n# Tavro old\n");
      const std::string version = change == u"older" ? "1.3.0" : "1.4.0+10";
      fake::setAppImageDemoPackage(svc_, bytes.toStdString(), version);
      // The release fetched above describes the former package, so the manifest has to be read
      // again after the change.
      r = release();
    }
    const size_t before = svc_.requestsTo("/downloads/appimage/Tavro-x86_64.AppImage").size();
    AppImageUpdater updater(link_, publicKey(), QStringLiteral("1.4.0+10"));
    QTEST(failureText(updater.update(r, {})), "expected");
    // No new request at all: these refusals come before the download, unlike those in refusals.
    QCOMPARE(svc_.requestsTo("/downloads/appimage/Tavro-x86_64.AppImage").size(), before);
    QCOMPARE(readAll(target_), kOldFile);
    QVERIFY(leftovers(dir_.path()).isEmpty());
    // Puts the regular package back, since later tests expect version 9.9.0 from the same service.
    fake::setAppImageDemoPackage(svc_, "#!/bin/sh\n# Tavro 9.9.0\n: > \"$0.ran\"\n", "9.9.0");
  }

  void readOnlyFolderIsNotWritable() {
    // Permission bits do not hold root back, so the read-only folder below would be no obstacle.
    if (geteuid() == 0) {
      // Root writes into any folder of a writable file system: a file of
      // /proc stands in for an AppImage in a read-only folder.
      AppImageUpdater updater(QStringLiteral("/proc/version"), publicKey(), QStringLiteral("1.4.0+10"));
      const AppImageRelease r = release();
      const QString text = failureText(updater.update(r, {}));
      // Only the beginning is compared; what follows the code is not fixed here.
      QVERIFY2(text.startsWith(QStringLiteral("DesktopUpdateException(not_writable: ")), qPrintable(text));
      return;
    }
    QTemporaryDir readOnly;
    const QString file = readOnly.filePath(QStringLiteral("Tavro.AppImage"));
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(kOldFile);
    old.close();
    // The file itself stays writable; only the folder loses its write bit. That is enough to stop
    // the update, which needs to create its partial file beside the target.
    QVERIFY(QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    AppImageUpdater updater(file, publicKey(), QStringLiteral("1.4.0+10"));
    const AppImageRelease r = release();
    const QString text = failureText(updater.update(r, {}));
    // Given back before the checks, because a failing check returns at once and QTemporaryDir
    // could not empty a folder it may not write to.
    QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY2(text.startsWith(QStringLiteral("DesktopUpdateException(not_writable: ")), qPrintable(text));
    QCOMPARE(readAll(file), kOldFile);
  }

  void manifest() {
    const QUrl missing(QString::fromStdString(fake::appImageDemoManifestUrl(svc_, "404")));
    const auto outcome = tavro::test::finish(fetchAppImageManifest(missing));
    QVERIFY(outcome.done);
    // The word "manifeste" tells this failure from a 404 on the package, whose text has only the
    // status.
    QCOMPARE(outcome.otherError, std::optional<std::string>("DesktopUpdateException(download: manifeste : HTTP 404)"));
    const AppImageRelease r = release();
    QCOMPARE(r.version, std::optional<QString>(QStringLiteral("9.9.0")));
    QVERIFY(r.size && *r.size > 0);
    // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal digits.
    QCOMPARE(r.sha256->size(), 64);

    // The address must be absolute, and the manifest must be an object; the list below is refused
    // as well.
    QVERIFY_THROWS_EXCEPTION(DesktopUpdateException, appImageReleaseFromManifest("{\"url\":\"/relative\"}"));
    QVERIFY_THROWS_EXCEPTION(DesktopUpdateException, appImageReleaseFromManifest("[1]"));
    // Field types are read leniently: the text "12" becomes the number 12, the number 5 becomes
    // text, and null counts as absent.
    const AppImageRelease texts =
        appImageReleaseFromManifest("{\"url\":\"https://u.example/a\",\"size\":\"12\",\"sha256\":5,\"signature\":null}");
    QCOMPARE(texts.size, std::optional<qint64>(12));
    QCOMPARE(texts.sha256, std::optional<QString>(QStringLiteral("5")));
    QVERIFY(!texts.signature);
    // A size that is not whole is dropped, but the rest of the manifest is still accepted.
    QVERIFY(!appImageReleaseFromManifest("{\"url\":\"https://u.example/a\",\"size\":1.5}").size);
  }

  void relaunchStartsTheNewFileOnceTheProcessHasEnded() {
    // A path the script must take as one argument, never as shell text.
    QTemporaryDir odd;
    // Blanks, quotes and a command substitution: if a shell read this name as text, it would split
    // it or create a file called pwned.
    const QString file = odd.filePath(QStringLiteral("new $(touch pwned) 'x'.AppImage"));
    QFile script(file);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes the number of its arguments next to itself, so 0 shows that the file was started by
    // its full name with nothing split off.
    script.write("#!/bin/sh\necho \"$#\" > \"$0.ran\"\n");
    script.close();
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // A process that has already ended stands in for this one.
    QProcess ended;
    ended.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished(tavro::test::waitLimit(30000)));
    const qint64 endedPid = ended.readAllStandardOutput().trimmed().toLongLong();
    // toLongLong gives 0 when the output is not a number, and 0 is not the id of an ended process.
    QVERIFY(endedPid > 0);
    QVERIFY(AppImageUpdater::startRelaunch(endedPid, file));
    // The start happens in a separate process after startRelaunch has returned, so the result is
    // polled for.
    QTRY_VERIFY(QFile::exists(file + QStringLiteral(".ran")));
    // Polled again because the shell creates the file before echo writes to it; for a moment it
    // can exist and be empty.
    QTRY_COMPARE(readAll(file + QStringLiteral(".ran")), QByteArray("0\n"));
    QVERIFY(!QFile::exists(odd.filePath(QStringLiteral("pwned"))));
    // A relative name would land in the working directory of the shell, so both likely folders are
    // checked.
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));

    // This process lives on, so the shell started here waits out its limit
    // and then finds the folder gone: harmless.
    AppImageUpdater updater(file, publicKey(), QStringLiteral("1.4.0"));
    int exits = 0;
    // Replaces the real exit, which would end the test program, with a counter that must reach
    // exactly one.
    updater.setExit([&] { ++exits; });
    updater.relaunchAndExit(file);
    QCOMPARE(exits, 1);
  }
};

QTEST_GUILESS_MAIN(TestAppImageUpdater)
#include "tst_appimage_updater.moc"
