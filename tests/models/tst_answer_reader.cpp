// A reply read as it streams (answerOf over each new message object, which
// reads on from where the last one ended) must give what reading the whole
// text at once gives, however the text was cut into deltas. The reference
// here is the line-by-line reading of the whole text that the program used
// before it read incrementally.

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

#include "models/answer.h"
#include "models/chat_message.h"
#include "models/project_paths.h"

using tavro::AnswerView;
using tavro::ChatMessage;
using tavro::FileBlock;

namespace whole_text_reading {

using namespace tavro;

// Gives the tick count and the text after the ticks, or nothing when the run is shorter than
// three. At most three leading spaces are skipped, so with four the scan stops on a space and the
// run is 0. "   ```js file=a.js" gives 3 and "js file=a.js". Ticks inside the info are left for
// the callers to judge.
std::optional<std::pair<qsizetype, QStringView>> fenceOpen(QStringView line) {
  qsizetype i = 0;
  while (i < 3 && i < line.size() && line.at(i) == u' ') ++i;
  const qsizetype start = i;
  while (i < line.size() && line.at(i) == u'`') ++i;
  if (i - start < 3) return std::nullopt;
  return std::pair{i - start, line.mid(i)};
}

// True when one or two ticks are all that follows the indentation. The count is compared with the
// whole remainder, so "``x" fails, and so does "``\r".
bool partialTicks(QStringView line) {
  qsizetype i = 0;
  while (i < 3 && i < line.size() && line.at(i) == u' ') ++i;
  const qsizetype ticks = line.size() - i;
  return ticks >= 1 && ticks <= 2 && line.mid(i).count(u'`') == ticks;
}

// A line that already reads as an opener, though more of its info may still arrive.
bool partialFence(QStringView line) {
  const auto fence = fenceOpen(line);
  return fence && !fence->second.contains(u'`');
}

// A closer needs at least as many ticks as the opener, which lets a four-tick block hold
// three-tick fences. After the run only ticks and blanks may follow: "```   " and "```\r" close a
// three-tick block, "```js" does not.
bool closesFence(QStringView line, qsizetype ticks) {
  qsizetype i = 0;
  while (i < line.size() && line.at(i).isSpace()) ++i;
  if (i > 3) return false;
  qsizetype run = 0;
  while (i + run < line.size() && line.at(i + run) == u'`') ++run;
  if (run < ticks) return false;
  const QStringView rest = line.mid(i + run);
  return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == u'`' || c.isSpace(); });
}

// Reads the path from the info text in double quotes, single quotes or bare up to the next blank.
// The name must start the info or follow a blank, so "myfile=a" does not count.
std::optional<QString> fileAttribute(QStringView info) {
  static const QRegularExpression attribute(
      QStringLiteral(R"re((?:^|\s)file\s*=\s*(?:"([^"]*)"|'([^']*)'|(\S+)))re"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  if (!info.contains(u'=')) return std::nullopt;
  const auto match = attribute.match(info);
  if (!match.hasMatch()) return std::nullopt;
  // One group takes part in a match, and its start is then 0 or more. Testing the start rather
  // than the text keeps file="" as an empty path instead of no path.
  for (int group = 1; group <= 3; ++group) {
    if (match.capturedStart(group) >= 0) return match.captured(group);
  }
  return std::nullopt;
}

bool nextFileOpener(QStringView line) {
  const auto fence = fenceOpen(line);
  return fence && fence->first == 3 && fileAttribute(fence->second).has_value();
}

// Strips a list marker only when a blank follows it: "10) Red" becomes "Red", while "-dash kept"
// comes back whole. The line should be trimmed already, since the marker is looked for at its
// first character.
QStringView withoutBullet(QStringView line) {
  qsizetype i = 0;
  if (!line.isEmpty() && (line.at(0) == u'-' || line.at(0) == u'*' || line.at(0) == u'\u2022')) {
    i = 1;
  } else {
    while (i < line.size() && line.at(i).unicode() >= '0' && line.at(i).unicode() <= '9') ++i;
    if (i == 0 || i >= line.size() || (line.at(i) != u'.' && line.at(i) != u')')) return line;
    ++i;
  }
  qsizetype blanks = i;
  while (blanks < line.size() && line.at(blanks).isSpace()) ++blanks;
  return blanks > i ? line.mid(blanks) : line;
}

// Joins lines [first, end) without copying, by running from the start of the first to the end of
// the last. This works only because the lines are views into one text, so the line breaks between
// them are included.
QStringView span(const QList<QStringView>& lines, qsizetype first, qsizetype end) {
  if (first >= end) return {};
  const QStringView last = lines.at(end - 1);
  return QStringView(lines.at(first).data(), last.data() + last.size());
}

bool blank(QStringView line) { return line.trimmed().isEmpty(); }

// Drops blank lines at both ends, then the blanks after the last word. The indentation of the
// first line that is kept stays, as in "   indented start". A range of blank lines shrinks to
// first == end and gives an empty view.
QStringView cleanSegment(const QList<QStringView>& lines, qsizetype first, qsizetype end) {
  while (first < end && blank(lines.at(first))) ++first;
  while (end > first && blank(lines.at(end - 1))) --end;
  QStringView text = span(lines, first, end);
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

// What a fenced block means to the reading. Blocks of kind none are ordinary code and stay in the
// prose; the other kinds are taken out of it.
enum class Special { none, file, delete_, legacy, suggestions };

// Walks the lines once, sorting them into prose segments, file blocks and suggestions. With live
// set the text may still grow, so a last line whose meaning could change with the next character
// is held back.
AnswerView parse(QStringView text, bool live) {
  const QList<QStringView> lines = text.split(u'\n');
  // The last line counts as open only while no line break ends it: "a\nb" gives 1. For "a\n" or a
  // finished text it is -1, which no index equals, so nothing is held back.
  const qsizetype openLine = live && !text.endsWith(u'\n') ? lines.size() - 1 : -1;
  // Prose is kept as half-open line ranges. The last range is the one being extended, so the list
  // must never be empty.
  QList<std::pair<qsizetype, qsizetype>> segments{{0, 0}};
  const auto extend = [&segments](qsizetype end) { segments.last().second = end; };
  QList<FileBlock> blocks;
  QStringList suggestions;
  bool fileTaken = false;
  bool legacyTaken = false;
  qsizetype i = 0;
  while (i < lines.size()) {
    const QStringView line = lines.at(i);
    auto fence = fenceOpen(line);
    // A tick in the info, as in "```js `x`", makes the line inline code, so it is read as prose.
    if (fence && fence->second.contains(u'`')) fence.reset();
    if (!fence) {
      // One or two ticks at the growing end may become a fence. Showing them would put characters
      // in the prose that the next delta takes away again.
      if (i == openLine && partialTicks(line)) break;
      extend(++i);
      continue;
    }
    // An opener still being typed is neither prose nor block yet, as its language and path may be
    // cut short.
    if (i == openLine) break;
    const QStringView info = fence->second.trimmed();
    const std::optional<QString> path = fileAttribute(info);
    const auto wordEnd = std::find_if(info.begin(), info.end(), [](QChar c) { return c.isSpace(); });
    QString language = info.first(wordEnd - info.begin()).toString().toLower();
    // In "```file=only.js" the first word is the attribute itself, not a language.
    if (language.startsWith(u"file=")) language.clear();
    Special kind = Special::none;
    // Suggestions win even when a path is given. Without a path, only the first html block is the
    // legacy page and later ones are ordinary code; a delete block without a path is ordinary code
    // too.
    if (language == u"suggestions") {
      kind = Special::suggestions;
    } else if (!path) {
      kind = language.startsWith(u"html") && !legacyTaken ? Special::legacy : Special::none;
    } else {
      kind = language == u"delete" ? Special::delete_ : Special::file;
    }
    const bool fileLike = kind == Special::file || kind == Special::delete_;
    qsizetype end = i + 1;
    bool closed = false;
    bool fenceConsumed = false;
    // Leaves end on the line that stops the body: a closing fence, the next file's opener or a
    // held-back open line. If none is met, end is lines.size().
    for (; end < lines.size(); ++end) {
      const QStringView body = lines.at(end);
      if (closesFence(body, fence->first)) {
        closed = fenceConsumed = true;
        break;
      }
      // A three-tick file block may lack its closing fence and end where the next file opens.
      // fenceConsumed stays false, so the outer loop reads that opener again as a block of its
      // own.
      if (fileLike && fence->first == 3 && nextFileOpener(body)) {
        // An opener on the open line may still change, so the block before it is not called closed
        // yet, though the line is already kept out of its body.
        closed = end != openLine;
        break;
      }
      // A half-typed closer is held back in any block. A half-typed opener is held back only in
      // the special kinds, because in ordinary code a line such as "```py" is just code.
      if (end == openLine && (partialTicks(body) || (kind != Special::none && partialFence(body)))) break;
    }
    const qsizetype bodyFirst = i + 1;
    const qsizetype next = fenceConsumed ? end + 1 : end;
    if (kind == Special::none) {
      extend(next);
    } else {
      // The new segment starts after the block, so the block's lines fall between two segments and
      // leave the prose. This also happens when the path is refused below.
      segments.append({next, next});
      const QStringView body = span(lines, bodyFirst, end);
      if (kind == Special::legacy) {
        blocks.append(FileBlock({.path = QStringLiteral("index.html"), .language = QStringLiteral("html"),
                                 .content = body.toString(), .closed = closed}));
        legacyTaken = true;
      } else if (kind == Special::suggestions) {
        // Stops at three entries, and blank lines do not count towards them. In the first reply
        // "2) Fourth" is therefore dropped.
        for (qsizetype k = bodyFirst; k < end && suggestions.size() < 3; ++k) {
          const QStringView entry = withoutBullet(lines.at(k).trimmed()).trimmed();
          if (!entry.isEmpty()) suggestions.append(entry.toString());
        }
      } else if (const auto accepted = normalizeProjectPath(*path)) {
        // The path is set here, because only the file and delete kinds get this far. A deletion
        // carries neither language nor content, and it also counts as a file for legacyOnly.
        const bool deleted = kind == Special::delete_;
        blocks.append(FileBlock({.path = *accepted, .language = deleted ? QString() : language,
                                 .content = deleted ? QString() : body.toString(), .closed = closed,
                                 .deleted = deleted}));
        fileTaken = true;
      }
    }
    // An unclosed block has reached the end of what can be read, so nothing after it is left to
    // sort.
    if (!closed) break;
    i = next;
  }
  QString prose;
  // Segments that are empty once cleaned add no separator, so two blocks in a row do not leave
  // extra blank lines in the prose.
  for (const auto& [first, end] : segments) {
    const QStringView cleaned = cleanSegment(lines, first, end);
    if (cleaned.isEmpty()) continue;
    if (!prose.isEmpty()) prose += QLatin1String("\n\n");
    prose += cleaned;
  }
  AnswerView::Data view{.prose = GrowingText(prose), .build = std::nullopt, .suggestions = suggestions};
  // Without blocks there is no build at all, rather than an empty one. A refused path alone
  // therefore gives none.
  if (!blocks.isEmpty()) view.build = AnswerBuild({.blocks = blocks, .legacyOnly = legacyTaken && !fileTaken});
  return AnswerView(std::move(view));
}

}  // namespace whole_text_reading

namespace {

// Spells a view out as text, so that a failed comparison shows which part differs.
QString describeView(const AnswerView& view) {
  QStringList out{QStringLiteral("prose: ") + view.prose()};
  if (view.build()) {
    for (const FileBlock& b : view.build()->blocks())
      out << QStringLiteral("block %1|%2|%3|%4|%5")
                 .arg(b.path(), b.language(), b.closed() ? "closed" : "open", b.deleted() ? "deleted" : "file",
                      b.content());
    out << QStringLiteral("legacy only: %1").arg(view.build()->legacyOnly());
  }
  out << QStringLiteral("suggestions: ") + view.suggestions().join(QLatin1Char('|'));
  return out.join(QLatin1Char('\n'));
}

// Replies as the assistant writes them: prose around ordinary code, a
// creation's files (one ending at the next opener, a four-tick one holding
// three-tick fences), a deletion, a refused path, the legacy page, the
// follow-up suggestions, quoted paths, Windows line ends and blanks that
// end a segment.
QStringList replies() {
  return {
      QStringLiteral("## Plan\n\nFirst the **layout**, then the `script`:\n\n- header\n- list\n\n"
                     "```python\ndef f(x):\n    return x * 2\n```\n\n"
                     "Here are the files:\n\n```html file=index.html\n<!doctype html>\n<h1>Hi</h1>\n```\n\n"
                     "```css file=style.css\nbody { margin: 0 }\n```js file=app.js\nconsole.log(1)\n```\n\n"
                     "````md file=README.md\n# Read me\n```\ncode\n```\n````\n"
                     "```delete file=old.js\n```\n"
                     "```js file=../escape.js\nbad()\n```\n"
                     "Done.   \n\n\n"
                     "```suggestions\n- Add a footer\n* Dark mode\n1. Contact form\n2) Fourth\n```\n"),
      QStringLiteral("Intro line\r\n\r\n```html\r\n<p>legacy page</p>\r\n```\r\n```html\r\n<p>code</p>\r\n```\r\n"
                     "   indented start\r\n``not a fence``\r\n `` \r\nend\r\n"),
      QStringLiteral("\n\n  \nLeading blanks dropped\n```\nplain code\n`` inside\n```   \nafter code  \t\n"
                     "``` js  file='src/a b.js' \nquoted();\n   ````  \n\u00a0\ntrailing"),
      QStringLiteral("```suggestions\n\n• Blue\n10) Red\n-dash kept\n```\nText after suggestions\n"
                     "```js `x` file=a.js\ny\n```file=only.js\nz\n"),
  };
}

// The same text cut into deltas at `cuts`, each delta a new message object
// (some read whole in between, which moves the text to a new buffer), each
// view compared with reading that prefix whole.
void readAlong(const QString& text, const QList<qsizetype>& cuts, bool readContent) {
  // The cuts must rise and end at text.size(), as the finished message is compared with the whole
  // text at the end.
  ChatMessage m({.id = "m", .role = "assistant", .content = "", .status = "streaming", .localKey = "reader-test"});
  qsizetype at = 0;
  int step = 0;
  for (const qsizetype cut : cuts) {
    m = m.withContentDelta(QStringView(text).mid(at, cut - at));
    at = cut;
    if (readContent && ++step % 5 == 0) (void)m.content();
    const QStringView shown = QStringView(text).first(at);
    const AnswerView expected = whole_text_reading::parse(shown, true);
    const AnswerView got = *tavro::answerOf(m);
    // QFAIL returns from this function only, so callers have to ask currentTestFailed() before
    // going on.
    if (!(got == expected))
      QFAIL(qPrintable(QStringLiteral("live, %1 of %2 units read:\n%3\n--- whole reading ---\n%4")
                           .arg(at)
                           .arg(text.size())
                           .arg(describeView(got), describeView(expected))));
  }
  // Once the reply is complete nothing is held back, so a last line of "``" now belongs to the
  // prose. The text comparison comes first for its readable message; the == after it compares the
  // views themselves.
  const ChatMessage done = m.copyWith({.status = QStringLiteral("complete")});
  QCOMPARE(describeView(*tavro::answerOf(done)), describeView(whole_text_reading::parse(text, false)));
  QVERIFY(*tavro::answerOf(done) == whole_text_reading::parse(text, false));
}

}  // namespace

class TestAnswerReader : public QObject {
  Q_OBJECT

 private slots:
  void randomChunkingsReadAsTheWholeText() {
    // The fixed seed gives the same cuts on each run, so a failure can be repeated.
    QRandomGenerator random(84);
    for (const QString& text : replies()) {
      for (int round = 0; round < 12; ++round) {
        QList<qsizetype> cuts;
        for (qsizetype at = 0; at < text.size();) {
          // Every third round cuts pieces of 1 to 4 units, the others 1 to 40. The minimum keeps
          // the last cut at exactly text.size().
          at = std::min(text.size(), at + 1 + qsizetype(random.bounded(round % 3 == 0 ? 4 : 40)));
          cuts << at;
        }
        readAlong(text, cuts, round % 2 == 1);
        if (QTest::currentTestFailed()) return;
      }
    }
  }

  // Every place a delta may end, in texts whose meaning hangs on one
  // character: each text is read in two deltas cut at every position.
  void everyCutOfATrickyText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("ticks typed one at a time become a fence") << QStringLiteral("Hi\n   ```js file=a.js\nx\n```\nEnd");
    QTest::newRow("ticks that turn out to be inline code") << QStringLiteral("Hi\n``x`` and `y`\n``\n");
    QTest::newRow("a fence whose info gets a tick") << QStringLiteral("A\n```js `x`\nB");
    QTest::newRow("a closing fence half typed in a file")
        << QStringLiteral("```css file=a.css\nb {}\n``\n```\nafter");
    // Cut after "```js file=b", the second path is incomplete: a.css must stay open and no block
    // named "b" may appear.
    QTest::newRow("the next opener half typed") << QStringLiteral("```css file=a.css\nb {}\n```js file=b.js\nc\n```");
    // The inner "```py" has text after its ticks, so it does not close the block. All lines,
    // fences included, stay in the prose.
    QTest::newRow("ordinary code keeps its lines") << QStringLiteral("x\n```py\n``\n```py\n```\ny");
    QTest::newRow("four spaces are not a fence") << QStringLiteral("a\n    ```\nb");
    QTest::newRow("blanks between segments") << QStringLiteral("a  \n \n```delete file=x.js\n```\n \t\n  b \n");
    QTest::newRow("a segment of blanks only") << QStringLiteral("```html file=a.html\n<p>\n```\n  \n\n```suggestions\n- s\n");
    QTest::newRow("carriage returns") << QStringLiteral("a\r\n``\r\n```js file=a.js\r\nx\r\n```\r\nb\r\n");
    // The entry has no line break yet but is shown as it grows, here "Add a fo".
    QTest::newRow("suggestion being typed") << QStringLiteral("```suggestions\n- Add a fo");
    QTest::newRow("legacy page then one of code") << QStringLiteral("```html\n<p>a</p>\n```\n```html\n<p>b</p>\n```\n");
  }
  void everyCutOfATrickyText() {
    QFETCH(QString, text);
    // The last cut tried is size - 1, so neither delta is empty.
    for (qsizetype cut = 1; cut < text.size(); ++cut) {
      readAlong(text, {cut, text.size()}, false);
      if (QTest::currentTestFailed()) return;
    }
    // And a character at a time.
    QList<qsizetype> each;
    for (qsizetype at = 1; at <= text.size(); ++at) each << at;
    readAlong(text, each, false);
  }

  // A text that is rewritten rather than extended (an edit, a retry) is read
  // again from its start.
  void aRewrittenTextIsReadAgain() {
    ChatMessage m({.id = "m", .role = "assistant", .content = "", .status = "streaming", .localKey = "reader-rewrite"});
    m = m.withContentDelta(u"```js file=a.js\nold()");
    QVERIFY(tavro::answerOf(m)->build());
    // The key and status stay the same while the content no longer begins with what was read
    // before. Reading on from the old end would keep the a.js block.
    m = m.copyWith({.content = QStringLiteral("Fresh text")});
    QCOMPARE(tavro::answerOf(m)->prose(), QStringLiteral("Fresh text"));
    QVERIFY(!tavro::answerOf(m)->build());
  }

  // A finished reply's prose that begins its text is that text's beginning,
  // not a copy of it.
  void aFinishedProseSharesItsText() {
    const ChatMessage m({.id = "m",
                         .role = "assistant",
                         .content = "Plain answer.\n\n```suggestions\n- More\n```\n",
                         .status = "complete",
                         .localKey = "reader-share"});
    const auto view = tavro::answerOf(m);
    QCOMPARE(view->prose(), QStringLiteral("Plain answer."));
    QCOMPARE(view->suggestions(), QStringList{QStringLiteral("More")});
    // Equal text would not be enough here; the same data pointer shows that no copy was made.
    QVERIFY(view->proseText().buffer().constData() == m.content().constData());
  }

  // The prose a view follows grows in place: its successive versions share
  // a buffer, moving to a new one only when the room runs out (so a reply
  // costs what it adds, never a copy of what came before per delta).
  void theProseGrowsInPlace() {
    ChatMessage m({.id = "m", .role = "assistant", .content = "", .status = "streaming", .localKey = "reader-room"});
    tavro::GrowingText before;
    int moves = 0;
    for (int i = 0; i < 4000; ++i) {
      // Most deltas end in a blank, which the prose leaves out until the next word follows. Each
      // version must still begin with the one before it.
      m = m.withContentDelta(i % 50 == 49 ? u"line.\n\n" : u"word ");
      const tavro::GrowingText prose = tavro::answerOf(m)->proseText();
      if (!before.isEmpty() && !before.sharesBufferWith(prose)) ++moves;
      QVERIFY(before.isPrefixOf(prose));
      before = prose;
    }
    // The 4000 deltas add up to 80 × 252 = 20160 units. Room that doubles from a single unit
    // passes that in 15 steps, while a copy per delta would move thousands of times.
    QVERIFY2(moves <= 16, qPrintable(QString::number(moves)));
  }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestAnswerReader)
#include "tst_answer_reader.moc"
