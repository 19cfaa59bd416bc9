// Preview documents: completed into a page that keeps standards mode, with
// the policy block after the doctype and its directives in order.
#include <QTest>

#include "models/preview_origins.h"
#include "platform/browser_preview_io.h"
#include "platform/preview_document.h"

using namespace tavro;

class TestPreviewDocument : public QObject {
  Q_OBJECT

 private slots:
  void aFragmentIsWrappedAfterThePolicy() {
    const QString page = previewDocument(QStringLiteral("<p>x</p>"), QStringLiteral("ar"));
    const QString block = previewPolicyBlock(basePreviewCsp());
    QVERIFY(page.startsWith(QStringLiteral("<!doctype html>") + block + QStringLiteral(R"(<html lang="ar" dir="rtl"><head>)")));
    QVERIFY(page.contains(QStringLiteral(R"(<meta name="viewport" content="width=device-width,initial-scale=1">)")));
    QVERIFY(page.endsWith(QStringLiteral("<body><p>x</p></body></html>")));
    QVERIFY(previewDocument(QStringLiteral("x"), QStringLiteral("fr")).contains(QStringLiteral(R"(dir="ltr")")));
  }

  void thePolicyListsItsDirectivesInOrder() {
    const QStringList names;
    QStringList seen;
    for (const QString& directive : basePreviewCsp().split(QStringLiteral("; ")))
      seen << directive.section(u' ', 0, 0);
    QCOMPARE(seen, (QStringList{"default-src", "script-src", "style-src", "font-src", "img-src", "media-src",
                                "worker-src", "connect-src", "frame-src", "object-src", "manifest-src", "form-action",
                                "base-uri"}));
  }

  void completion_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("completed");
    const QString viewport = QStringLiteral(R"(<meta name="viewport" content="width=device-width,initial-scale=1">)");
    QTest::newRow("viewport after a real head") << "<html><head><title>t</title></head><body></body></html>"
                                                << "<html><head>" + viewport + "<title>t</title></head><body></body></html>";
    QTest::newRow("a header is not a head") << "<!DOCTYPE html><html><body><header>h</header></body></html>"
                                            << "<!DOCTYPE html>" + viewport + "<html><body><header>h</header></body></html>";
    QTest::newRow("a declared viewport is kept") << R"(<html><head><meta name='viewport' content='x'></head><body></body></html>)"
                                                 << R"(<html><head><meta name='viewport' content='x'></head><body></body></html>)";
  }
  void completion() {
    QFETCH(QString, document);
    QFETCH(QString, completed);
    const QString csp = QStringLiteral("default-src 'none'");
    const QString page = previewDocument(document, QStringLiteral("en"), csp);
    // The doctype stays first; the block follows it, or opens the page.
    QString expected = completed;
    const qsizetype doctypeEnd = expected.startsWith(QStringLiteral("<!DOCTYPE")) ? expected.indexOf(u'>') + 1 : 0;
    expected.insert(doctypeEnd, previewPolicyBlock(csp));
    QCOMPARE(page, expected);
  }

  void previewFileNames() {
    QCOMPARE(previewFileName(QString()), QStringLiteral("creation.html"));
    QCOMPARE(previewFileName(QStringLiteral("mon café 2")), QStringLiteral("mon-caf--2.html"));
  }
};

QTEST_GUILESS_MAIN(TestPreviewDocument)
#include "tst_preview_document.moc"
