/*
 * Exercises the composer's attachment list against a fake service, along with the helpers around
 * it: the check of one file, the file dialog's filter and start folder, folder drops and the
 * preview cache. Most tests build a Fixture, hand files to add() and watch the items. add()
 * returns its rejections at once, while the uploads it starts move on through the event loop, so
 * their outcome is waited for. A test that needs a special answer installs it on the service
 * before adding the file. Media files go through a chunked session, which has to be deleted when
 * its upload is dropped.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "fake_service.h"
#include "l10n/l10n.h"
#include "attachments/attachment_file_dialog_bridge.h"
#include "composer/attachment_pick_controller.h"
#include "attachments/pending_attachment_list_model.h"
#include "attachments/attachment_pickers.h"
#include "attachments/attachment_previews.h"
#include "attachments/composer_attachments.h"
#include "support/api_test_support.h"

using namespace tavro;
using tavro::fake::FakeService;
using tavro::fake::Response;

namespace {

// Freezes an upload at the request it is given for, so a test can look at the list, or change it,
// while the upload is still running.
Response neverAnswered() {
  Response r;
  r.neverRespond = true;
  return r;
}

// Carries its content as bytes and has no local path. The content is just the letter x, so only
// the name and the size tell the list what it is.
PickedFile inMemory(const QString& name, qint64 size) { return {.name = name, .bytes = QByteArray(size, 'x')}; }

// rfind() with position 0 can only match at the start, which makes this a prefix test: a path that
// continues after `prefix` counts too.
size_t countOf(const FakeService& svc, const std::string& method, const std::string& prefix) {
  size_t n = 0;
  for (const auto& r : svc.requests())
    if (r.method == method && r.path.rfind(prefix, 0) == 0) ++n;
  return n;
}

// Members are destroyed in reverse order: the list first, then the client it refers to, then the
// service that client talks to. Keep them declared in this order.
struct Fixture {
  Fixture() {
    svc.installService();
    // Kept in a field so that a test can check it with QVERIFY in its own body, where a failure
    // ends the test.
    started = svc.start();
    api = test::clientFor(test::baseOf(svc));
    list = std::make_unique<ComposerAttachments>(*api);
  }
  FakeService svc;
  bool started = false;
  std::unique_ptr<test::TestClient> api;
  std::unique_ptr<ComposerAttachments> list;
};

}  // namespace

class TestComposerAttachments : public QObject {
  Q_OBJECT
  std::unique_ptr<L10n> l10n_;

 private slots:
  // The language is fixed to English because some tests compare whole sentences.
  void initTestCase() { l10n_ = std::make_unique<L10n>(QStringLiteral("en")); }

  void checkingOneFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<AttachmentPolicy>("policy");
    QTest::addColumn<int>("problem");  // -1: accepted
    QTest::addColumn<qint64>("limit");
    const AttachmentPolicy standard;
    // The second argument turns images off, which the "images off" row relies on.
    const AttachmentPolicy noImages = standard.copyWith(5, false);
    // 10 × 1,048,576 = 10,485,760 bytes: a file exactly at the limit is accepted and the next byte
    // is refused. The text limit works alike, 2 × 1,048,576 = 2,097,152.
    QTest::newRow("image at its limit") << "a.png" << qint64(10485760) << standard << -1 << qint64(-1);
    QTest::newRow("one byte more") << "a.png" << qint64(10485761) << standard << int(AttachmentProblem::tooLarge)
                                   << qint64(10485760);
    QTest::newRow("text over 2 MiB") << "notes.txt" << qint64(2097153) << standard
                                     << int(AttachmentProblem::tooLarge) << qint64(2097152);
    QTest::newRow("legacy Word") << "old.doc" << qint64(10) << standard << int(AttachmentProblem::legacyOffice)
                                 << qint64(-1);
    QTest::newRow("unknown") << "tool.exe" << qint64(10) << standard << int(AttachmentProblem::unsupported)
                             << qint64(-1);
    // A size of 0 has a reason of its own and carries no limit.
    QTest::newRow("empty, not too large") << "a.pdf" << qint64(0) << standard << int(AttachmentProblem::empty)
                                          << qint64(-1);
    QTest::newRow("images off") << "a.png" << qint64(5) << noImages << int(AttachmentProblem::imagesUnsupported)
                                << qint64(-1);
    // The standard policy leaves video off, so the tests that upload an mp4 turn it on first.
    QTest::newRow("video off") << "film.mp4" << qint64(5) << standard << int(AttachmentProblem::mediaUnsupported)
                               << qint64(-1);
  }
  void checkingOneFile() {
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(AttachmentPolicy, policy);
    QFETCH(int, problem);
    QFETCH(qint64, limit);
    const auto rejection = checkAttachment(name, size, std::nullopt, policy);
    // -1 stands for "accepted" here, and on the next line for a rejection that has no limit to
    // report.
    QCOMPARE(rejection ? int(rejection->problem) : -1, problem);
    if (rejection) QCOMPARE(rejection->limit.value_or(-1), limit);
  }

  // The file dialog is handed a named filter, which every dialog applies
  // (a bare list of patterns was ignored), and opens in the person's
  // pictures or documents folder, else at home, not where the program runs.
  void theFileDialogFiltersAndOpensInAPersonsFolder() {
    QCOMPARE(fileDialogNameFilter({QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")}),
             QStringLiteral("PNG, JPG, JPEG (*.png *.jpg *.jpeg)"));
    QCOMPARE(fileDialogNameFilter({QStringLiteral("p8")}), QStringLiteral("P8 (*.p8)"));
    QTemporaryDir home;
    // Only Pictures is created, so one home shows both results: images open in that folder and
    // documents fall back to home.
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables move to the temporary folder, so the folders set up for whoever runs the
    // tests don't affect the result.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", savedHome);
      // qgetenv() gives an empty value for an unset variable, so an empty one is removed again and
      // not set to "".
      if (savedConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
      else qputenv("XDG_CONFIG_HOME", savedConfig);
    });
    QCOMPARE(fileDialogStartFolder({QStringLiteral("png"), QStringLiteral("jpeg")}),
             QUrl::fromLocalFile(home.path() + QStringLiteral("/Pictures")));
    // No documents folder here: home.
    QCOMPARE(fileDialogStartFolder(documentPickerExtensions(true)), QUrl::fromLocalFile(home.path()));
    QVERIFY(fileDialogStartFolder({QStringLiteral("png")}) != QUrl::fromLocalFile(QDir::currentPath()));
  }

  void aHugeLocalFileIsRefusedFromItsSizeAlone() {
    Fixture f;
    QVERIFY(f.started);
    QTemporaryDir dir;
    QFile big(dir.filePath("huge.pdf"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(10'000'000'000LL));  // sparse: nothing is written, nothing can be read in time
    big.close();
    QFile exact(dir.filePath("exact.pdf"));
    QVERIFY(exact.open(QIODevice::WriteOnly));
    // Exactly the PDF limit set below, so this file must be accepted next to the refused one.
    QVERIFY(exact.resize(65536));
    exact.close();
    const QList<PickedFile> picked =
        pickedLocalFiles({QUrl::fromLocalFile(big.fileName()), QUrl::fromLocalFile(exact.fileName())});
    QCOMPARE(picked.size(), 2);
    // Picking reads no content: the size is enough to judge the file.
    QVERIFY(picked.first().bytes.isEmpty());
    f.list->setPolicy(AttachmentPolicy({.pdfBytes = 65536}));
    const QList<AttachmentRejection> rejections = f.list->add(picked);
    // One refused file doesn't hold back the others of the same call: one rejection comes back and
    // one item is listed.
    QCOMPARE(rejections.size(), 1);
    QCOMPARE(rejections.first().name, QStringLiteral("huge.pdf"));
    QCOMPARE(rejections.first().problem, AttachmentProblem::tooLarge);
    QCOMPARE(f.list->length(), 1);
    QCOMPARE(f.list->items().first().name, QStringLiteral("exact.pdf"));
    // The accepted file is read at upload time and reaches the service whole.
    QTRY_VERIFY(f.list->ready());
    QCOMPARE(f.list->items().first().attachment->size(), std::optional<qint64>(65536));
  }

  // A picked file swapped for a FIFO before its upload reads it: the entry
  // fails with the usual text instead of waiting for a writer for ever.
  void aFileSwappedForAFifoFails_data() {
    // A PDF is read in one go and a video piece by piece, so both ways of reading are covered.
    QTest::addColumn<QString>("name");
    QTest::newRow("read whole") << "report.pdf";
    QTest::newRow("read in chunks") << "clip.mp4";
  }
  void aFileSwappedForAFifoFails() {
    QFETCH(QString, name);
    Fixture f;
    QVERIFY(f.started);
    // Without this the mp4 would be refused by add() and never reach the reading step.
    f.list->setPolicy(AttachmentPolicy({.video = true}));
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile picked(path);
    QVERIFY(picked.open(QIODevice::WriteOnly));
    QVERIFY(picked.write(QByteArray(4096, 'x')) == 4096);
    picked.close();
    // Picked while it is still a regular file of 4,096 bytes; the swap comes after this and before
    // add().
    const QList<PickedFile> files = pickedLocalFiles({QUrl::fromLocalFile(path)});
    QCOMPARE(files.size(), 1);
    QVERIFY(QFile::remove(path));
    // Opening a FIFO for reading normally blocks until something opens it for writing, and here
    // nothing does.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    // The file is still accepted: the swap only matters once the upload reads the path.
    QVERIFY(f.list->add(files).isEmpty());
    // The result is stored, not checked at once, because a failed check would return before the
    // FIFO is opened below.
    const bool failed = QTest::qWaitFor([&] { return f.list->hasFailed(); }, tavro::test::waitLimit(20'000));
    // Let a reader stuck in open() go before the verdict, so the test ends either way.
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    // With O_NONBLOCK, opening for writing fails when no reader has the FIFO open, so a negative
    // value is the expected case. If a reader is stuck, the open succeeds and closing it gives
    // that reader an end of file.
    if (writer >= 0) ::close(writer);
    QVERIFY(failed);
    QCOMPARE(f.list->items().first().status, UploadStatus::failed);
    QCOMPARE(pendingStatusLine(f.list->items().first()), l10n_->l10n()->attachFailed());
  }

  void aFullListTakesWhatFits() {
    Fixture f;
    // Four of the five places are taken, so of the next three files only 5.txt fits, and 6.txt and
    // 7.txt are refused.
    QVERIFY(f.list->add({inMemory("1.txt", 3), inMemory("2.txt", 3), inMemory("3.txt", 3), inMemory("4.txt", 3)})
                .isEmpty());
    const auto rejections = f.list->add({inMemory("5.txt", 3), inMemory("6.txt", 3), inMemory("7.txt", 3)});
    QCOMPARE(f.list->length(), 5);
    QCOMPARE(f.list->items().last().name, QStringLiteral("5.txt"));
    QCOMPARE(rejections.size(), 2);
    for (const auto& r : rejections) {
      QCOMPARE(r.problem, AttachmentProblem::tooMany);
      QCOMPARE(r.limit, std::optional<qint64>(5));
    }
    QCOMPARE(f.list->remaining(), 0);
    // One "too many" text for both.
    QCOMPARE(rejectionsText(*l10n_->l10n(), rejections), QStringLiteral("Up to 5 attachments per message."));
    QTRY_VERIFY(f.list->ready());
  }

  void progressStopsShortUntilTheServiceAnswers() {
    Fixture f;
    f.svc.on("POST", "/api/uploads", neverAnswered());
    QList<double> seen;
    // Records the first item's progress at each change; the list is checked first because the
    // signal says nothing about it having items.
    connect(f.list.get(), &ComposerAttachments::changed, this, [&] {
      if (!f.list->isEmpty()) seen << f.list->items().first().progress;
    });
    QVERIFY(f.list->add({inMemory("big.pdf", 4'000'000)}).isEmpty());
    // Every byte is sent; the answer never comes.
    QTRY_COMPARE(f.list->items().first().progress, 0.97);
    // Sending every byte isn't enough to finish: progress stays at 0.97 and the item isn't ready
    // until the service answers. The retry test sees 1.0 after a success.
    QCOMPARE(f.list->items().first().status, UploadStatus::uploading);
    QVERIFY(!f.list->ready());
    for (double p : seen) QVERIFY(p <= 0.97);
    // Steps of at least 0.04: no more than about 25 notifications of progress.
    QVERIFY(seen.size() <= 27);
  }

  void aFailedUploadIsRetried() {
    Fixture f;
    // Shared with the handler, which keeps its own copy of the pointer. The first call sees 0 and
    // answers 413; the second sees 1 and answers 201.
    auto calls = std::make_shared<int>(0);
    f.svc.on("POST", "/api/uploads", [calls](const tavro::fake::Request&) {
      if ((*calls)++ == 0) return Response::error(413, "too_large");
      return Response::json({{"upload", {{"id", "up_9"}, {"name", "a.txt"}, {"kind", "text"}}}}, 201);
    });
    QVERIFY(f.list->add({inMemory("a.txt", 3)}).isEmpty());
    QTRY_VERIFY(f.list->hasFailed());
    // The local id names the item across attempts, so retry() works on the same entry and adds no
    // second one.
    const QString id = f.list->items().first().localId;
    QCOMPARE(f.list->items().first().error->statusCode(), 413);
    f.list->retry(id);
    QTRY_VERIFY(f.list->ready());
    QCOMPARE(f.list->items().first().progress, 1.0);
    // takeAll() hands over the finished items and leaves the list empty.
    QCOMPARE(f.list->takeAll().size(), 1);
    QVERIFY(f.list->isEmpty());
  }

  void removingAMediaUploadAbandonsItsSession() {
    Fixture f;
    // Only the chunks are held; opening the session is still answered, so the upload stops with a
    // session in place.
    f.svc.on("PUT", "/api/uploads/chunked/([^/]+)", neverAnswered());
    f.list->setPolicy(AttachmentPolicy({.video = true}));
    QVERIFY(f.list->add({inMemory("film.mp4", 2'000'000)}).isEmpty());
    // Until the session is known there is no id to delete, so removing the item earlier would not
    // test the DELETE.
    QTRY_VERIFY(f.list->items().first().session.has_value());
    // Copied out before remove(), since the item that holds it is gone afterwards.
    const std::string session = f.list->items().first().session->id.toStdString();
    f.list->remove(f.list->items().first().localId);
    QVERIFY(f.list->isEmpty());
    QTRY_COMPARE(countOf(f.svc, "DELETE", "/api/uploads/chunked/" + session), size_t(1));
  }

  void restoreAbandonsWhatItCutsOff() {
    Fixture f;
    f.svc.on("PUT", "/api/uploads/chunked/([^/]+)", neverAnswered());
    // With two places, the two stored files fill the list. takeAll() empties it, which makes room
    // for the video.
    f.list->setPolicy(AttachmentPolicy({.maxFiles = 2, .video = true}));
    QVERIFY(!f.list->attachUploaded(Attachment({.id = "up-a", .name = "a.txt"})));
    QVERIFY(!f.list->attachUploaded(Attachment({.id = "up-b", .name = "b.txt"})));
    const QList<PendingAttachment> sent = f.list->takeAll();
    QVERIFY(f.list->add({inMemory("film.mp4", 2'000'000)}).isEmpty());
    QTRY_VERIFY(f.list->items().first().session.has_value());
    const std::string session = f.list->items().first().session->id.toStdString();
    // The send failed: its files come back at the front and the video no longer fits.
    f.list->restore(sent);
    QCOMPARE(f.list->length(), 2);
    // The local id of a file that is already stored is "pj-" followed by its stored id.
    QCOMPARE(f.list->items().first().localId, QStringLiteral("pj-up-a"));
    QTRY_COMPARE(countOf(f.svc, "DELETE", "/api/uploads/chunked/" + session), size_t(1));
  }

  void theSameStoredFileIsAttachedOnce() {
    Fixture f;
    const Attachment a({.id = "up-1", .name = "r.pdf", .kind = AttachmentKind::pdf});
    QVERIFY(!f.list->attachUploaded(a));
    // The repeat is not reported as a problem; it simply adds nothing.
    QVERIFY(!f.list->attachUploaded(a));
    QCOMPARE(f.list->length(), 1);
    // Checked without waiting, because a file that is already stored needs no upload.
    QVERIFY(f.list->ready());
  }

  void droppingAFolderAloneCallsNothing() {
    Fixture f;
    QTemporaryDir dir;
    AttachmentPickController picker;
    // The picker works on the fixture's list through a pointer; being declared later, it is
    // destroyed first.
    picker.setAttachments(f.list.get());
    QSignalSpy changed(f.list.get(), &ComposerAttachments::changed);
    // A folder holds no file to take, so drop() returns false, the list emits no change and no
    // request is sent.
    QVERIFY(!picker.drop({QUrl::fromLocalFile(dir.path())}));
    QCOMPARE(changed.size(), 0);
    QVERIFY(f.svc.requests().empty());
  }

  void previewCacheKeepsTheRecent() {
    AttachmentPreviews cache;
    // Two entries of 20 MiB fit in the cache and three don't, so the third put() has to push out
    // exactly one.
    const QByteArray twenty(20 * 1048576, 'p');
    cache.put("a", twenty);
    cache.put("b", twenty);
    cache.get("a");  // "b" is now the next to go
    cache.put("c", twenty);
    QVERIFY(cache.get("a"));
    QVERIFY(!cache.get("b"));
    QVERIFY(cache.get("c"));
    // An entry larger than the whole cache is not stored, and it pushes nothing out: the total is
    // still the two entries of 20 MiB.
    cache.put("huge", QByteArray(AttachmentPreviews::kMaxBytes + 1, 'h'));
    QVERIFY(!cache.get("huge"));
    QCOMPARE(cache.totalBytes(), 2 * twenty.size());
  }
};

// No window is needed here, so a core application is enough; it still gives the uploads and waits
// their event loop.
QTEST_GUILESS_MAIN(TestComposerAttachments)
#include "tst_composer_attachments.moc"
