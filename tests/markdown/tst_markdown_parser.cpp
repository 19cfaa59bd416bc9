// Markdown into blocks: line breaks, inline styles, links, inert HTML,
// blocked images, tables, code, lists and quotes with their layout, and the
// bounds on what hostile text makes of them (nesting, table size, row size).

#include <QTest>
#include <algorithm>
#include <utility>

#include "markdown/markdown_parser.h"

using tavro::InlineRun;
using tavro::MarkdownBlock;
using tavro::parseMarkdown;
namespace Kind = tavro::MarkdownKind;
namespace Limits = tavro::MarkdownLimits;

namespace {

// Gives the rows as enum key names with spaces between, so "a\n\nb" reads "Paragraph Paragraph".
// An empty list gives an empty string, which callers use to expect no rows.
QString kinds(const QList<MarkdownBlock>& rows) {
  QStringList out;
  for (const MarkdownBlock& b : rows) {
    out << QString::fromLatin1(QMetaEnum::fromType<Kind::Kind>().valueToKey(b.kind));
  }
  return out.join(QLatin1Char(' '));
}

// The flags over the first occurrence of `piece` in a block's prose.
quint8 flagsOf(const MarkdownBlock& b, const QString& piece) {
  // A missing piece gives -1, which lies before the start of any run, so the result is 0, the same
  // as for unstyled text. A piece that straddles two runs also gives 0. As the first occurrence
  // counts, choose pieces that do not appear earlier in the text.
  const qsizetype at = b.content.text().indexOf(piece);
  for (const InlineRun& r : b.content.runs()) {
    if (at >= r.start && at + piece.size() <= r.start + r.length) return r.flags;
  }
  return 0;
}

QString repeated(const QString& unit, int times) { return unit.repeated(times); }

// Prose of all rows, joined without separators.
QString allProse(const QList<MarkdownBlock>& rows) {
  // With no separator added, a word cut at the end of one row is found whole again. Text that a
  // row holds in its code or table fields is not looked at.
  QString out;
  for (const MarkdownBlock& b : rows) out += b.content.text();
  return out;
}

}  // namespace

// The slots share no state: each one parses or builds its own text, so they can run alone and in
// any order.
class TestMarkdownParser : public QObject {
  Q_OBJECT

 private slots:
  void blocks_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one line break stays in the paragraph") << "a\nb" << "Paragraph";
    QTest::newRow("blank line starts a paragraph") << "a\n\nb" << "Paragraph Paragraph";
    QTest::newRow("table") << "| a | b |\n|---|:-:|\n| 1 | 2 |" << "Table";
    QTest::newRow("fenced code") << "```py\nx = 1\n```" << "Code";
    QTest::newRow("indented code") << "    x = 1" << "Code";
    QTest::newRow("heading and rule") << "# T\n\n---\n\ntext" << "Heading Rule Paragraph";
    QTest::newRow("setext heading") << "Title\n===" << "Heading";
    // An image cannot sit inside a prose row, so the one paragraph around it becomes three rows.
    QTest::newRow("image between prose") << "before ![a](https://x.org/a.png) after"
                                         << "Paragraph Image Paragraph";
    QTest::newRow("image alone") << "![a](https://x.org/a.png)" << "Image";
    // The img tag inside the HTML gives no Image row, unlike Markdown's own image syntax.
    QTest::newRow("html block is prose") << "<div>\n<img src=\"https://x.org/a.png\">\n</div>" << "Paragraph";
    // The first item has no text, yet it needs a row for its bullet to hang on.
    QTest::newRow("empty list item keeps its marker") << "-\n- b" << "Paragraph Paragraph";
    // A list adds no row of its own; nesting shows in the inset and decorations of the item rows.
    QTest::newRow("nested list") << "- a\n  - b\n- c" << "Paragraph Paragraph Paragraph";
    QTest::newRow("quote with code") << "> q\n>\n> ```\n> c\n> ```" << "Paragraph Code";
  }
  void blocks() {
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(kinds(parseMarkdown(source).rows), expected);
  }

  void softBreakIsALineBreakInsideOneParagraph() {
    // Three ways to break a line: a bare line end, two trailing spaces, and a backslash. All
    // become U+2028, and the spaces and the backslash are gone from the text.
    const auto rows = parseMarkdown(u"a\nb  \nc\\\nd").rows;
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].content.text(), QStringLiteral("a\u2028b\u2028c\u2028d"));
    QCOMPARE(rows[0].content.plainText(), QStringLiteral("a\nb\nc\nd"));
  }

  void inlineStyles() {
    // The empty link `[]()` leaves no text, but the spaces on both sides of it stay, hence the two
    // spaces between "l" and "e" in the expected text.
    const auto rows = parseMarkdown(u"**b** *i* ~~s~~ ~t~ `c` [l](https://e.com) []() [e]()").rows;
    QCOMPARE(rows.size(), 1);
    const MarkdownBlock& b = rows[0];
    QCOMPARE(b.content.text(), QStringLiteral("b i s ~t~ c l  e"));
    // Flags are compared for equality, not tested bit by bit, so a style leaking over from a
    // neighbouring run fails too.
    QCOMPARE(flagsOf(b, QStringLiteral("b")), quint8(InlineRun::bold));
    QCOMPARE(flagsOf(b, QStringLiteral("i")), quint8(InlineRun::italic));
    QCOMPARE(flagsOf(b, QStringLiteral("s")), quint8(InlineRun::strike));
    QCOMPARE(flagsOf(b, QStringLiteral("~t~")), quint8(0));  // one tilde is text
    QCOMPARE(flagsOf(b, QStringLiteral("c")), quint8(InlineRun::code));
    QCOMPARE(flagsOf(b, QStringLiteral("l")), quint8(InlineRun::link));
    QCOMPARE(b.content.targetAt(b.content.text().indexOf(QLatin1Char('l'))), QStringLiteral("https://e.com"));
    // A link without a target is still a link, with an empty target.
    QCOMPARE(b.content.targetAt(b.content.text().indexOf(QLatin1Char('e'))), QString());
    // Position 0 is the bold "b", outside any link. It gives nullopt, which callers can tell from
    // the empty target of `[e]()`.
    QCOMPARE(b.content.targetAt(0), std::nullopt);
  }

  void rawHtmlStaysText_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shown");
    QTest::newRow("inline img") << "a <img src=\"https://x.org/p.png\"> b" << "a <img src=\"https://x.org/p.png\"> b";
    QTest::newRow("script block") << "<script>alert(1)</script>" << "<script>alert(1)</script>";
    // Decoding happens after markup is recognised, so the angle brackets it yields are not read as
    // tags.
    QTest::newRow("entity decoded, not markup") << "&lt;b&gt;x&lt;/b&gt;" << "<b>x</b>";
    QTest::newRow("autolink is a link, not a fetch") << "<https://x.org/a.png>" << "https://x.org/a.png";
  }
  void rawHtmlStaysText() {
    QFETCH(QString, source);
    QFETCH(QString, shown);
    const auto rows = parseMarkdown(source).rows;
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].kind, Kind::Paragraph);
    QCOMPARE(rows[0].content.plainText(), shown);
  }

  void blockedImageName_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("alt trimmed") << "![ alt ](https://www.img.example/a.png)" << "alt"
                                 << "https://www.img.example/a.png";
    QTest::newRow("host without www") << "![](https://www.img.example/a.png)" << "img.example"
                                      << "https://www.img.example/a.png";
    QTest::newRow("blank alt") << "![   ](https://cdn.example/a.png)" << "cdn.example" << "https://cdn.example/a.png";
    // A data address has no host, so the name is the part before the colon.
    QTest::newRow("no host: scheme") << "![](data:image/png;base64,AAAA)" << "data" << "data:image/png;base64,AAAA";
    QTest::newRow("no address") << "![]()" << "" << "";
  }
  void blockedImageName() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QString, address);
    const auto rows = parseMarkdown(source).rows;
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].kind, Kind::Image);
    QCOMPARE(rows[0].imageName(), name);
    QCOMPARE(rows[0].address(), address);
  }

  void tableCells() {
    const auto rows = parseMarkdown(u"| h | **c** |\n|:--|--:|\n| 1 | ![pic](https://x.org/p.png) |\n| 3 |").rows;
    QCOMPARE(rows.size(), 1);
    const tavro::MarkdownTableData& t = rows[0].table();
    QCOMPARE(t.columns(), 2);
    // The head row counts and the delimiter row does not: one head row and two body rows make 3.
    QCOMPARE(t.rowCount(), 3);
    QCOMPARE(t.align(), (QList{tavro::MarkdownTableData::Align::left, tavro::MarkdownTableData::Align::right}));
    QCOMPARE(t.rows()[0][1].text(), QStringLiteral("c"));
    // An image in a cell is its name, muted, and copies its address.
    const tavro::InlineText& cell = t.rows()[1][1];
    // Unlike an image in a paragraph, this one does not split off a row: the table is still the
    // single row checked above.
    QCOMPARE(cell.text(), QStringLiteral("pic"));
    // Both flags on one run: the name looks muted and still answers `targetAt` with the image's
    // address.
    QCOMPARE(cell.runs().first().flags, quint8(InlineRun::muted | InlineRun::link));
    QCOMPARE(cell.targetAt(0), QStringLiteral("https://x.org/p.png"));
    QCOMPARE(t.rows()[2].size(), 2);  // short rows are padded
  }

  void codeBlock() {
    const auto rows = parseMarkdown(u"```python extra\nprint('<b>')\n\n```").rows;
    // The blank line before the closing fence belongs to the code, the line end just before the
    // fence does not, so one "\n" is left of the two.
    QCOMPARE(rows[0].code(), QStringLiteral("print('<b>')\n"));
    // The language is the first word after the fence; "extra" is dropped.
    QCOMPARE(rows[0].language(), QStringLiteral("python"));
  }

  void listsAndQuotesLayout() {
    // Four blocks side by side: a loose bullet list with a two-paragraph item, a tight numbered
    // list, a quote holding a list, and a paragraph. Containers add no rows, so the eight rows are
    // the eight paragraphs inside them.
    const auto rows = parseMarkdown(u"- a\n- b\n\n  more\n\n3) x\n4) y\n\n> q\n> - z\n\nend").rows;
    // a, b, more, x, y, q, z, end
    QCOMPARE(rows.size(), 8);
    using tavro::MarkdownMetrics::blockSpacing;
    using tavro::MarkdownMetrics::quotePaddingY;
    // The first list is loose (a blank line inside an item): block spacing.
    QCOMPARE(rows[0].spacing, 0.0);
    // One list level takes 24. The item's second paragraph, `rows[2]`, has the same inset, so it
    // lines up with the text and not with the bullet.
    QCOMPARE(rows[0].inset, 24.0);
    QCOMPARE(rows[0].decorations.size(), 1);
    QCOMPARE(rows[0].decorations[0].text, QStringLiteral("\u2022"));
    QCOMPARE(rows[1].spacing, blockSpacing);
    QVERIFY(rows[2].decorations.isEmpty());  // second paragraph of an item: no marker
    QCOMPARE(rows[2].inset, 24.0);
    // A tight ordered list keeps its numbers and delimiter.
    QCOMPARE(rows[3].decorations[0].text, QStringLiteral("3)"));
    // The number moves on within the list: it starts at 3 as written, and the second item gets 4.
    QCOMPARE(rows[4].decorations[0].text, QStringLiteral("4)"));
    QCOMPARE(rows[4].spacing, tavro::MarkdownMetrics::tightSpacing);
    // A quote: bar, padding, muted text; its list nests inside the bar.
    QVERIFY(rows[5].quoted);
    // The quote's top padding is part of its first row's spacing. The bar reaches up by that
    // padding alone and leaves the block gap above it free.
    QCOMPARE(rows[5].spacing, blockSpacing + quotePaddingY);
    QCOMPARE(rows[5].decorations[0].marker, false);
    QCOMPARE(rows[5].decorations[0].extendAbove, quotePaddingY);
    // The bar goes on in the next row, so this row draws nothing below itself. The next row closes
    // the gap by extending its own bar upwards, and as the quote's last row it also covers the
    // bottom padding.
    QCOMPARE(rows[5].decorations[0].extendBelow, 0.0);
    QCOMPARE(rows[5].inset, 17.0);
    // Insets add up from the outside in: 17 for the quote, then 24 for the list, 41 in all.
    // Decorations follow the same order, the bar at index 0 and the bullet at index 1.
    QCOMPARE(rows[6].inset, 17.0 + 24.0);
    QCOMPARE(rows[6].decorations[0].extendAbove, rows[6].spacing);  // one bar through the gap
    QCOMPARE(rows[6].decorations[0].extendBelow, quotePaddingY);
    QCOMPARE(rows[6].decorations[1].x, 17.0 + 3.0);
    QVERIFY(!rows[7].quoted);
    // The quote's bottom padding is paid by the row after it, which has no bar itself.
    QCOMPARE(rows[7].spacing, blockSpacing + quotePaddingY);
  }

  void headingSpaceAbove_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("extra");
    // `extra` comes on top of the normal block gap and shrinks with each level until h5 has none.
    QTest::newRow("h1") << 1 << 10.0;
    QTest::newRow("h2") << 2 << 8.0;
    QTest::newRow("h3") << 3 << 6.0;
    QTest::newRow("h4") << 4 << 4.0;
    QTest::newRow("h5") << 5 << 0.0;
  }
  void headingSpaceAbove() {
    QFETCH(int, level);
    QFETCH(double, extra);
    // The heading needs a paragraph before it, since the first row of a text has no space above
    // whatever its kind. Level 2 gives "p\n\n## h" and the heading is `rows[1]`.
    const auto rows = parseMarkdown(QStringLiteral("p\n\n") + QString(level, QLatin1Char('#')) + QStringLiteral(" h")).rows;
    QCOMPARE(rows[1].level, level);
    QCOMPARE(rows[1].spacing, tavro::MarkdownMetrics::blockSpacing + extra);
  }

  // Each shape crashed the program (recursion per level) or took seconds and
  // gigabytes (the enclosing levels copied per level).
  void deepNestingIsCappedAndKeepsItsText_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("tail");
    QTest::newRow("quotes, 10,000") << repeated(QStringLiteral("> "), 10000) + QStringLiteral("end") << "end";
    QTest::newRow("quotes, 100,000") << repeated(QStringLiteral("> "), 100000) + QStringLiteral("end") << "end";
    QTest::newRow("bullets, 100,000") << repeated(QStringLiteral("- "), 100000) + QStringLiteral("end") << "end";
    QTest::newRow("numbers, 100,000") << repeated(QStringLiteral("1. "), 100000) + QStringLiteral("end") << "end";
    // The expected tail has no asterisks: emphasis past the inline cap loses its markers and keeps
    // its words. Quote markers past the block cap stay visible as text instead.
    QTest::newRow("emphasis runs, 100,000")
        << repeated(QStringLiteral("*a "), 100000) + QStringLiteral("end") + repeated(QStringLiteral(" b*"), 100000)
        << "end b b";
    QTest::newRow("strong runs, 100,000")
        << repeated(QStringLiteral("**"), 100000) + QStringLiteral("end") + repeated(QStringLiteral("**"), 100000)
        << "end";
  }
  void deepNestingIsCappedAndKeepsItsText() {
    QFETCH(QString, source);
    QFETCH(QString, tail);
    const QList<MarkdownBlock> rows = parseMarkdown(source).rows;
    QVERIFY(!rows.isEmpty());
    for (const MarkdownBlock& b : rows) {
      // The inset limit uses the list's step because it is wider than a quote's, 24 against 17 in
      // `listsAndQuotesLayout`, so it holds for either kind of nesting.
      QVERIFY(b.decorations.size() <= Limits::maxDepth);
      QVERIFY(b.inset <= Limits::maxDepth * tavro::MarkdownMetrics::listIndent);
      QVERIFY(b.content.text().size() <= Limits::maxProseLength);
    }
    // Levels past the cap are text of the last one kept: nothing is lost, and
    // the rows grow with the text, not with its square.
    QVERIFY(rows.size() <= source.size() / (Limits::maxProseLength / 2) + Limits::maxDepth + 2);
    // The tail is the innermost text, the first to go missing if parsing stopped at the cap.
    QVERIFY2(allProse(rows).contains(tail), qPrintable(allProse(rows).right(40)));
    // The emphasis sources start with an asterisk and open no block, so their first row has no
    // decoration. The quote and list sources must show at least one.
    QCOMPARE(rows.first().decorations.size() > 0, !source.startsWith(QLatin1Char('*')));
  }

  void deepQuoteReadsAsWrittenInsideTheLastLevel() {
    // Three levels more than the cap: the three markers left over appear as text in the last level
    // kept.
    const auto rows = parseMarkdown(repeated(QStringLiteral("> "), Limits::maxDepth + 3) + QStringLiteral("q")).rows;
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].decorations.size(), Limits::maxDepth);
    QVERIFY(rows[0].quoted);
    QCOMPARE(rows[0].content.text(), QStringLiteral("> > > q"));
  }

  void deepEmphasisKeepsTheStylesSoFar() {
    // "x" sits ten levels past the cap and still has to be italic. The letter "a" occurs in the
    // opening markers' text alone, so counting it shows that no level lost its word.
    const int depth = Limits::maxInlineDepth + 10;
    const QString source = repeated(QStringLiteral("*a "), depth) + QStringLiteral("x") + repeated(QStringLiteral(" b*"), depth);
    const auto rows = parseMarkdown(source).rows;
    QCOMPARE(rows.size(), 1);
    QCOMPARE(flagsOf(rows[0], QStringLiteral("x")), quint8(InlineRun::italic));
    QCOMPARE(rows[0].content.text().count(QLatin1Char('a')), depth);
  }

  void tableRowsPastTheCapFollowAsText_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("bodyRows");
    QTest::addColumn<int>("keptRows");
    QTest::addColumn<QString>("prefix");
    // `keptRows` includes the head row: 50 body rows that all fit make 51.
    QTest::newRow("under the caps") << 4 << 50 << 51 << "";
    QTest::newRow("row cap") << 2 << 1000 << Limits::maxTableRows << "";
    QTest::newRow("row cap, in a quote") << 2 << 1000 << Limits::maxTableRows << "> ";
    // Here the cell cap decides, not the row cap: the kept rows are the cells allowed divided by
    // 100 columns.
    QTest::newRow("cell cap, 200,000 cells") << 100 << 2000 << Limits::maxTableCells / 100 << "";
    // Not even the head row fits, so there is no table at all and 0 marks the case where
    // everything is prose.
    QTest::newRow("head row alone past the cells") << Limits::maxTableCells + 1 << 2 << 0 << "";
  }
  void tableRowsPastTheCapFollowAsText() {
    QFETCH(int, columns);
    QFETCH(int, bodyRows);
    QFETCH(int, keptRows);
    QFETCH(QString, prefix);
    QString source = QStringLiteral("|") + QStringLiteral(" h |").repeated(columns) + QStringLiteral("\n|") +
                     QStringLiteral("---|").repeated(columns) + QLatin1Char('\n');
    for (int r = 0; r < bodyRows; ++r) {
      source += QLatin1Char('|');
      for (int c = 0; c < columns; ++c) source += QStringLiteral(" r%1c%2 |").arg(r).arg(c);
      source += QLatin1Char('\n');
    }
    // Each line needs the quote marker, or the table would end at the first line without it. The
    // checks below then look for the row text without the marker.
    if (!prefix.isEmpty()) source = prefix + source.replace(QLatin1Char('\n'), QLatin1Char('\n') + prefix);
    const auto rows = parseMarkdown(source).rows;
    // The very last cell, "r999c1" for 1,000 rows of 2 columns. Finding it in the prose shows that
    // the text was not cut off after the table.
    const QString last = QStringLiteral("r%1c%2").arg(bodyRows - 1).arg(columns - 1);
    if (keptRows == 0) {
      QVERIFY(std::none_of(rows.begin(), rows.end(), [](const MarkdownBlock& b) { return b.kind == Kind::Table; }));
      QVERIFY(allProse(rows).contains(last));
      return;
    }
    QCOMPARE(rows[0].kind, Kind::Table);
    QCOMPARE(rows[0].table().rowCount(), std::min(keptRows, bodyRows + 1));
    QVERIFY(rows[0].table().rowCount() * rows[0].table().columns() <= Limits::maxTableCells);
    // True when the table holds all its rows, as with 51 kept and 50 in the body; then no text may
    // follow it.
    if (keptRows > bodyRows) {
      QCOMPARE(rows.size(), 1);
      return;
    }
    // The first row left out starts the text, as written.
    QCOMPARE(rows[1].kind, Kind::Paragraph);
    // The head row takes one of the kept places, so with 10 rows kept the table holds body rows 0
    // to 8 and the text starts at "| r9c0 |".
    QVERIFY(rows[1].content.text().startsWith(QStringLiteral("| r%1c0 |").arg(keptRows - 1)));
    QVERIFY(allProse(rows.sliced(1)).contains(last));
    for (const MarkdownBlock& b : rows) QVERIFY(b.content.text().size() <= Limits::maxProseLength);
  }

  // The rows past a table's caps read as written, up to the first line that
  // is no row, in pieces of whole lines (one longer than a row's text alone);
  // the text after them is Markdown again.
  void rowsPastTheCapReadAsWritten_data() {
    // `after` is appended straight to a full table. `rest` is the text expected from the leftover
    // rows, with U+2028 for each line end between them, and `then` lists the kinds of the rows
    // that follow.
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("rest");
    QTest::addColumn<QString>("then");
    // One line of 10,002 characters: 5,000 times "w " and a pipe at each end.
    const QString wide = QStringLiteral("|") + QStringLiteral("w ").repeated(5000) + QStringLiteral("|");
    QTest::newRow("styles, escapes and entities as written")
        << "| **b** | \\| | &amp; |\n| 2 |" << "| **b** | \\| | &amp; |\u2028| 2 |" << "";
    QTest::newRow("a delimiter row among them is a row") << "| x |\n|---|\n| y |"
                                                         << "| x |\u2028|---|\u2028| y |" << "";
    QTest::newRow("up to a blank line") << "| x |\n\n*after*" << "| x |" << "Paragraph";
    // The line "| y |" comes after the rest has ended, so it joins the paragraph of "no pipe" and
    // is not taken up as a table row again.
    QTest::newRow("up to a line without a pipe") << "| x |\nno pipe\n| y |" << "| x |" << "Paragraph";
    QTest::newRow("up to a fence") << "| x |\n```\n| code |\n```" << "| x |" << "Code";
    // A lone carriage return ends a line just as the pair does, and the last line end leaves no
    // separator behind.
    QTest::newRow("carriage returns") << "| x |\r\n| y |\r| z |\r\n" << "| x |\u2028| y |\u2028| z |" << "";
    QTest::newRow("a line longer than a row") << "| x |\n" + wide + "\n| y |"
                                              << "| x |\u2028" + wide + "\u2028| y |" << "";
    // The last line has no line after it, so its separator is chopped from the expected text.
    QTest::newRow("many lines") << QStringLiteral("| a row of the table |\n").repeated(2000)
                                << QStringLiteral("| a row of the table |\u2028").repeated(2000).chopped(1) << "";
  }
  void rowsPastTheCapReadAsWritten() {
    QFETCH(QString, after);
    QFETCH(QString, rest);
    QFETCH(QString, then);
    // 20 columns: the head row and 49 rows of the body are kept.
    QString source = QStringLiteral("|") + QStringLiteral(" h |").repeated(20) + QStringLiteral("\n|") +
                     QStringLiteral("---|").repeated(20) + QLatin1Char('\n');
    for (int r = 0; r < 49; ++r) source += QStringLiteral("|") + QStringLiteral(" c |").repeated(20) + QLatin1Char('\n');
    // Kept in a variable because `rows` below refers into it, and the walk over `tops` needs the
    // same result.
    const tavro::ParsedMarkdown parsed = parseMarkdown(source + after);
    const QList<MarkdownBlock>& rows = parsed.rows;
    QCOMPARE(rows[0].kind, Kind::Table);
    QCOMPARE(rows[0].table().rowCount(), 50);
    // Each top-level piece is whole lines: its rows join to them.
    QStringList pieces;
    int restRows = 0;
    // The table itself and the Markdown after the rest are tops marked `none` and are passed over.
    // The first leftover piece must be marked `first` and later ones `more`, with their rows
    // following on from row 1 without a gap.
    for (const tavro::ParsedMarkdown::Top& top : parsed.tops) {
      if (top.tableRest == tavro::TableRest::none) continue;
      QCOMPARE(top.tableRest, pieces.isEmpty() ? tavro::TableRest::first : tavro::TableRest::more);
      QCOMPARE(top.firstRow, 1 + restRows);
      QString piece;
      for (int i = top.firstRow; i < top.firstRow + top.rowCount; ++i) {
        QCOMPARE(rows[i].kind, Kind::Paragraph);
        QVERIFY(rows[i].content.runs().isEmpty());
        QVERIFY(rows[i].content.text().size() <= Limits::maxProseLength);
        // Space only between the table and its rest.
        QCOMPARE(rows[i].spacing, i == 1 ? tavro::MarkdownMetrics::blockSpacing : 0.0);
        // Joined without a separator, since a cut inside a piece loses nothing. Line ends between
        // pieces belong to neither piece, so the comparison after the loop puts them back.
        piece += rows[i].content.text();
      }
      restRows += top.rowCount;
      pieces << piece;
    }
    QCOMPARE(pieces.join(QChar::LineSeparator), rest);
    // `restRows` has counted the leftover rows, so this slice begins with the first row after
    // them; it is empty when `after` ended with the table's rows.
    QCOMPARE(kinds(rows.sliced(1 + restRows)), then);
  }

  void longProseAndCodeGoOnInFurtherRows() {
    QString words;
    for (int i = 0; i < 3000; ++i) words += QStringLiteral("word%1 *it* ").arg(i);
    const auto prose = parseMarkdown(QStringLiteral("> ") + words).rows;
    QVERIFY(prose.size() > 1);
    QString joined;
    for (int i = 0; i < prose.size(); ++i) {
      QVERIFY(prose[i].content.text().size() <= Limits::maxProseLength);
      QVERIFY(prose[i].quoted);
      if (i > 0) QCOMPARE(prose[i].spacing, 0.0);  // one paragraph, cut
      joined += prose[i].content.text();
    }
    // Joining without separators must give back the whole text, so a cut may not swallow the space
    // it falls on. The trailing space goes because the parser drops it at the end of a paragraph.
    QCOMPARE(joined, words.replace(QStringLiteral("*it*"), QStringLiteral("it")).trimmed());
    // The styles must move along with the cut: runs in a later row count from the start of that
    // row's own text.
    QCOMPARE(flagsOf(prose.last(), QStringLiteral("it")), quint8(InlineRun::italic));

    QStringList lines;
    for (int i = 0; i < 1000; ++i) lines << QStringLiteral("line %1;").arg(i);
    const auto code = parseMarkdown(QStringLiteral("```js\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n```")).rows;
    // Rounds up, so a partly filled last row counts: with 300 lines a row, 1,000 lines would need
    // (1000 + 299) / 300 = 4 rows.
    QCOMPARE(code.size(), (1000 + Limits::maxCodeLines - 1) / Limits::maxCodeLines);
    QStringList back;
    for (const MarkdownBlock& b : code) {
      QCOMPARE(b.kind, Kind::Code);
      QCOMPARE(b.language(), QStringLiteral("js"));
      // A row of n lines holds n - 1 line ends, hence the strict comparison. The line end at each
      // cut is in neither row and comes back through the join below.
      QVERIFY(b.code().count(QLatin1Char('\n')) < Limits::maxCodeLines);
      back << b.code();
    }
    QCOMPARE(back.join(QLatin1Char('\n')), lines.join(QLatin1Char('\n')));
  }

  // A paragraph the parser hands over is cut from its end in place; the
  // pieces and their runs are those of cutting a shared copy.
  void cuttingAHandedOverTextGivesTheSamePieces() {
    // Mixes unstyled text, bold text, links with three different targets and a few line
    // separators, so that cuts meet each kind of run.
    tavro::InlineTextBuilder builder;
    for (int i = 0; i < 400; ++i) {
      builder.append(QStringLiteral("plain %1 ").arg(i));
      builder.append(QStringLiteral("bold and long %1").arg(i), InlineRun::bold);
      builder.append(QStringLiteral(" link "), InlineRun::link, QStringLiteral("https://e.com/%1").arg(i % 3));
      if (i % 50 == 0) builder.append(QString(QChar::LineSeparator));
    }
    const tavro::InlineText whole = builder.build();
    // 7 is shorter than the first appended piece, "plain 0 " with 8 characters, so cuts must fall
    // inside runs; the larger sizes let many runs share one piece.
    for (const qsizetype max : {qsizetype(7), qsizetype(100), qsizetype(4000)}) {
      const QList<tavro::InlineText> shared = whole.split(max);
      QVERIFY(shared.size() > 1);
      // The text is copied from its raw data so that `own` shares it with nobody and can be cut in
      // place. `whole` must stay unchanged for the next size.
      tavro::InlineText own(QString(whole.text().data(), whole.text().size()), whole.runs(), whole.targets());
      QVERIFY(std::move(own).split(max) == shared);
    }
  }

  void topBlocksCarryTheirLines() {
    // Five lines with mixed line ends: "a", "b", an empty one, "- c" and "x". The last continues
    // the list item, so there are two top blocks.
    const auto parsed = parseMarkdown(u"a\r\nb\r\n\r\n- c\rx");
    QCOMPARE(parsed.tops.size(), 2);
    QCOMPARE(parsed.tops[0].startLine, 1);
    QCOMPARE(parsed.tops[1].startLine, 4);
    QCOMPARE(parsed.completeLines, 4);
    QCOMPARE(parsed.lineStarts[3], 8);
    // A final carriage return may still be the first half of a line break.
    QCOMPARE(parseMarkdown(u"a\r").completeLines, 0);
  }
};

// A QCoreApplication is enough here, as the parser's results are plain data and no window is
// shown.
QTEST_GUILESS_MAIN(TestMarkdownParser)
#include "tst_markdown_parser.moc"
