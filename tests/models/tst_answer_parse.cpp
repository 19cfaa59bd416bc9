/*
 * Gives reply texts, finished or still arriving, to the answer parser and compares what it splits
 * them into: prose, a build made of file blocks, and suggestions. describe() flattens the build
 * into one line per block so that a whole result fits in a table row. The same text can give
 * different results by its live flag, since the last line of a live reply may be half typed.
 * Further tests cover the build's flags, the reuse of one parsed view per message, and the title
 * taken from a page's HTML.
 */
#include <QTest>

#include "models/answer.h"
#include "models/chat_message.h"

using tavro::AnswerView;
using tavro::FileBlock;

namespace {

/// One line per block: path, language, open or closed, deleted, content.
QStringList describe(const AnswerView& view) {
  QStringList out;
  // No build and a build without blocks would look the same in this list; the last check in
  // parse() tells them apart.
  if (!view.build()) return out;
  for (const FileBlock& b : view.build()->blocks()) {
    out << QStringLiteral("%1|%2|%3|%4|%5")
               .arg(b.path(), b.language(), b.closed() ? "closed" : "open", b.deleted() ? "deleted" : "file",
                    b.content());
  }
  return out;
}

}  // namespace

class TestAnswerParse : public QObject {
  Q_OBJECT

 private slots:
  void parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("prose");
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QStringList>("suggestions");

    // Removing the block would leave the blank lines from both of its sides; a single one must
    // remain between the paragraphs.
    QTest::newRow("prose around a file block")
        << "Here it is:\n\n```html file=index.html\n<h1>Hi</h1>\n```\n\nEnjoy." << false << "Here it is:\n\nEnjoy."
        << QStringList{"index.html|html|closed|file|<h1>Hi</h1>"} << QStringList{};
    // The three-tick lines are shorter than the four-tick opener, so they stay in the content; the
    // five-tick line closes the block.
    QTest::newRow("four ticks close only on four or more")
        << "````md file=README.md\n# A\n```\ncode\n```\n`````\nafter" << false << "after"
        << QStringList{"README.md|md|closed|file|# A\n```\ncode\n```"} << QStringList{};
    // The first block has no closing fence of its own, yet it counts as closed because a new file
    // opener ended it.
    QTest::newRow("a three-tick file opener ends the previous block")
        << "```css file=a.css\nbody {}\n```js file=b.js\nlet a = 1;\n```" << false << ""
        << QStringList{"a.css|css|closed|file|body {}", "b.js|js|closed|file|let a = 1;"} << QStringList{};
    QTest::newRow("info text of only file= gives no language")
        << "```file=app.js\nx()\n```" << false << "" << QStringList{"app.js||closed|file|x()"} << QStringList{};
    QTest::newRow("quoted path, closing fence indented and trailed")
        << "``` js  file='src/a.js' \nx\n   ```  \nend" << false << "end" << QStringList{"src/a.js|js|closed|file|x"}
        << QStringList{};
    // The end of the reply does not close a block: it stays open, with its content kept, so a
    // cut-off file can be recognized.
    QTest::newRow("finished reply ending inside a block")
        << "Start\n```js file=a.js\nline 1\nline 2" << false << "Start"
        << QStringList{"a.js|js|open|file|line 1\nline 2"} << QStringList{};
    // Two ticks may be the start of a fence, so they are held back while the reply grows. The next
    // row has the same text finished, and there they are plain prose.
    QTest::newRow("live: two ticks being typed are hidden")
        << "Hello\n``" << true << "Hello" << QStringList{} << QStringList{};
    QTest::newRow("finished: two ticks stay") << "Hello\n``" << false << "Hello\n``" << QStringList{} << QStringList{};
    // The half-typed line goes neither into the content nor into the prose, and the block is still
    // reported open with just x.
    QTest::newRow("live: a half-written fence ends the file block")
        << "```js file=a.js\nx\n```css fi" << true << "" << QStringList{"a.js|js|open|file|x"} << QStringList{};
    // The opener's line has no newline yet, so its path could still grow, from b.js to b.json for
    // instance. Until it ends, no second block starts and the first is not closed.
    QTest::newRow("live: the next opener being typed is dropped, block stays open")
        << "```css file=a.css\nbody {}\n```js file=b.js" << true << "" << QStringList{"a.css|css|open|file|body {}"}
        << QStringList{};
    QTest::newRow("live: an opener being typed is hidden")
        << "Intro\n```js file=a" << true << "Intro" << QStringList{} << QStringList{};
    // The newline after the fence shows that its line is complete, so nothing is held back and the
    // block closes even in live mode.
    QTest::newRow("live with a final newline has no open line")
        << "```js file=a.js\nx\n```\n"
        << true << "" << QStringList{"a.js|js|closed|file|x"} << QStringList{};
    // In an ordinary code block the last line is kept, as it belongs to prose the reader is
    // already seeing.
    QTest::newRow("live: ordinary code keeps a three-tick line being typed")
        << "```py\nprint(1)\n```py" << true << "```py\nprint(1)\n```py" << QStringList{} << QStringList{};
    QTest::newRow("ordinary code blocks stay in the prose")
        << "Run:\n```python\nprint(1)\n```\nDone." << false << "Run:\n```python\nprint(1)\n```\nDone." << QStringList{}
        << QStringList{};
    // A backtick fence may not have a backtick in its info text, as in CommonMark, so no block
    // opens here despite the file= part.
    QTest::newRow("a fence with a tick in its info text is prose")
        << "```js `x` file=a.js\ny" << false << "```js `x` file=a.js\ny" << QStringList{} << QStringList{};
    // HTML without a path becomes index.html once. A second such block would overwrite it, so it
    // stays in the prose as code.
    QTest::newRow("first html block without path is the page, the second is code")
        << "```html\n<p>a</p>\n```\n```html\n<p>b</p>\n```" << false << "```html\n<p>b</p>\n```"
        << QStringList{"index.html|html|closed|file|<p>a</p>"} << QStringList{};
    QTest::newRow("delete block ignores its body") << "```delete file=old.js\nwhatever\n```\nGone." << false << "Gone."
                                                   << QStringList{"old.js||closed|deleted|"} << QStringList{};
    // The path climbs out of the project with ../, so the block is dropped whole. Its code must
    // not resurface in the prose, and with no block left there is no build.
    QTest::newRow("a refused path vanishes from prose and build")
        << "a\n```js file=../x.js\nbad()\n```\nb" << false << "a\n\nb" << QStringList{} << QStringList{};
    // The limit counts across blocks: two suggestions from the first and one from the second make
    // three, so "Fourth" is dropped.
    QTest::newRow("suggestions: bullets removed, three at most across blocks")
        << "Done.\n```suggestions\n- Add a footer\n* Dark mode\n```\n```suggestions\n1. Contact form\n2) Fourth\n```"
        << false << "Done." << QStringList{} << QStringList{"Add a footer", "Dark mode", "Contact form"};
    // A marker needs a space after it: "10) Red" loses its number, while "-dash kept" keeps its
    // hyphen.
    QTest::newRow("suggestions: blank lines skipped, other bullets")
        << "```suggestions\n\n• Blue\n10) Red\n-dash kept\n```" << false << "" << QStringList{}
        << QStringList{"Blue", "Red", "-dash kept"};
  }

  void parse() {
    QFETCH(QString, text);
    QFETCH(bool, live);
    QFETCH(QString, prose);
    QFETCH(QStringList, blocks);
    QFETCH(QStringList, suggestions);
    const AnswerView view = tavro::parseAnswer(text, live);
    QCOMPARE(view.prose(), prose);
    QCOMPARE(describe(view), blocks);
    QCOMPARE(view.suggestions(), suggestions);
    // A build must be absent, not empty, when there are no file blocks.
    QCOMPARE(view.build().has_value(), !blocks.isEmpty());
  }

  void buildFlags() {
    const auto legacy = tavro::parseAnswer(u"```html\n<p>a</p>\n```", false);
    QVERIFY(legacy.build()->legacyOnly());
    QVERIFY(legacy.build()->closed());
    const auto mixed = tavro::parseAnswer(u"```html\n<p>a</p>\n```\n```css file=a.css\nb\n```", false);
    QVERIFY(!mixed.build()->legacyOnly());
    // The absolute path is refused, so that block does not count and the build still consists of
    // the pathless page alone.
    const auto refusedOnly = tavro::parseAnswer(u"```html\n<p>a</p>\n```\n```css file=/a.css\nb\n```", false);
    QVERIFY(refusedOnly.build()->legacyOnly());
    // One unfinished block is enough to leave the whole build open, even though a.css is closed.
    const auto open = tavro::parseAnswer(u"```css file=a.css\nb\n```\n```js file=b.js\nc", false);
    QVERIFY(!open.build()->closed());
  }

  void answerOfKeepsOneViewPerMessageObject() {
    const tavro::ChatMessage message({.id = "m1", .content = "```js file=a.js\nx", .status = "streaming"});
    const auto view = tavro::answerOf(message);
    QVERIFY(!view->build()->blocks().first().closed());
    const tavro::ChatMessage copy = message;
    // Pointers are compared, not contents: a plain copy of the message must reuse the parsed view.
    // Holding the first view also keeps its address from being reused by a new one.
    QCOMPARE(tavro::answerOf(copy).get(), view.get());
    const auto done = message.copyWith({.status = QStringLiteral("complete")});
    // copyWith() yields a new message object and therefore a new view, even though the text is the
    // same; a view parsed while streaming must not serve the finished reply.
    QVERIFY(tavro::answerOf(done).get() != view.get());
    QCOMPARE(tavro::answerOf(done)->build()->blocks().first().content(), QStringLiteral("x"));
  }

  void titles_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("title");
    const QString long45 = QStringLiteral("A title that is exactly forty-five chars long");
    // The next row relies on this length, so an edit to the text that changes it fails here rather
    // than in a puzzling way later.
    QCOMPARE(long45.size(), 45);
    // Cutting at 40 and adding the ellipsis gives 41 characters. The next row shows that 42 are
    // still kept whole, so the cut does not start right at 40.
    QTest::newRow("45 characters cut to 40 and an ellipsis")
        << "<title>" + long45 + "</title>" << long45.left(40).trimmed() + QChar(0x2026);
    QTest::newRow("42 characters kept") << "<title>" + QString(42, u'x') + "</title>" << QString(42, u'x');
    // The tag is matched in capitals and with an attribute. Hexadecimal 41 and decimal 65 are both
    // the letter A, with x in either case.
    QTest::newRow("references") << "<TITLE lang=en>Tom &amp; Jerry &#x41;&#X41;&#65; &hellip;</TITLE>"
                                << QString("Tom & Jerry AAA \u2026");
    // 0x110000 is one past the last Unicode code point, so it stays as written, as does the name
    // &copy;, which is not decoded. The name &AMP; is decoded in capitals too.
    QTest::newRow("unknown and invalid references stay")
        << "<title>&copy; &#x110000; &AMP;</title>" << QString("&copy; &#x110000; &");
    // The class is found as one word among several, and the line break and repeated spaces in the
    // text shrink to single spaces.
    QTest::newRow("brand class when no title")
        << "<div class=\"navbar-brand big\" id=x>  Acme\n  Shop </div>" << QString("Acme Shop");
    QTest::newRow("h1 with inner tags") << "<h1 class=t>Hello <em>big</em>\tworld</h1>" << QString("Hello big world");
    // A title too short to be useful does not end the search: the h1 is tried next.
    QTest::newRow("a one-letter title is not one") << "<title>A</title><h1>Real</h1>" << QString("Real");
    // QString comparison treats null and empty as equal, so this row does not fix which of the two
    // is returned.
    QTest::newRow("nothing") << "<p>text</p>" << QString();
  }

  void titles() {
    QFETCH(QString, html);
    QFETCH(QString, title);
    QCOMPARE(tavro::extractTitle(html), title);
  }
};

QTEST_GUILESS_MAIN(TestAnswerParse)
#include "tst_answer_parse.moc"
