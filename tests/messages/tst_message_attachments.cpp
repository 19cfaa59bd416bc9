// The attachments of a sent message under the person's bubble: pictures
// first as thumbnails (one alone larger), then the other files as chips, at
// the end edge; a picture opens the viewer, one that failed to load does
// nothing. With TAVRO_SCREENSHOT_DIR set (under a real display), each
// theme's picture is saved there as message-attachments-<theme>.png.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "models/chat_message.h"
#include "attachments/attachment_previews.h"
#include "chat/chat_testing.h"
#include "messages/message_attachments_controller.h"
#include "support/qml_window.h"
#include "support/sample_picture.h"
#include "support/screen_test.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

using namespace tavro;

namespace {

Attachment sentFile(const char* id, const char* name, AttachmentKind kind, std::optional<qint64> size = {}) {
  return Attachment({.id = QString::fromLatin1(id), .name = QString::fromLatin1(name), .kind = kind, .size = size});
}

ChatMessage sentMessage(const QList<Attachment>& attachments) {
  return ChatMessage({.id = "m_u",
                      .role = "user",
                      .content = "Here is the plan, with a photo of the site.",
                      .attachments = attachments,
                      .localKey = "m_u"});
}

QStringList idsOf(const SentAttachmentListModel& model) {
  QStringList ids;
  for (const Attachment& entry : model.records()) ids << entry.id();
  return ids;
}

// The person's message in a window over a chat state.
struct SentMessageWindow {
  test::ChatFixture chat;
  test::QmlWindow shown;

  explicit SentMessageWindow(const ChatMessage& message)
      : shown(test::themedWindow(760, 560, R"(
          property ChatController chatState
          property var record
          MessageView { x: 20; y: 24; width: 720; chat: window.chatState; row: MessageRow { message: window.record } }
          SnackBar {})"),
              {{QStringLiteral("chatState"), QVariant::fromValue(chat.chat.get())},
               {QStringLiteral("record"), QVariant::fromValue(message)}}) {}

  QQuickItem* item(const QString& name) const { return shown.item(name); }
  QObject* viewer() const { return shown.window->findChild<QObject*>(QStringLiteral("visionneuse")); }
  bool viewerOpen() const { return viewer() && viewer()->property("visible").toBool(); }
  QRectF box(QQuickItem* item) const { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
  void tap(QQuickItem* item) const {
    QTest::mouseClick(shown.window.get(), Qt::LeftButton, Qt::NoModifier, box(item).center().toPoint());
  }
};

}  // namespace

class TestMessageAttachments : public test::ScreenTest {
  Q_OBJECT

 public:
  TestMessageAttachments() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private slots:
  // Pictures first, then the rest, each in the message's order; one picture
  // alone is drawn larger than several.
  void splitsPicturesFromFiles_data() {
    QTest::addColumn<QList<Attachment>>("attachments");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("side");
    const Attachment photo = sentFile("a", "photo.jpg", AttachmentKind::image);
    const Attachment plan = sentFile("b", "plan.pdf", AttachmentKind::pdf);
    const Attachment sketch = sentFile("c", "sketch.png", AttachmentKind::image);
    const Attachment notes = sentFile("d", "notes.txt", AttachmentKind::text);
    QTest::newRow("one picture") << QList{plan, photo} << QStringList{"a"} << QStringList{"b"} << 168;
    QTest::newRow("two pictures") << QList{plan, photo, notes, sketch} << QStringList{"a", "c"}
                                  << QStringList{"b", "d"} << 104;
    QTest::newRow("files only") << QList{notes, plan} << QStringList{} << QStringList{"d", "b"} << 104;
  }
  void splitsPicturesFromFiles() {
    QFETCH(QList<Attachment>, attachments);
    QFETCH(QStringList, images);
    QFETCH(QStringList, files);
    QFETCH(int, side);
    MessageAttachmentsController controller;
    MessageRow row(sentMessage(attachments), nullptr);
    controller.setRow(&row);
    QCOMPARE(idsOf(*controller.images()), images);
    QCOMPARE(idsOf(*controller.files()), files);
    QCOMPARE(controller.thumbnailSize(), side);
    QCOMPARE(controller.hasImages(), !images.isEmpty());
    QCOMPARE(controller.hasFiles(), !files.isEmpty());
  }

  void aSentPictureAndDocument_data() {
    test::addThemeRows(QStringLiteral("dark"));
  }
  // Under the bubble at its end edge: the picture, then the document's chip;
  // a tap on the picture opens it in the viewer.
  void aSentPictureAndDocument() {
    QFETCH(QString, mode);
    QFETCH(QString, language);
    test::WarningCollector warnings;
    ThemeController::instance()->setMode(mode);
    app_->locale.select(language);
    AttachmentPreviews::shared().put(QStringLiteral("up_site"), test::samplePicture());
    SentMessageWindow w(sentMessage({sentFile("up_plan", "Site plan.pdf", AttachmentKind::pdf, 48213),
                                     sentFile("up_site", "site.png", AttachmentKind::image)}));
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));

    QQuickItem* bubble = w.item(QStringLiteral("bulle-m_u"));
    QQuickItem* picture = w.item(QStringLiteral("vignette-up_site"));
    QQuickItem* chip = w.item(QStringLiteral("fichier-up_plan"));
    QVERIFY(bubble && picture && chip);
    QCOMPARE(picture->property("size").toReal(), 168.0);
    QTRY_VERIFY(picture->property("shown").toBool());
    QVERIFY(chip->isVisible());
    // Bubble, picture, chip from top to bottom, all at the end edge.
    QVERIFY(w.box(bubble).bottom() <= w.box(picture).top());
    QVERIFY(w.box(picture).bottom() <= w.box(chip).top());
    const bool rtl = language == QLatin1String("ar");
    for (QQuickItem* item : {picture, chip}) {
      const qreal edge = rtl ? w.box(item).left() : w.box(item).right();
      const qreal bubbleEdge = rtl ? w.box(bubble).left() : w.box(bubble).right();
      QVERIFY2(qAbs(edge - bubbleEdge) < 1, qPrintable(item->objectName()));
    }

    if (const QString shot = test::screenshotPath(QStringLiteral("message-attachments"), mode, language);
        !shot.isEmpty()) {
      QTest::qWait(300);
      w.shown.window->grabWindow().save(shot);
    }

    QVERIFY(!w.viewerOpen());
    w.tap(picture);
    QTRY_VERIFY(w.viewerOpen());
    auto* full = w.shown.window->findChild<QQuickItem*>(QStringLiteral("image-visionneuse"));
    QVERIFY(full);
    QTRY_VERIFY(full->property("decoded").toBool());
    QCOMPARE(w.viewer()->property("uploadId").toString(), QStringLiteral("up_site"));
    app_->locale.select(QStringLiteral("en"));
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join(QLatin1Char('\n'))));
  }

  // A picture the service refuses draws the broken look, and its tap opens
  // nothing: the next tap, on a picture that loaded, opens the only viewer.
  void aPictureThatFailedToLoadOpensNothing() {
    AttachmentPreviews::shared().put(QStringLiteral("up_kept"), test::samplePicture());
    SentMessageWindow w(sentMessage({sentFile("up_gone", "gone.png", AttachmentKind::image),
                                     sentFile("up_kept", "kept.png", AttachmentKind::image)}));
    QVERIFY2(w.shown.exposed(), qPrintable(w.shown.error));
    QQuickItem* gone = w.item(QStringLiteral("vignette-up_gone"));
    QQuickItem* kept = w.item(QStringLiteral("vignette-up_kept"));
    QVERIFY(gone && kept);
    QCOMPARE(gone->property("size").toReal(), 104.0);
    QVERIFY(!w.item(QStringLiteral("pieces-jointes-fichiers"))->isVisible());
    QTRY_VERIFY(gone->property("broken").toBool());
    QTRY_VERIFY(kept->property("shown").toBool());
    w.tap(gone);
    w.tap(kept);
    QTRY_VERIFY(w.viewerOpen());
    QCOMPARE(w.shown.window->findChildren<QObject*>(QStringLiteral("visionneuse")).size(), 1);
    QCOMPARE(w.viewer()->property("uploadId").toString(), QStringLiteral("up_kept"));
  }
};

TAVRO_APP_TEST_MAIN(TestMessageAttachments)
#include "tst_message_attachments.moc"
