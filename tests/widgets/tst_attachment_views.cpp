// The attachment tray with an uploading, a failed and a finished entry, and
// the cards of a generated picture and document, loaded from the real QML
// files. With TAVRO_SCREENSHOT_DIR set (under a real display), each theme's
// picture is saved there as attachment-views-<theme>.png.

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "fake_service.h"
#include "l10n/l10n.h"
#include "main/tavro_app.h"
#include "main/tavro_main.h"
#include "state/attachment_previews.h"
#include "state/composer_attachments.h"
#include "state/locale_controller.h"
#include "state/preferences.h"
#include "support/api_test_support.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

using namespace tavro;

namespace {

// Walks the visual tree depth first through childItems(), not the QObject children, and returns
// the first match, which can be the root itself. A null root or an unknown name gives null, so
// callers that dereference the result rely on the item being there.
QQuickItem* findAttachmentItem(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name) return root;
  for (QQuickItem* child : root->childItems())
    if (QQuickItem* found = findAttachmentItem(child, name)) return found;
  return nullptr;
}

// Paints an opaque picture in memory and returns it encoded as PNG. The gradient fill covers the
// whole rectangle, which matters because a new QImage starts with undefined pixels.
QByteArray samplePicture() {
  QImage image(480, 320, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 320);
  sky.setColorAt(0, QColor(0x2B, 0x57, 0x9A));
  sky.setColorAt(1, QColor(0xF2, 0xB8, 0x6B));
  painter.fillRect(image.rect(), sky);
  painter.setBrush(QColor(0x1D, 0x40, 0x2C));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(140, 360), 260, 140);
  painter.drawEllipse(QPointF(400, 380), 220, 150);
  // Painting has to be finished before the image is encoded below.
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

// The fixtures are shared by all data rows. The app object is built from the ones declared above
// it, and members are destroyed in reverse order, so it goes first.
class TestAttachmentViews : public QObject {
  Q_OBJECT

 private:
  MemoryPreferences prefs_;
  std::unique_ptr<L10n> l10n_;
  std::unique_ptr<LocaleController> locale_;
  std::unique_ptr<TavroApp> app_;

 private slots:
  void initTestCase() {
    l10n_ = std::make_unique<L10n>(QStringLiteral("en"));
    // A fixed language list keeps the result independent of the machine's own settings.
    locale_ = std::make_unique<LocaleController>(prefs_, [] { return QStringList{QStringLiteral("en-GB")}; });
    app_ = std::make_unique<TavroApp>(*locale_, *ThemeController::instance(), *l10n_);
    ThemeController::instance()->setAnimationDuration(0);
  }

  void trayAndGeneratedFiles_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("language");
    QTest::newRow("light") << "light" << "en";
    QTest::newRow("dark") << "dark" << "en";
    QTest::newRow("light, right to left") << "light" << "ar";
  }
  void trayAndGeneratedFiles() {
    QFETCH(QString, mode);
    QFETCH(QString, language);
    test::WarningCollector warnings;
    ThemeController::instance()->setMode(mode);
    locale_->select(language);

    // Declaration order matters from here on: locals are destroyed in reverse, so the window goes
    // before the engine and the attachments it shows, and the service goes last.
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    // One upload never answered, one refused, the others stored.
    svc.on("POST", "/api/uploads", [](const fake::Request& request) {
      // Files are told apart by looking for their name in the raw request body. Whatever matches
      // neither name gets the same answer, so summary.txt is also stored as "up_photo" with kind
      // "image", yet its tile is expected to read "Text" below.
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
    const QByteArray picture = samplePicture();
    // The order here fixes the rows used further down: 0 never finishes, 1 fails, 2 and 3 are
    // stored.
    QVERIFY(attachments
                .add({{.name = QStringLiteral("slow.pdf"), .bytes = QByteArray(300'000, 'p')},
                      {.name = QStringLiteral("broken.csv"), .bytes = QByteArray(2048, 'c')},
                      {.name = QStringLiteral("photo.png"), .bytes = picture},
                      {.name = QStringLiteral("summary.txt"), .bytes = QByteArray(15'000, 't')}})
                .isEmpty());
    QTRY_VERIFY(attachments.hasFailed());
    QTRY_COMPARE(attachments.items().at(2).status, UploadStatus::done);
    QTRY_COMPARE(attachments.items().at(3).status, UploadStatus::done);
    // Stored before the window exists, under the id its GeneratedImage asks for.
    AttachmentPreviews::shared().put(QStringLiteral("gen-1"), picture);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import QtQuick.Controls
      import Tavro
      ApplicationWindow {
        id: window
        width: 760; height: 520
        visible: true
        color: Theme.background
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        property ComposerAttachments attachments
        Column {
          anchors.fill: parent
          anchors.margins: 24
          spacing: 24
          AttachmentTray { width: parent.width; attachments: window.attachments }
          GeneratedImage { uploadId: "gen-1"; name: "sunset.png"; size: 220; editable: true }
          GeneratedFileCard { uploadId: "gen-2"; name: "Quarterly report.docx"; size: 48213; editable: true }
          GeneratedFileCard { uploadId: "gen-3"; name: "notes.md"; size: 1 }
        }
      }
    )",
                      QUrl(QStringLiteral("qrc:/attachment_test/Window.qml")));
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    // Passed as an initial property so that the tray's binding has the attachments from creation
    // on, instead of first seeing null.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(
        {{QStringLiteral("attachments"), QVariant::fromValue(&attachments)}}));
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QQuickItem* scene = window->contentItem();

    // Every entry is a tile with its status line.
    const auto statusOf = [&](int row) {
      QQuickItem* line =
          findAttachmentItem(scene, QStringLiteral("etat-") + attachments.items().at(row).localId);
      return line ? line->property("text").toString() : QStringLiteral("(no tile)");
    };
    // The unanswered upload is expected to rest at 0.97, short of 1, and the 97% text below
    // follows from it.
    QTRY_COMPARE_WITH_TIMEOUT(attachments.items().at(0).progress, 0.97, 30000);
    if (language == QLatin1String("en")) {
      QTRY_COMPARE(statusOf(0), QStringLiteral("Uploading… 97%"));
      QVERIFY(!statusOf(1).isEmpty() && statusOf(1) != QStringLiteral("(no tile)"));
      // 15,000 bytes round to 15 KB whether a kilobyte is 1000 or 1024 bytes (14.6), so this does
      // not pin the unit.
      QCOMPARE(statusOf(3), QStringLiteral("Text · 15 KB"));
    }
    for (const PendingAttachment& entry : attachments.items())
      QVERIFY(findAttachmentItem(scene, QStringLiteral("retirer-") + entry.localId));
    // The picture is drawn from the preview cache, with its edit pill.
    QQuickItem* image = findAttachmentItem(scene, QStringLiteral("image-produite-gen-1"));
    QVERIFY(image);
    // Polled, since the picture need not be shown as soon as its item exists.
    QTRY_VERIFY(image->property("shown").toBool());
    QVERIFY(findAttachmentItem(scene, QStringLiteral("modifier-image-gen-1"))->isVisible());
    QVERIFY(findAttachmentItem(scene, QStringLiteral("fichier-produit-gen-2")));
    QVERIFY(findAttachmentItem(scene, QStringLiteral("modifier-fichier-gen-2"))->isVisible());
    // The third card leaves editable unset: its edit pill must still exist, but hidden.
    QVERIFY(!findAttachmentItem(scene, QStringLiteral("modifier-fichier-gen-3"))->isVisible());

    // Removing the failed entry takes its tile away.
    const QString failed = attachments.items().at(1).localId;
    attachments.remove(failed);
    QTRY_VERIFY(!findAttachmentItem(scene, QStringLiteral("retirer-") + failed));
    attachments.retry(failed);  // gone: nothing happens
    QCOMPARE(attachments.length(), 3);

    const QString shots = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
      // Taken again with the failed entry back, for the picture.
      QVERIFY(attachments.add({{.name = QStringLiteral("broken.csv"), .bytes = QByteArray(2048, 'c')}}).isEmpty());
      QTRY_VERIFY(attachments.hasFailed());
      QTest::qWait(300);
      // English rows are named by mode alone, as in "light"; the Arabic one becomes "light-ar", so
      // it does not overwrite the first.
      const QString name = language == QLatin1String("en") ? mode : mode + u'-' + language;
      window->grabWindow().save(QDir(shots).filePath(QStringLiteral("attachment-views-%1.png").arg(name)));
    }
    // The first upload is still waiting for its answer at this point, so the attachments are shut
    // down while the service and client still exist.
    attachments.dispose();
    // The locale controller outlives this row. A failed check above returns before this line, but
    // each row selects its own language at the start anyway.
    locale_->select(QStringLiteral("en"));
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }
};

// One preparation step runs before the application object is constructed and one after. The test
// object is declared after the application, so its members are destroyed while the application
// still exists.
int main(int argc, char** argv) {
  prepareApplication();
  QGuiApplication app(argc, argv);
  configureApplication(app);
  TestAttachmentViews test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_attachment_views.moc"
