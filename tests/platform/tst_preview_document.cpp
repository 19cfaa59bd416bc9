// Preview documents: completed into a page that keeps standards mode, with
// the policy block after the doctype and its directives in order, and
// nothing the browser could run before it however the page starts.
#include <QTest>

#include "models/preview_origins.h"
#include "platform/browser_preview_io.h"
#include "platform/preview_document.h"

using namespace tavro;

// Checks previewDocument by comparing strings, with no browser engine or window. The expected text
// is built from previewPolicyBlock, so its wording can change freely while its place in the page
// stays pinned. Each data slot feeds the slot it is named after, and those two pass a short policy
// of their own.
class TestPreviewDocument : public QObject {
  Q_OBJECT

 private slots:
  void aFragmentIsWrappedAfterThePolicy() {
    // Arabic is read from right to left, so one call shows both the lang and the dir attribute
    // being derived.
    const QString page = previewDocument(QStringLiteral("<p>x</p>"), QStringLiteral("ar"));
    const QString block = previewPolicyBlock(basePreviewCsp());
    // Called without a policy, previewDocument has to fall back to basePreviewCsp(), or the block
    // built here would not match.
    QVERIFY(page.startsWith(QStringLiteral("<!doctype html>") + block + QStringLiteral(R"(<html lang="ar" dir="rtl"><head>)")));
    QVERIFY(page.contains(QStringLiteral(R"(<meta name="viewport" content="width=device-width,initial-scale=1">)")));
    QVERIFY(page.endsWith(QStringLiteral("<body><p>x</p></body></html>")));
    QVERIFY(previewDocument(QStringLiteral("x"), QStringLiteral("fr")).contains(QStringLiteral(R"(dir="ltr")")));
  }

  void thePolicyListsItsDirectivesInOrder() {
    const QStringList names;
    QStringList seen;
    // Keeps the first word of each part. A trailing "; " would add an empty entry and fail the
    // comparison.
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
    // "<header>" starts with the letters of "<head", so a bare prefix search would put the tag
    // inside the body.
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
    // For "<!DOCTYPE html>" the ">" is at index 14, so the block goes in at 15. Without a doctype
    // it goes in at 0.
    const qsizetype doctypeEnd = expected.startsWith(QStringLiteral("<!DOCTYPE")) ? expected.indexOf(u'>') + 1 : 0;
    expected.insert(doctypeEnd, previewPolicyBlock(csp));
    QCOMPARE(page, expected);
  }

  void nothingRunsBeforeThePolicy_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("opening");
    // Holds a script, so the last check of the test finds one in each row that uses it.
    const QString page = QStringLiteral("<html><head><script>fetch('http://127.0.0.1:9/')</script></head></html>");
    QTest::newRow("white space, then the doctype") << " \n\t<!DOCTYPE html>" + page << " \n\t<!DOCTYPE html>";
    // An HTML parser ends "<!-->" at once, so the script is live, though a search for the next
    // "-->" would take it for comment text.
    QTest::newRow("an empty comment closes at once") << "<!--><script>x()</script><!-- --><!doctype html>" + page
                                                     << "<!doctype html>";
    QTest::newRow("a comment closed by --!>") << "<!-- a --!><script>x()</script><!-- --><!doctype html>" + page
                                              << "<!doctype html>";
    QTest::newRow("a well-formed comment") << "<!-- index.html --><!doctype html>" + page << "<!doctype html>";
    // U+3000 counts as a space for QChar but not in HTML, where it is text that ends the wait for
    // a doctype.
    QTest::newRow("a non-ASCII space") << QString(QChar(0x3000)) + "<!doctype html>" + page << "<!doctype html>";
    QTest::newRow("a processing instruction") << "<?xml version=\"1.0\"?><!doctype html>" + page << "<!doctype html>";
    QTest::newRow("no doctype at all") << "<!--x--><script>x()</script>" + page << "";
    // This doctype is content, so it must not be lifted to the front.
    QTest::newRow("a doctype only in the body") << page + "<body><!doctype html></body>" << "";
    QTest::newRow("a byte-order mark, then the doctype") << QString(QChar(0xFEFF)) + "<!doctype html>" + page
                                                          << "<!doctype html>";
  }
  void nothingRunsBeforeThePolicy() {
    QFETCH(QString, document);
    QFETCH(QString, opening);
    const QString csp = QStringLiteral("default-src 'none'");
    const QString block = previewPolicyBlock(csp);
    const QString completed = previewDocument(document, QStringLiteral("en"), csp);
    // Only white space and a doctype may come before the policy block.
    QCOMPARE(completed.left(completed.indexOf(block)), opening);
    // A missing block gives -1 and would pass here, but left(-1) is the whole page, so the
    // comparison above has already failed.
    QVERIFY(completed.indexOf(block) < completed.indexOf(QStringLiteral("<script")));
  }

  void previewFileNames() {
    QCOMPARE(previewFileName(QString()), QStringLiteral("creation.html"));
    // Each space and the "é" become one hyphen, and runs are not merged, hence the two before the
    // 2.
    QCOMPARE(previewFileName(QStringLiteral("mon café 2")), QStringLiteral("mon-caf--2.html"));
  }
};

QTEST_GUILESS_MAIN(TestPreviewDocument)
#include "tst_preview_document.moc"
