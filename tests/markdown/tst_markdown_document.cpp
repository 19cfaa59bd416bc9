// The block list model while text grows: every prefix gives the rows a whole
// parse gives, a delta touches only the rows at the end, finished blocks are
// not parsed again, a rewrite signals only the rows that differ, and a long
// text arrives in bounded steps.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "markdown/markdown_document.h"

using tavro::MarkdownBlock;
using tavro::MarkdownDocument;

namespace {

const QString kReply = QStringLiteral(
    "# Plan\n\nSome *intro* text with a [link](https://e.com)\nand a second line.\n\n"
    "- one\n- two\n  - nested\n- three\n\n"
    "1. first\n\n2. second\n\n"
    "> quoted **text**\n> > deeper\n\n"
    "Heading\n-------\n\n"
    "| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n\n"
    "lead in\n| x | y |\n|---|---|\n| 5 | 6 |\n\n"
    "```cpp\nint main() {\n\n  return 0;\n}\n```\n\n"
    "<div>\nraw <b>html</b>\n</div>\n\n"
    "    indented code\n\n"
    "![a picture](https://www.img.example/a.png) and text\n\n"
    "***\n\nThe end \U0001F600 with emoji.\n");

// A table of `rows` rows of 20 cells (the head row and 49 rows of the body
// are kept).
QString wideTable(int rows) {
  QString text = QStringLiteral("|") + QStringLiteral(" head |").repeated(20) + QStringLiteral("\n|") +
                 QStringLiteral("---|").repeated(20) + QLatin1Char('\n');
  for (int r = 0; r < rows; ++r) {
    text += QLatin1Char('|');
    for (int c = 0; c < 20; ++c) text += QStringLiteral(" r%1c%2 |").arg(r).arg(c);
    text += QLatin1Char('\n');
  }
  return text;
}

// Tables whose rows past the caps run to a line without a pipe, to a blank
// line and to the end of the text.
const QString kCappedTables = QStringLiteral("Intro *text*.\n\n") + wideTable(120) +
                              QStringLiteral("| **as** | written |\nno pipe\n| y |\n\n# After\n\n") +
                              wideTable(52) + QStringLiteral("\nText.\n\n") + wideTable(100);

// Keeps a copy of the rows from the model's signals alone.
class Mirror : public QObject {
 public:
  explicit Mirror(MarkdownDocument& doc) : rows(doc.blocks()), doc_(doc) {
    connect(&doc, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
      for (int i = first; i <= last; ++i) rows.insert(i, doc_.blocks()[i]);
    });
    connect(&doc, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rows.remove(first, last - first + 1); });
    connect(&doc, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
      for (int i = a.row(); i <= b.row(); ++i) rows[i] = doc_.blocks()[i];
      changedRows += b.row() - a.row() + 1;
    });
    connect(&doc, &QAbstractItemModel::modelReset, this, [this] { rows = doc_.blocks(); });
  }
  QList<MarkdownBlock> rows;
  int changedRows = 0;

 private:
  MarkdownDocument& doc_;
};

}  // namespace

class TestMarkdownDocument : public QObject {
  Q_OBJECT

 private slots:
  void everyPrefixMatchesAWholeParse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::newRow("1 character") << kReply << 1;
    QTest::newRow("7 characters") << kReply << 7;
    QTest::newRow("20 characters") << kReply << 20;
    QTest::newRow("rows past a table's caps, 31 characters") << kCappedTables << 31;
    QTest::newRow("rows past a table's caps, with carriage returns")
        << QString(kCappedTables).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) << 53;
  }
  void everyPrefixMatchesAWholeParse() {
    QFETCH(QString, text);
    QFETCH(int, step);
    MarkdownDocument doc;
    QAbstractItemModelTester tester(&doc, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Mirror mirror(doc);
    for (qsizetype n = 0; n <= text.size(); n += step) {
      doc.setSource(text, n);
      const QList<MarkdownBlock> whole = tavro::parseMarkdown(QStringView(text).first(n)).rows;
      QVERIFY2(doc.blocks() == whole, qPrintable(QStringLiteral("prefix of %1").arg(n)));
      QVERIFY(mirror.rows == whole);
    }
  }

  void aDeltaParsesOnlyTheUnfinishedTail() {
    QString text;
    for (int i = 0; i < 400; ++i) text += QStringLiteral("Paragraph %1 with some words in it.\n\n").arg(i);
    MarkdownDocument doc;
    qsizetype longest = 0;
    for (qsizetype n = 0; n <= text.size(); n += 20) {
      doc.setSource(text, n);
      longest = std::max(longest, doc.lastParsedLength());
    }
    QCOMPARE(doc.rowCount(), 400);
    QVERIFY2(longest < 120, qPrintable(QString::number(longest)));
  }

  void aDeltaChangesOnlyTheLastRow() {
    MarkdownDocument doc;
    const QString text = QStringLiteral("First paragraph.\n\nSecond one grows");
    doc.setText(text);
    Mirror mirror(doc);
    QSignalSpy inserted(&doc, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&doc, &QAbstractItemModel::dataChanged);
    doc.setText(text + QStringLiteral(" and grows"));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 1);
    QCOMPARE(changed[0][2].value<QList<int>>(), QList<int>{MarkdownDocument::ContentRole});
    doc.setText(text + QStringLiteral(" and grows\n\n- item"));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted[0][1].toInt(), 2);
  }

  void referenceDefinitionReadsEarlierText() {
    // The definition comes after the link that uses it, in a later block.
    const QString text = QStringLiteral("See [the docs][d].\n\nMore text.\n\nEven more.\n\n[d]: https://e.com/docs\n");
    MarkdownDocument doc;
    for (qsizetype n = 0; n <= text.size(); n += 5) doc.setSource(text, n);
    doc.setSource(text, text.size());
    QVERIFY(doc.blocks() == tavro::parseMarkdown(text).rows);
    QCOMPARE(doc.blocks()[0].content.targetAt(4), QStringLiteral("https://e.com/docs"));
  }

  void rewriteSignalsOnlyTheRowsThatDiffer() {
    MarkdownDocument doc;
    doc.setText(QStringLiteral("Same.\n\nSame too.\n\nOld ending that is long"));
    Mirror mirror(doc);
    QSignalSpy reset(&doc, &QAbstractItemModel::modelReset);
    doc.setText(QStringLiteral("Same.\n\nSame too.\n\nNew"));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(mirror.changedRows, 1);
    QVERIFY(mirror.rows == tavro::parseMarkdown(doc.text()).rows);
    // Shrinking removes rows.
    doc.setText(QStringLiteral("Same."));
    QCOMPARE(doc.rowCount(), 1);
    QVERIFY(mirror.rows == doc.blocks());
  }

  // Code, table and image rows keep their own fields apart from the prose:
  // a rewrite of one of them names that role alone.
  void aRewriteNamesOnlyTheRolesThatDiffer_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QList<int>>("roles");
    using R = MarkdownDocument;
    QTest::newRow("code") << "```py\na = 1\n```" << "```py\na = 2\n```" << QList<int>{R::CodeRole};
    QTest::newRow("language") << "```py\nx\n```" << "```js\nx\n```" << QList<int>{R::LanguageRole};
    QTest::newRow("image address") << "![n](https://a.example/x.png)" << "![n](https://b.example/x.png)"
                                   << QList<int>{R::AddressRole};
    QTest::newRow("image name") << "![n](https://a.example/x.png)" << "![m](https://a.example/x.png)"
                                << QList<int>{R::ImageNameRole};
    QTest::newRow("table cell") << "| a |\n|---|\n| 1 |" << "| a |\n|---|\n| 2 |" << QList<int>{R::TableRole};
    QTest::newRow("style only") << "some *word*" << "some word" << QList<int>{R::ContentRole};
    QTest::newRow("list marker") << "1. one" << "2. one" << QList<int>{R::DecorationsRole};
  }
  void aRewriteNamesOnlyTheRolesThatDiffer() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QList<int>, roles);
    MarkdownDocument doc;
    doc.setText(before);
    QSignalSpy changed(&doc, &QAbstractItemModel::dataChanged);
    doc.setText(after);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][2].value<QList<int>>(), roles);
    // The same text again: equal rows, nothing signalled.
    doc.setText(QString(after.data(), after.size()));
    QCOMPARE(changed.count(), 1);
  }

  void aCopiedRowKeepsItsOwnFields() {
    MarkdownBlock code = tavro::parseMarkdown(QStringLiteral("```py\nx\n```")).rows.at(0);
    MarkdownBlock copy = code;
    QVERIFY(copy == code);
    copy.setCode(QStringLiteral("y"));
    QCOMPARE(code.code(), QStringLiteral("x"));
    QCOMPARE(copy.language(), QStringLiteral("py"));
    QVERIFY(!(copy == code));
    // A prose row has none of them, and equals one whose are set empty.
    MarkdownBlock prose;
    MarkdownBlock emptied;
    emptied.setCode(QString());
    QVERIFY(prose.code().isEmpty() && prose.table().rowCount() == 0);
    QVERIFY(prose == emptied);
  }

  // A long text is parsed a step at a time from the event loop, each step
  // bounded, and ends with the rows of a whole parse.
  void aLongTextArrivesInSteps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("bounded");
    QTest::newRow("many blocks") << kReply.repeated(2000) << 32768 << true;
    // One block longer than a step: the step grows rather than starting over.
    QTest::newRow("one long code block")
        << QStringLiteral("```\n") + QStringLiteral("some code line\n").repeated(40000) + QStringLiteral("```\n")
        << 4096 << false;
    // Rows past a table's caps read as pieces of their own: no step takes more.
    QTest::newRow("a table's rows past its caps") << wideTable(4000) << 32768 << true;
  }
  void aLongTextArrivesInSteps() {
    QFETCH(QString, text);
    QFETCH(int, step);
    QFETCH(bool, bounded);
    MarkdownDocument whole;
    whole.setText(text);
    MarkdownDocument doc;
    QAbstractItemModelTester tester(&doc, QAbstractItemModelTester::FailureReportingMode::QtTest);
    doc.setParseStep(step);
    Mirror mirror(doc);
    doc.setText(text);
    QVERIFY(doc.parsing());
    QVERIFY(doc.lastParsedLength() <= step);
    QVERIFY(doc.rowCount() < whole.rowCount());
    int steps = 1;
    qsizetype parsed = doc.lastParsedLength();
    while (doc.parsing()) {
      QCoreApplication::processEvents();
      parsed += doc.lastParsedLength();
      if (bounded) QVERIFY2(doc.lastParsedLength() <= step, qPrintable(QString::number(doc.lastParsedLength())));
      ++steps;
      QVERIFY(steps < 10000);
    }
    QCOMPARE(doc.text(), text);
    QVERIFY(doc.blocks() == whole.blocks());
    QVERIFY(mirror.rows == whole.blocks());
    // The work stays in proportion to the text.
    QVERIFY2(parsed < 4 * text.size(), qPrintable(QStringLiteral("%1 of %2").arg(parsed).arg(text.size())));
  }

  // What a huge reply keeps is bounded per row, with no room to grow left in
  // its texts (a reply's rows stay as long as it is shown); streaming into a
  // document that is still catching up keeps the rows of a whole parse.
  void aHugeReplyHasBoundedRows() {
    QString text;
    for (int i = 0; i < 50; ++i) {
      text += QStringLiteral("A paragraph that goes on and on. ").repeated(500) + QStringLiteral("\n\n");
      text += QStringLiteral("| a | b |\n|---|---|\n") + QStringLiteral("| 1 | 2 |\n").repeated(300) + QLatin1Char('\n');
    }
    MarkdownDocument doc;
    doc.setParseStep(65536);
    for (qsizetype n = 0; n < text.size(); n += text.size() / 7) doc.setSource(text, n);
    doc.setSource(text, text.size());
    while (doc.parsing()) QCoreApplication::processEvents();
    QVERIFY(doc.blocks() == tavro::parseMarkdown(text).rows);
    for (const MarkdownBlock& b : doc.blocks()) {
      QVERIFY(b.content.text().size() <= tavro::MarkdownLimits::maxProseLength);
      QVERIFY(b.table().rowCount() <= tavro::MarkdownLimits::maxTableRows);
      QCOMPARE(b.content.text().capacity(), b.content.text().size());
      for (const QList<tavro::InlineText>& row : b.table().rows())
        for (const tavro::InlineText& cell : row) QCOMPARE(cell.text().capacity(), cell.text().size());
    }
  }

  void sharedTextIsNotCompared() {
    // The reveal hands the same text with a growing length: nothing is copied
    // and the shown part reads back.
    const QString text = QStringLiteral("abc def");
    MarkdownDocument doc;
    QSignalSpy changed(&doc, &MarkdownDocument::textChanged);
    doc.setSource(text, 3);
    doc.setSource(text, 3);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(doc.text(), QStringLiteral("abc"));
    doc.setSource(text, 99);
    QCOMPARE(doc.text(), text);
  }
};

QTEST_GUILESS_MAIN(TestMarkdownDocument)
#include "tst_markdown_document.moc"
