// Text from outside drawn as written: a source's title in a tooltip fetches
// nothing (a listener on 127.0.0.1 counts what reaches it), every tooltip of
// the QML goes through the one plain tooltip, and file names with controls
// and bidirectional overrides show them escaped on the cards and chips.

#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "support/qml_window.h"
#include "support/screen_test.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"
#include "util/shown_names.h"

using namespace tavro;

namespace {

// Counts the requests that reach it by path and answers each with a 1×1 picture.
class CountingListener : public QObject {
 public:
  CountingListener() {
    listening = server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections;
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          const QByteArray head = socket->peek(8192);
          if (!head.contains("\r\n\r\n")) return;
          paths << QString::fromLatin1(head.left(head.indexOf("\r\n")).split(' ').value(1));
          socket->readAll();
          static const QByteArray pixel = QByteArray::fromHex(
              "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-Length: " +
                        QByteArray::number(pixel.size()) + "\r\nConnection: close\r\n\r\n" + pixel);
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString address(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(server_.serverPort()) + path;
  }

  bool listening = false;
  int connections = 0;
  QStringList paths;

 private:
  QTcpServer server_;
};

// The tooltips declared inside an item (PlainToolTip is a ToolTip).
QList<QObject*> toolTipsOf(QObject* item) {
  QList<QObject*> tips;
  for (QObject* child : item->findChildren<QObject*>())
    if (child->inherits("QQuickToolTip")) tips << child;
  return tips;
}

void collectTexts(QQuickItem* item, QList<QQuickItem*>& texts) {
  if (item->inherits("QQuickText")) texts << item;
  for (QQuickItem* child : item->childItems()) collectTexts(child, texts);
}

const QString kHostileName = QStringLiteral("invoice\u202Efdp.exe\x1b[31m\x07\r\nline2");
const QString kShownHostileName = QStringLiteral("invoice\\u202Efdp.exe\u241B[31m\u2407\u240D\u240Aline2");

// The three views that show an outside file name, given `hostile`.
const char* const kHostileCards = R"(
        property string hostile
        Column {
          anchors.fill: parent
          anchors.margins: 16
          spacing: 12
          GeneratedFileCard { uploadId: "g1"; name: window.hostile; size: 2048 }
          GeneratedVideoCard { uploadId: "v1"; name: window.hostile; size: 4096 }
          AttachmentChip { uploadId: "a1"; name: window.hostile; kind: "pdf"; size: 1024 }
        })";

}  // namespace

class TestOutsideText : public test::ScreenTest {
  Q_OBJECT

 public:
  TestOutsideText() : ScreenTest(QStringLiteral("en-GB"), Motion::Still) {}

 private slots:
  // A web source whose title is an image tag: hovering its chip shows the
  // tag as text, and the image is never asked for. A rich text put up after
  // the tooltip (the sentinel) is fetched, so by the time it arrives any
  // fetch the tooltip had started would have arrived too.
  void aSourceTitleInATooltipFetchesNothing_data() {
    QTest::addColumn<QString>("quote");
    QTest::newRow("double quotes") << "\"";
    QTest::newRow("single quotes") << "'";
  }
  void aSourceTitleInATooltipFetchesNothing() {
    QFETCH(QString, quote);
    CountingListener listener;
    QVERIFY(listener.listening);
    const QString title =
        QStringLiteral("<img src=") + quote + listener.address(QStringLiteral("/IMG")) + quote + QLatin1Char('>');
    test::QmlWindow shown(test::themedWindow(420, 240, R"(
        property string title
        property string sentinel
        MessageChip { objectName: "puce"; x: 140; y: 150; label: "example.com"; outlined: true; tooltip: window.title }
        Loader {
          active: window.sentinel !== ""
          sourceComponent: Text { textFormat: Text.RichText; text: window.sentinel }
        })"),
                          {{QStringLiteral("title"), title}});
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QQuickItem* chip = shown.item(QStringLiteral("puce"));
    QVERIFY(chip);
    const QList<QObject*> tips = toolTipsOf(chip);
    QCOMPARE(tips.size(), 1);
    QObject* tip = tips.first();

    QTest::mouseMove(shown.window.get(), QPoint(2, 2));
    QTest::mouseMove(shown.window.get(), chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint());
    QTRY_VERIFY(chip->property("hovered").toBool());
    QTRY_VERIFY(tip->property("visible").toBool());
    auto* content = tip->property("contentItem").value<QQuickItem*>();
    QVERIFY(content);
    QCOMPARE(content->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(content->property("text").toString(), title);
    QTRY_VERIFY(tip->property("opened").toBool());
    QVERIFY(content->width() > 0 && content->isVisible());
    QVERIFY(!shown.window->grabWindow().isNull());  // laid out and drawn

    shown.window->setProperty("sentinel",
                              QStringLiteral("<img src=") + listener.address(QStringLiteral("/SENTINEL")) + QLatin1Char('>'));
    QTRY_VERIFY_WITH_TIMEOUT(listener.paths.contains(QStringLiteral("/SENTINEL")), tavro::test::waitLimit(60'000));
    QCOMPARE(listener.paths.count(QStringLiteral("/IMG")), 0);
  }

  // Tooltips are declared only through PlainToolTip: the style's attached
  // tooltip renders markup.
  void everyTooltipIsThePlainOne() {
    const QRegularExpression styleToolTip(QStringLiteral("(?<![\\w.])ToolTip\\s*(\\.\\s*\\w+\\s*:|\\{)"));
    int files = 0;
    QStringList offenders;
    QDirIterator it(QStringLiteral(":/qt/qml/Tavro"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      ++files;
      if (path.endsWith(QLatin1String("/PlainToolTip.qml"))) continue;
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(file.readAll());
      for (auto match = styleToolTip.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        offenders << path + QLatin1Char(':') + QString::number(text.left(found.capturedStart()).count(u'\n') + 1);
      }
    }
    QVERIFY2(files > 100, qPrintable(QString::number(files)));
    QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
  }

  // A name that hides ".exe" behind a right-to-left override and carries an
  // escape sequence and a line break reads escaped on every card and chip,
  // tooltips included.
  void controlCharactersInNamesShowEscaped() {
    QCOMPARE(shownName(kHostileName), kShownHostileName);
    test::QmlWindow shown(test::themedWindow(420, 320, kHostileCards),
                          {{QStringLiteral("hostile"), kHostileName}});
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QList<QQuickItem*> texts;
    collectTexts(shown.window->contentItem(), texts);
    int named = 0;
    for (QQuickItem* text : texts) {
      const QString value = text->property("text").toString();
      if (!value.contains(QLatin1String("invoice"))) continue;
      ++named;
      QVERIFY2(value.contains(kShownHostileName), qPrintable(value));
    }
    QCOMPARE(named, 3);
    for (const QString& key : {QStringLiteral("fichier-produit-g1"), QStringLiteral("video-produite-v1"),
                               QStringLiteral("fichier-a1")}) {
      QQuickItem* item = shown.item(key);
      QVERIFY2(item, qPrintable(key));
      const QList<QObject*> tips = toolTipsOf(item);
      QVERIFY2(!tips.isEmpty(), qPrintable(key));
      QVERIFY2(tips.first()->property("text").toString().contains(kShownHostileName), qPrintable(key));
    }
  }

  // Under Xvfb with TAVRO_SCREENSHOT_DIR set: the hostile name on the cards.
  void screenshot() {
    const QString folder = qEnvironmentVariable("TAVRO_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("TAVRO_SCREENSHOT_DIR is not set");
    const QString mode = qEnvironmentVariable("TAVRO_SCREENSHOT_THEME", QStringLiteral("light"));
    ThemeController::instance()->setMode(mode);
    test::QmlWindow shown(test::themedWindow(420, 250, kHostileCards),
                          {{QStringLiteral("hostile"), kHostileName}});
    QVERIFY2(shown.exposed(), qPrintable(shown.error));
    QTest::qWait(300);
    QVERIFY(shown.window->grabWindow().save(QDir(folder).filePath(QStringLiteral("hostile-file-names-%1.png").arg(mode))));
    ThemeController::instance()->setMode(QStringLiteral("auto"));
  }
};

TAVRO_APP_TEST_MAIN(TestOutsideText)
#include "tst_outside_text.moc"
