// Search folding and highlighting: one fold for query and text that keeps
// positions, matches shown as written, taken left to right without overlap.

#include <QTest>

#include "markdown/search_highlight.h"

using tavro::HighlightSpan;

namespace {

// The spans as "plain|[match]|plain" for readable comparisons.
QString render(const QString& text, const QString& query) {
  QString out;
  for (const HighlightSpan& span : tavro::highlightSpans(text, query)) {
    const QString piece = text.mid(span.start, span.length);
    out += span.match ? u'[' + piece + u']' : piece;
  }
  return out;
}

}  // namespace

class TestSearchHighlight : public QObject {
  Q_OBJECT

 private slots:
  void highlights_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed query, accent kept") << "Le Café" << " cafe " << "Le [Café]";
    QTest::newRow("upper case lowered first") << "ete, été, Été" << "ÉTÉ" << "[ete], [été], [Été]";
    QTest::newRow("ss is not sharp s") << "Straße" << "ss" << "Straße";
    QTest::newRow("s matches sharp s") << "Straße" << "s" << "[S]tra[ß]e";
    QTest::newRow("no overlap, four") << "aaaa" << "aa" << "[aa][aa]";
    QTest::newRow("no overlap, three") << "aaa" << "aa" << "[aa]a";
    QTest::newRow("alef with hamza matches bare alef") << QString::fromUtf8("احمد أحمد")
                                                     << QString::fromUtf8("أحمد")
                                                     << QString::fromUtf8("[احمد] [أحمد]");
    QTest::newRow("bare alef matches alef with madda") << QString::fromUtf8("آمن") << QString::fromUtf8("ا")
                                                     << QString::fromUtf8("[آ]من");
    QTest::newRow("blank query") << "Le Café" << "   " << "Le Café";
    QTest::newRow("empty text") << "" << "cafe" << "";
    QTest::newRow("several words") << "Un café, deux cafés" << "café" << "Un [café], deux [café]s";
  }

  void highlights() {
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QCOMPARE(render(text, query), expected);
  }

  void foldKeepsOneUnitPerUnit() {
    // Capital I with dot lowers to two units: it stays; a surrogate pair passes unchanged.
    const QString text = QStringLiteral("İ") + QString::fromUcs4(U"\U0001D400") + QStringLiteral("ÀÇØŁ");
    const QString folded = tavro::foldForSearch(text);
    QCOMPARE(folded.size(), text.size());
    QCOMPARE(folded.at(0), QChar(0x0130));
    QCOMPARE(folded.mid(1, 2), text.mid(1, 2));
    QCOMPARE(folded.mid(3), QStringLiteral("acoł"));
  }

  void highlightedTextMarksMatchesOnly() {
    const tavro::InlineText shown = tavro::highlightedText(QStringLiteral("Le Café"), QStringLiteral("cafe"));
    QCOMPARE(shown.text(), QStringLiteral("Le Café"));
    QCOMPARE(shown.runs().size(), 1);
    QCOMPARE(shown.runs().first().start, 3);
    QCOMPARE(shown.runs().first().length, 4);
    QVERIFY(shown.runs().first().flags & tavro::InlineRun::bold);
  }

  void snippetsCollapseTheirBlanks() {
    QCOMPARE(tavro::collapseSnippet(QStringLiteral("  un\n\tdeux \u00a0 trois ")), QStringLiteral("un deux trois"));
    QCOMPARE(tavro::collapseSnippet(QStringLiteral(" \n\t ")), QString());
  }
};

QTEST_APPLESS_MAIN(TestSearchHighlight)
#include "tst_search_highlight.moc"
