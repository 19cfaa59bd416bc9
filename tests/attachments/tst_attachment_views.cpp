// The attachment tray with an uploading, a failed and a finished entry, and
// the cards of a generated picture and document, loaded from the real QML
// files. With TAVRO_SCREENSHOT_DIR set (under a real display), each theme's
// picture is saved there as attachment-views-<theme>.png.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "fake_service.h"
#include "attachments/attachment_previews.h"
#include "attachments/composer_attachments.h"
#include "support/api_test_support.h"
#include "support/qml_window.h"
#include "support/sample_picture.h"
#include "support/screen_test.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"
#include "util/file_export.h"

using namespace tavro;

using tavro::test::findItem;

// The tests look parts up by name, which joins a fixed prefix with an entry's local id, an upload
// id or a file name. A changed prefix in the QML files therefore breaks them. Each test also
// collects warnings from its start and fails at the end if there were any.
class TestAttachmentViews : public test::ScreenTest {
  Q_OBJECT

 public:
  TestAttachmentViews() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private slots:
  void trayAndGeneratedFiles_data() {
    test::addThemeRows(QStringLiteral("light"));
    QTest::newRow("dark, right to left") << QStringLiteral("dark") << QStringLiteral("ar");
  }
  void trayAndGeneratedFiles() {
    QFETCH(QString, mode);
    QFETCH(QString, language);
    test::WarningCollector warnings;
    // Theme and language are chosen before the window is built, so the items are created with
    // them.
    ThemeController::instance()->setMode(mode);
    app_->locale.select(language);

    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    // One upload never answered, one refused, the others stored.
    svc.on("POST", "/api/uploads", [](const fake::Request& request) {
      // The file name is part of the multipart body, so searching the body is enough to choose the
      // answer. Uploads that match neither name share one reply, which means summary.txt is also
      // answered as an image called photo.png.
      if (request.body.find("slow.pdf") != std::string::npos) {
        fake::Response hang;
        hang.neverRespond = true;
        return hang;
      }
      if (request.body.find("broken.csv") != std::string::npos) return fake::Response::error(500, "internal");
      return fake::Response::json({{"upload", {{"id", "up_photo"}, {"name", "photo.png"}, {"kind", "image"}}}}, 201);
    });
    auto api = test::clientFor(test::baseOf(svc));
    ComposerAttachments attachments(*api);
    const QByteArray picture = test::samplePicture();
    // The order fixes the rows used below: 0 hangs, 1 fails, 2 and 3 finish. The result must be
    // empty for all four files to count as accepted.
    QVERIFY(attachments
                .add({{.name = QStringLiteral("slow.pdf"), .bytes = QByteArray(300'000, 'p')},
                      {.name = QStringLiteral("broken.csv"), .bytes = QByteArray(2048, 'c')},
                      {.name = QStringLiteral("photo.png"), .bytes = picture},
                      {.name = QStringLiteral("summary.txt"), .bytes = QByteArray(15'000, 't')}})
                .isEmpty());
    // Waits until the three uploads that can end have ended, so the window opens on a settled mix
    // of states.
    QTRY_VERIFY(attachments.hasFailed());
    QTRY_COMPARE(attachments.items().at(2).status, UploadStatus::done);
    QTRY_COMPARE(attachments.items().at(3).status, UploadStatus::done);
    // Puts the picture into the shared cache under the id that GeneratedImage is given below.
    AttachmentPreviews::shared().put(QStringLiteral("gen-1"), picture);

    // gen-2 is editable and gen-3 is not, so the two cards cover both states of the edit pill. The
    // attachments object is handed over as an initial property, which the tray reads through the
    // window.
    test::QmlWindow shown(test::themedWindow(760, 520, R"(
        property ComposerAttachments attachments
        Column {
          anchors.fill: parent
          anchors.margins: 24
          spacing: 24
          AttachmentTray { width: parent.width; attachments: window.attachments }
          GeneratedImage { uploadId: "gen-1"; name: "sunset.png"; size: 220; editable: true }
          GeneratedFileCard { uploadId: "gen-2"; name: "Quarterly report.docx"; size: 48213; editable: true }
          GeneratedFileCard { uploadId: "gen-3"; name: "notes.md"; size: 1 }
        })"),
                          {{QStringLiteral("attachments"), QVariant::fromValue(&attachments)}});
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickWindow* window = shown.window.get();
    QQuickItem* scene = window->contentItem();

    // Every entry is a tile with its status line.
    const auto statusOf = [&](int row) {
      QQuickItem* line =
          findItem(scene, QStringLiteral("etat-") + attachments.items().at(row).localId);
      // The placeholder avoids reading from a missing item and makes the cause plain in a failed
      // comparison.
      return line ? line->property("text").toString() : QStringLiteral("(no tile)");
    };
    // While the answer is outstanding, progress halts at 0.97 instead of 1, so a tile does not
    // look finished before the service has confirmed the upload. The longer limit leaves time for
    // the 300,000 bytes.
    QTRY_COMPARE_WITH_TIMEOUT(attachments.items().at(0).progress, 0.97, test::waitLimit(30000));
    // Exact wording is compared in English only; the other languages still go through the checks
    // on items and warnings.
    if (language == QLatin1String("en")) {
      QTRY_COMPARE(statusOf(0), QStringLiteral("Uploading… 97%"));
      QVERIFY(!statusOf(1).isEmpty() && statusOf(1) != QStringLiteral("(no tile)"));
      // The service called this upload an image, so "Text · 15 KB" shows that the tile goes by the
      // file that was picked, with its 15,000 bytes.
      QCOMPARE(statusOf(3), QStringLiteral("Text · 15 KB"));
    }
    // An entry can be removed in any state, whether uploading, failed or done.
    for (const PendingAttachment& entry : attachments.items())
      QVERIFY(findItem(scene, QStringLiteral("retirer-") + entry.localId));
    // The picture is drawn from the preview cache, with its edit pill.
    QQuickItem* image = findItem(scene, QStringLiteral("image-produite-gen-1"));
    QVERIFY(image);
    // The picture may load after the window appears, so this waits for it to be shown.
    QTRY_VERIFY(image->property("shown").toBool());
    QVERIFY(findItem(scene, QStringLiteral("modifier-image-gen-1"))->isVisible());
    QVERIFY(findItem(scene, QStringLiteral("fichier-produit-gen-2")));
    QVERIFY(findItem(scene, QStringLiteral("modifier-fichier-gen-2"))->isVisible());
    // Without editing, the pill still exists in the scene but is hidden, so the lookup succeeds
    // and visibility is what counts.
    QVERIFY(!findItem(scene, QStringLiteral("modifier-fichier-gen-3"))->isVisible());

    // Removing the failed entry takes its tile away.
    const QString failed = attachments.items().at(1).localId;
    attachments.remove(failed);
    // The id was copied before the removal because row 1 holds a different entry afterwards.
    QTRY_VERIFY(!findItem(scene, QStringLiteral("retirer-") + failed));
    attachments.retry(failed);  // gone: nothing happens
    QCOMPARE(attachments.length(), 3);

    if (const QString shot = test::screenshotPath(QStringLiteral("attachment-views"), mode, language); !shot.isEmpty()) {
      // Taken again with the failed entry back, for the picture.
      QVERIFY(attachments.add({{.name = QStringLiteral("broken.csv"), .bytes = QByteArray(2048, 'c')}}).isEmpty());
      QTRY_VERIFY(attachments.hasFailed());
      // Gives the restored tile time to be drawn before the window is grabbed.
      QTest::qWait(300);
      window->grabWindow().save(shot);
    }
    // The hanging upload is still open here, so the attachments are shut down explicitly while the
    // window, client and service all exist.
    attachments.dispose();
    // The language belongs to the application, not to this window, so it is set back for the rows
    // and tests that follow.
    app_->locale.select(QStringLiteral("en"));
    // Checked last, so that warnings raised by removing entries, disposing or switching the
    // language count too.
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  // Video and audio carry their kind's icon in the tray and on sent chips;
  // every other kind keeps the file glyph.
  void mediaKindsShowTheirIcon() {
    test::WarningCollector warnings;
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    auto api = test::clientFor(test::baseOf(svc));
    ComposerAttachments attachments(*api);
    // Video and audio are switched on before the files are added, as the clip and the song have to
    // be accepted.
    attachments.setPolicy(AttachmentPolicy({.video = true, .audio = true}));
    QVERIFY(attachments
                .add({{.name = QStringLiteral("clip.mp4"), .bytes = QByteArray(4096, 'v')},
                      {.name = QStringLiteral("song.mp3"), .bytes = QByteArray(4096, 'a')},
                      {.name = QStringLiteral("notes.txt"), .bytes = QByteArray(64, 't')}})
                .isEmpty());
    // Done must be reached by all three, so the tray is checked with finished tiles, whose rows
    // follow the order of adding.
    for (int row = 0; row < 3; ++row)
      QTRY_COMPARE_WITH_TIMEOUT(attachments.items().at(row).status, UploadStatus::done, test::waitLimit(20000));

    // The chips stand alone with fixed upload ids, so their icons can be found by "v", "a" and
    // "p", while the tray's icons need the local ids.
    test::QmlWindow shown(test::themedWindow(760, 400, R"(
        property ComposerAttachments attachments
        Column {
          anchors.fill: parent
          anchors.margins: 24
          spacing: 16
          AttachmentTray { width: parent.width; attachments: window.attachments }
          AttachmentChip { uploadId: "v"; name: "clip.mp4"; kind: "video" }
          AttachmentChip { uploadId: "a"; name: "song.mp3"; kind: "audio" }
          AttachmentChip { uploadId: "p"; name: "report.pdf"; kind: "pdf" }
        })"),
                          {{QStringLiteral("attachments"), QVariant::fromValue(&attachments)}});
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickItem* scene = shown.window->contentItem();
    // A missing icon becomes "(none)", which fails the comparison with a readable text instead of
    // a crash.
    const auto glyphOf = [&](const QString& key) {
      QQuickItem* icon = findItem(scene, key);
      return icon ? icon->property("name").toString() : QStringLiteral("(none)");
    };
    const auto tileIcon = [&](int row) { return QStringLiteral("piece-icone-") + attachments.items().at(row).localId; };
    // Only the first lookup waits for the tray to build its tiles; the later ones rely on that and
    // compare at once.
    QTRY_COMPARE(glyphOf(tileIcon(0)), QStringLiteral("movie"));
    QCOMPARE(glyphOf(tileIcon(1)), QStringLiteral("equalizer"));
    QCOMPARE(glyphOf(tileIcon(2)), QStringLiteral("file"));
    QCOMPARE(findItem(scene, tileIcon(0))->property("size").toReal(), 21.0);
    QCOMPARE(glyphOf(QStringLiteral("piece-envoyee-icone-v")), QStringLiteral("movie"));
    QCOMPARE(glyphOf(QStringLiteral("piece-envoyee-icone-a")), QStringLiteral("equalizer"));
    QCOMPARE(glyphOf(QStringLiteral("piece-envoyee-icone-p")), QStringLiteral("file"));
    attachments.dispose();
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  // Each document family has its own icon (Markdown and plain text share
  // one) in its accent colour; where files are shared rather than saved, the
  // card says so and shows the share symbol.
  void documentFamiliesAndSharing_data() {
    QTest::addColumn<bool>("shares");
    QTest::newRow("saved") << false;
    QTest::newRow("shared") << true;
  }
  void documentFamiliesAndSharing() {
    QFETCH(bool, shares);
    test::WarningCollector warnings;
    // sharesFiles gives access to a replaceable function for the whole process, so the current one
    // is copied before it is swapped.
    const std::function<bool()> kept = sharesFiles();
    sharesFiles() = [shares] { return shares; };
    // Each file name serves as upload id too, which lets the loop below find every card's icon by
    // name. The list must match the names further down in content and order.
    test::QmlWindow shown(test::themedWindow(760, 700, R"(
        Column {
          anchors.fill: parent
          anchors.margins: 24
          spacing: 8
          Repeater {
            model: ["a.docx", "b.xlsx", "c.pptx", "d.pdf", "e.csv", "f.md", "g.txt", "h.bin"]
            GeneratedFileCard { required property string modelData; uploadId: modelData; name: modelData }
          }
        })"));
    // Restored before the first check, because a failed check leaves the function at once and
    // would pass the replacement on to the next test. The cards must therefore take the answer
    // while the window is being built.
    sharesFiles() = kept;
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickItem* scene = shown.window->contentItem();
    const QStringList names{"a.docx", "b.xlsx", "c.pptx", "d.pdf", "e.csv", "f.md", "g.txt", "h.bin"};
    QStringList glyphs;
    for (const QString& name : names) {
      QQuickItem* icon = findItem(scene, QStringLiteral("fichier-produit-icone-") + name);
      QVERIFY2(icon, qPrintable(name));
      glyphs << icon->property("name").toString();
      QCOMPARE(findItem(scene, QStringLiteral("fichier-produit-action-") + name)->property("name").toString(),
               shares ? QStringLiteral("share") : QStringLiteral("download"));
    }
    // Compared as one list, so position matters: "f.md" and "g.txt" both give "textLines", and the
    // unknown ending ".bin" falls back to "fileBlank".
    QCOMPARE(glyphs, (QStringList{"fileText", "table", "slides", "filePdf", "grid", "textLines", "textLines",
                                  "fileBlank"}));
    QCOMPARE(findItem(scene, QStringLiteral("fichier-produit-icone-d.pdf"))->property("color").value<QColor>(),
             QColor(0xD2, 0x3F, 0x2A));
    // A file of no known family takes the theme's muted ink, which is read from the controller
    // because it is not a fixed accent like the PDF colour above.
    QCOMPARE(findItem(scene, QStringLiteral("fichier-produit-icone-h.bin"))->property("color").value<QColor>(),
             ThemeController::instance()->inkMuted());
    // The named item sits inside the card, and the word for the action is a property of its
    // parent.
    QQuickItem* card = findItem(scene, QStringLiteral("fichier-produit-d.pdf"))->parentItem();
    QCOMPARE(card->property("actionWord").toString(),
             shares ? l10n().generatedFileShare() : l10n().attachmentDownload());
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }
};

TAVRO_APP_TEST_MAIN(TestAttachmentViews)
#include "tst_attachment_views.moc"
