// Whether a creation is online, the text of a failed publication, the guard
// on the addresses the service names, the slug as one path segment, and the
// QR code read back by a decoder.

#include <QTest>

#include "api/api_exception.h"
#include "api/publication_api.h"
#include "fake_service.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "publishing/publish_status.h"
#include "publishing/qr_code_item.h"
#include "support/api_test_support.h"
#include "util/links.h"

#ifdef TAVRO_HAVE_ZBAR
#include <zbar.h>
#endif

using tavro::ApiException;
using tavro::Creation;
using tavro::Publication;
using tavro::PublishStatus;
using tavro::test::finish;
namespace fake = tavro::fake;

// Checks the publishing helpers without a window, mostly as tables: a slot ending in `_data` fills
// rows and the slot of the same name runs once for each row. Registering PublishStatus as a
// metatype lets the expected status sit in a table column. Status and error texts come from values
// built in the test, while the address test swaps the global opener for a recorder. The slug test
// talks to a local fake service and looks at what reached it. The QR test renders a picture and,
// where zbar was found, decodes it again.
Q_DECLARE_METATYPE(tavro::PublishStatus)

#ifdef TAVRO_HAVE_ZBAR
// The texts of the QR codes found in a picture.
QStringList decodedQrTexts(const QImage& picture) {
  // One byte per pixel, the layout announced to zbar as "Y800" below.
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  QByteArray bytes;
  // QImage pads each scan line to a multiple of four bytes, so a picture 241 pixels wide has lines
  // of 244. Copying width() bytes per line drops the padding, which would otherwise shear the
  // picture.
  for (int y = 0; y < grey.height(); ++y)
    bytes.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
  zbar::ImageScanner scanner;
  // ZBAR_NONE addresses all symbologies at once, so this switches everything off and must come
  // before QR codes are switched on.
  scanner.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  scanner.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  // zbar keeps a pointer to the pixels and does not copy them, so `bytes` has to outlive the scan.
  zbar::Image image(unsigned(grey.width()), unsigned(grey.height()), "Y800", bytes.constData(),
                    static_cast<unsigned long>(bytes.size()));
  scanner.scan(image);
  QStringList texts;
  for (auto symbol = image.symbol_begin(); symbol != image.symbol_end(); ++symbol)
    texts << QString::fromStdString(symbol->get_data());
  return texts;
}
#endif

class TestPublishStatus : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;

 private slots:
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }

  // Each row is held against a creation with message "m_2" and version 2. An empty message id or a
  // version of 0 stands for a missing value.
  void theStatusComparesMessageThenVersion_data() {
    QTest::addColumn<bool>("published");
    QTest::addColumn<QString>("messageId");
    QTest::addColumn<int>("version");
    QTest::addColumn<PublishStatus>("status");
    QTest::newRow("nothing published") << false << "" << 0 << PublishStatus::unpublished;
    // The message id decides when there is one: version 9 differs from 2 and the site still counts
    // as live. The next row is the reverse, an equal version that does not rescue a different
    // message.
    QTest::newRow("this message") << true << "m_2" << 9 << PublishStatus::live;
    QTest::newRow("another message, same version") << true << "m_1" << 2 << PublishStatus::outdated;
    QTest::newRow("no message, same version") << true << "" << 2 << PublishStatus::live;
    QTest::newRow("no message, other version") << true << "" << 1 << PublishStatus::outdated;
    QTest::newRow("neither message nor version") << true << "" << 0 << PublishStatus::outdated;
  }
  void theStatusComparesMessageThenVersion() {
    QFETCH(bool, published);
    QFETCH(QString, messageId);
    QFETCH(int, version);
    QFETCH(PublishStatus, status);
    const Creation creation({.title = "Boulangerie", .messageId = "m_2", .messageKey = "m_2", .version = 2});
    std::optional<Publication> publication;
    if (published)
      publication = Publication({.slug = "s",
                                 .url = "https://boulangerie.example.net",
                                 .subdomain = "boulangerie",
                                 .messageId = messageId.isEmpty() ? std::nullopt : std::optional(messageId),
                                 .version = version ? std::optional<qint64>(version) : std::nullopt});
    QCOMPARE(tavro::publishStatus(publication, creation), status);
  }

  // The service's own text wins for the publication limit, a fixed text stands in when it is
  // absent, 429 has its own text, and another failure puts the service's message after a prefix.
  void theErrorTextOfAFailedPublication_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("limit with the service's text")
        << 403 << R"({"code":"publication_limit","message":"Five sites at most."})" << "Five sites at most.";
    QTest::newRow("limit without a text")
        << 403 << R"({"code":"publication_limit"})"
        << "You've reached the maximum number of sites online. Unpublish one to publish this one.";
    QTest::newRow("too many") << 429 << "{}" << "Too many publications in a row. Try again in a moment.";
    QTest::newRow("other") << 400 << R"({"message":"Disk full"})" << "Couldn't publish: Disk full";
  }
  void theErrorTextOfAFailedPublication() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, text);
    const ApiException error = ApiException::fromResponse(status, tavro::Json::parse(body.toStdString()));
    QCOMPARE(tavro::publishErrorText(tavro::AppLocalizations::of(), error), text);
  }

  void onlyWebAddressesWithAHostAreOpened_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://boulangerie.example.net/" << true;
    QTest::newRow("http") << "http://127.0.0.1:8080/sites/boulangerie" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("mail") << "mailto:someone@example.net" << false;
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("empty") << "" << false;
  }
  void onlyWebAddressesWithAHostAreOpened() {
    QFETCH(QString, address);
    QFETCH(bool, opened);
    // The opener is global. It is put back before the comparisons because a failing QCOMPARE
    // returns at once and would leave behind a lambda that refers to the dead `handed`.
    const tavro::UrlOpener previous = tavro::urlOpener;
    QList<QUrl> handed;
    tavro::urlOpener = [&handed](QUrl url) -> QCoro::Task<bool> {
      handed << url;
      co_return true;
    };
    const auto outcome = finish(tavro::openSiteAddress(address));
    tavro::urlOpener = previous;
    QCOMPARE(*outcome.value, opened);
    QCOMPARE(handed.size(), opened ? 1 : 0);
  }

  void theSlugIsOnePathSegmentAndNeverEmpty() {
    fake::FakeService svc;
    // A DELETE that got through would be answered with success, so the 404 expected below has to
    // come from the client itself.
    svc.on("DELETE", "/api/publications/.*", fake::Response::noContent());
    svc.on("PATCH", "/api/publications/.*", fake::Response::error(404, "not_found"));
    QVERIFY(svc.start());
    const auto api = tavro::test::clientFor(tavro::test::baseOf(svc));
    tavro::PublicationApi publications(*api);
    // Put into a path, an empty slug would address the collection, and "." or ".." would be
    // resolved away as dot segments.
    for (const QString& slug : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
      QCOMPARE(finish(publications.unpublish(slug)).error->statusCode(), 404);
      QCOMPARE(finish(publications.renamePublication(slug, QStringLiteral("jardin"))).error->statusCode(), 404);
    }
    // The PATCH route answers 404 as well, so for the rename it is this empty list that proves
    // nothing was sent.
    QVERIFY(svc.requests().empty());
    QVERIFY(finish(publications.unpublish(QStringLiteral("a/b?c#d"))).value);
    // Left unescaped, "/" would add a segment, "?" would start a query and "#" a fragment.
    QCOMPARE(QString::fromStdString(svc.requests().back().target), QStringLiteral("/api/publications/a%2Fb%3Fc%23d"));
  }

  void theQrCodeReadsBackAsTheAddress() {
#ifndef TAVRO_HAVE_ZBAR
    QSKIP("no QR decoder (zbar) at configure time");
#else
    // The second address has 60 characters against 31, so it needs a denser code in the same 240
    // pixels.
    for (const QString& address : {QStringLiteral("https://boulangerie.example.net"),
                                  QStringLiteral("http://127.0.0.1:41234/sites/ete-2024-et-plus-encore-de-pain")}) {
      const QImage picture = tavro::renderQrImage(address, 240);
      QCOMPARE(decodedQrTexts(picture), QStringList{address});
    }
    // The finder patterns are drawn in the accent blue.
    const tavro::QrMatrix matrix = tavro::encodeQr(QStringLiteral("https://boulangerie.example.net"));
    // Adding 8 leaves a margin of four modules on each side at one pixel per module: a 25-module
    // code gives 33 pixels. Pixel (4, 4) is then the outer corner of the top left finder pattern.
    const QImage picture = tavro::renderQrImage(QStringLiteral("https://boulangerie.example.net"), matrix.size + 8);
    QCOMPARE(picture.pixelColor(4, 4), tavro::QrCodeItem::kFinderColor);
#endif
  }
};

QTEST_GUILESS_MAIN(TestPublishStatus)
#include "tst_publish_status.moc"
