// The files of store builds: icon sizes read from headers only (PNG, baseline
// and progressive JPEG, a Huffman table never read as a frame), what the
// icon preparation sends as is, refuses or crops, the Apple key's file name
// and content tests, the Google service-account file, and the extensions
// each picker takes.
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTest>

#include "store_builds/build_files.h"

using namespace tavro::storebuild;

namespace {

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QByteArray picture(int width, int height, const char* format) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  return encoded(image, format);
}

// A JPEG header by hand: start, a Huffman table segment, then `frame` with the size.
QByteArray jpegHeader(uchar frame, int height, int width) {
  QByteArray b("\xFF\xD8", 2);
  // A Huffman table whose content looks like a 16 × 16 frame header.
  b.append("\xFF\xC4\x00\x0B\xFF\xC0\x00\x11\x08\x00\x10\x00\x10", 13);
  if (frame) {
    b.append(char(0xFF)).append(char(frame)).append("\x00\x11\x08", 3);
    b.append(char(height >> 8)).append(char(height & 0xFF)).append(char(width >> 8)).append(char(width & 0xFF));
  }
  b.append(QByteArray(24, '\0'));
  return b;
}

}  // namespace

class TestBuildFiles : public QObject {
  Q_OBJECT

 private slots:
  void prepareIconSendsRefusesOrCrops_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");  // -1 for none
    QTest::addColumn<bool>("resized");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("1024 square PNG") << picture(1024, 1024, "PNG") << -1 << false << true;
    QTest::newRow("2048 square JPEG") << picture(2048, 2048, "JPEG") << -1 << false << true;
    QTest::newRow("600 by 400") << picture(600, 400, "PNG") << int(IconProblem::tooSmall) << false << false;
    QTest::newRow("1500 by 1000") << picture(1500, 1000, "PNG") << -1 << true << false;
    QTest::newRow("700 square") << picture(700, 700, "JPEG") << -1 << true << false;
    static const char gif[] =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00";
    QTest::newRow("GIF") << QByteArray(gif, sizeof(gif) - 1) << int(IconProblem::format) << false << false;
    QTest::newRow("PNG of 20 bytes") << picture(1024, 1024, "PNG").left(20) << int(IconProblem::format) << false << false;
    QTest::newRow("JPEG without a frame") << jpegHeader(0, 0, 0) << int(IconProblem::format) << false << false;
  }
  void prepareIconSendsRefusesOrCrops() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QFETCH(bool, resized);
    QFETCH(bool, unchanged);
    const PreparedIcon icon = prepareIconNow(bytes);
    QCOMPARE(icon.problem ? int(*icon.problem) : -1, problem);
    QCOMPARE(icon.resized, resized);
    QCOMPARE(icon.bytes == bytes, unchanged);
    if (problem >= 0) QVERIFY(icon.bytes.isEmpty());
    if (resized) QCOMPARE(imageInfo(icon.bytes), (ImageInfo{QStringLiteral("png"), 1024, 1024}));
  }

  void aWideIconKeepsItsCentredSquare() {
    // Red and blue bands of 250 px on either side of a green 1000 px square.
    QImage image(1500, 1000, QImage::Format_RGB32);
    image.fill(Qt::green);
    for (int y = 0; y < 1000; ++y)
      for (int x = 0; x < 250; ++x) {
        image.setPixel(x, y, qRgb(255, 0, 0));
        image.setPixel(1499 - x, y, qRgb(0, 0, 255));
      }
    const PreparedIcon icon = prepareIconNow(encoded(image, "PNG"));
    QVERIFY(icon.resized);
    const QImage out = QImage::fromData(icon.bytes, "PNG");
    QCOMPARE(out.size(), QSize(1024, 1024));
    for (const QPoint at : {QPoint(2, 512), QPoint(1021, 512), QPoint(512, 2)}) QCOMPARE(QColor(out.pixel(at)), QColor(Qt::green));
  }

  void aResizerThatFailsGivesUnreadable() {
    const IconResizer saved = iconResizer;
    iconResizer = [](const QByteArray&) { return std::optional<QByteArray>(); };
    const PreparedIcon icon = prepareIconNow(picture(800, 800, "PNG"));
    iconResizer = saved;
    QCOMPARE(icon.problem, std::optional(IconProblem::unreadable));
    QVERIFY(icon.bytes.isEmpty());
  }

  void jpegSizeFromTheFrameHeader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    QTest::newRow("baseline C0") << jpegHeader(0xC0, 600, 800) << 600 << 800;
    QTest::newRow("progressive C2") << jpegHeader(0xC2, 1200, 1600) << 1200 << 1600;
    QTest::newRow("real progressive file") << [] {
      QImage image(640, 520, QImage::Format_RGB32);
      image.fill(Qt::gray);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&buffer, "JPEG");
      writer.setProgressiveScanWrite(true);
      writer.write(image);
      return bytes;
    }() << 520 << 640;
  }
  void jpegSizeFromTheFrameHeader() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, height);
    QFETCH(int, width);
    QCOMPARE(imageInfo(bytes), (ImageInfo{QStringLiteral("jpeg"), height, width}));
  }

  void keyIdFromTheAppleFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keyId");  // "-" for none
    QTest::newRow("downloaded name") << "AuthKey_ABC123DEF4.p8" << "ABC123DEF4";
    QTest::newRow("in a folder") << "Downloads/AuthKey_ZZZZ999999.p8" << "ZZZZ999999";
    QTest::newRow("lower case") << "AuthKey_abc123def4.p8" << "-";
    QTest::newRow("upper-case extension") << "AuthKey_ABC123DEF4.P8" << "-";
    QTest::newRow("nine characters") << "AuthKey_ABC123DEF.p8" << "-";
    QTest::newRow("a copy") << "AuthKey_ABC123DEF4 (1).p8" << "-";
  }
  void keyIdFromTheAppleFileName() {
    QFETCH(QString, name);
    QFETCH(QString, keyId);
    QCOMPARE(keyIdFromFileName(name).value_or(QStringLiteral("-")), keyId);
  }

  void pickersTakeTheirExtensions_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("only an extension") << int(BuildFileKind::keystore) << ".p12" << false;
    QTest::newRow("upper-case P12") << int(BuildFileKind::keystore) << "up.P12" << true;
    QTest::newRow("pfx") << int(BuildFileKind::keystore) << "upload.pfx" << true;
    QTest::newRow("no dot") << int(BuildFileKind::keystore) << "p12" << false;
    QTest::newRow("key as json") << int(BuildFileKind::appleKey) << "AuthKey.json" << false;
    QTest::newRow("p8") << int(BuildFileKind::appleKey) << "AuthKey_X.p8" << true;
    QTest::newRow("last dot decides") << int(BuildFileKind::serviceAccount) << "key.json.txt" << false;
    QTest::newRow("jpeg image") << int(BuildFileKind::image) << "icon.JPEG" << true;
    QTest::newRow("gif image") << int(BuildFileKind::image) << "icon.gif" << false;
  }
  void pickersTakeTheirExtensions() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(bool, taken);
    QCOMPARE(accepts(BuildFileKind(kind), name), taken);
  }

  void appleKeyContent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("key");
    QTest::newRow("PKCS#8 PEM") << QByteArray("-----BEGIN PRIVATE KEY-----\nMIGTAgEA\n-----END PRIVATE KEY-----\n") << true;
    QTest::newRow("EC key, not PKCS#8") << QByteArray("-----BEGIN EC PRIVATE KEY-----\nMHc\n") << false;
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe-----BEGIN PRIVATE KEY-----") << false;
    QTest::newRow("empty") << QByteArray() << false;
  }
  void appleKeyContent() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, key);
    QCOMPARE(looksLikeAppleKey(bytes), key);
  }

  void serviceAccountFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("email");  // "-" for refused
    QTest::newRow("a key") << QByteArray(R"({"type":"service_account","client_email":"b@p.iam.gserviceaccount.com","private_key":"k"})")
                           << "b@p.iam.gserviceaccount.com";
    QTest::newRow("another type") << QByteArray(R"({"type":"authorized_user","client_email":"b@p","private_key":"k"})") << "-";
    QTest::newRow("e-mail without @") << QByteArray(R"({"type":"service_account","client_email":"bp","private_key":"k"})") << "-";
    QTest::newRow("empty private key") << QByteArray(R"({"type":"service_account","client_email":"b@p","private_key":""})") << "-";
    QTest::newRow("not UTF-8") << QByteArray("{\"type\":\"service_account\",\"client_email\":\"b\xff@p\",\"private_key\":\"k\"}") << "-";
    QTest::newRow("a list") << QByteArray("[1,2]") << "-";
    QTest::newRow("not JSON") << QByteArray("type=service_account") << "-";
  }
  void serviceAccountFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, email);
    const std::optional<ServiceAccountInfo> info = readServiceAccount(bytes);
    QCOMPARE(info ? info->clientEmail : QStringLiteral("-"), email);
  }
};

QTEST_MAIN(TestBuildFiles)
#include "tst_build_files.moc"
