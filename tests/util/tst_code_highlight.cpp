/*
 * Tests code highlighting from the inside out: the spans found in a text, the coloured runs made
 * from them, and the formats those runs leave on a text document, first through C++ and then from
 * QML. The table tests turn spans into short "kind:text" strings, so a row lists its whole result
 * and a token too many fails just as a missing one does. The later tests follow the same kinds
 * into palettes and document blocks, where offsets change from positions in the text to positions
 * in a line.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "util/code_highlight.h"
#include "util/code_highlighter.h"
#include "util/run_highlighter.h"

using tavro::CodePalette;
using tavro::HighlightRun;
using tavro::CodeToken;

// Declared before the tables: moc does not follow every raw string below.
class TestCodeHighlight : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls a slot ending in _data first to fill the table, then runs the slot of the same
  // name once per row.
  void tokens_data();
  void tokens();
  void languagesOfPaths_data();
  void languagesOfPaths();
  void runsCoverTheText();
  void longTextsStayPlain();
  void documentBlocksTakeTheRuns();
  void qmlTextEditFollowsTextAndTheme();
};

namespace {

// The names are looked up by the enum's integer value, so their order has to match CodeToken:
// value 2 reads as "comment". A kind added to the enum needs its name at the same place here.
const char* kindName(CodeToken kind) {
  static const char* names[] = {"keyword",  "string", "comment",   "number",   "type",
                                "function", "tag",    "attribute", "property", "variable"};
  return names[static_cast<int>(kind)];
}

/// "kind:text" per span.
QStringList describe(const QString& text, const QString& language) {
  QStringList out;
  for (const auto& span : tavro::codeSpans(text, language)) {
    // The end of a span is exclusive: foo at 0 to 3 is mid(0, 3) and gives "function:foo".
    out << QString::fromLatin1(kindName(span.kind)) + u':' + text.mid(span.start, span.end - span.start);
  }
  return out;
}

/// "start+length colour italic" per block format.
QStringList formatsOf(const QTextBlock& block) {
  QStringList out;
  // Reads the formats laid over the block's layout, which is where a syntax highlighter puts them;
  // the document's own character formats stay untouched. Ranges count from the start of the block,
  // not of the document.
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    out << QStringLiteral("%1+%2 %3%4")
               .arg(range.start)
               .arg(range.length)
               .arg(range.format.foreground().color().name(),
                    range.format.fontItalic() ? QStringLiteral(" italic") : QString());
  }
  return out;
}

}  // namespace

void TestCodeHighlight::tokens_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("tokens");

  // What is left out counts too: the single capital X is no type, and $el gets no token in js
  // although php and shell mark such names.
  QTest::newRow("js calls, types, one letter, dollar names")
      << "js"
      << "foo(Foo, X, $el)" << QStringList{"function:foo", "type:Foo"};
  // The quote opened before c ends at the line feed, so the quote on the next line opens a new
  // string that holds just itself.
  QTest::newRow("js backtick strings span lines, quotes stop at a line feed")
      << "js"
      << "let s = `a\nb` + 'c\n'" << QStringList{"keyword:let", "string:`a\nb`", "string:'c", "string:'"};
  QTest::newRow("js unclosed block comment runs to the end")
      << "js"
      << "a /* open\nrest" << QStringList{"comment:/* open\nrest"};
  // Letters after a digit belong to the number, as in 0x1F or 100L, but the 1 in a1 follows a
  // letter and starts none.
  QTest::newRow("js numbers run over letters and dots")
      << "js"
      << "x = 0x1F + 1.5e3 + 100L + a1" << QStringList{"number:0x1F", "number:1.5e3", "number:100L"};
  QTest::newRow("js annotations and escapes")
      << "js"
      << R"(@Component class A { s = "a\"b" })"
      << QStringList{"attribute:@Component", "keyword:class", R"(string:"a\"b")"};
  // The $ is taken alone as a variable and the # after it starts no comment; otherwise the rest of
  // that line, $HOME included, would be lost in one.
  QTest::newRow("shell: $# is a variable and no comment")
      << "shell"
      << "echo $# args $HOME\n# note" << QStringList{"keyword:echo", "variable:$", "variable:$HOME", "comment:# note"};
  QTest::newRow("php: # comments, $ variables")
      << "php"
      << "$a = fn() => 1; # c" << QStringList{"variable:$a", "keyword:fn", "number:1", "comment:# c"};
  // The backslash takes the first of the three middle quotes. Two are left, too few to close the
  // string, so it runs on to the last three.
  QTest::newRow("python triple quotes span lines, a backslash escapes")
      << "python"
      << "x = \"\"\"doc\nmore \\\"\"\" still\"\"\" + 1"
      << QStringList{"string:\"\"\"doc\nmore \\\"\"\" still\"\"\"", "number:1"};
  // A string counts as a key when a colon follows, even after a blank as with "a" here. The minus
  // sign stays outside the number.
  QTest::newRow("json keys, values and a minus sign")
      << "json"
      << R"({"a" : 1, "b": "x", "t": true, "l": [-1]})"
      << QStringList{R"(property:"a")", "number:1",     R"(property:"b")", R"(string:"x")",
                     R"(property:"t")", "keyword:true", R"(property:"l")", "number:1"};
  QTest::newRow("yaml keys hold dashes and dots")
      << "yaml"
      << "app.name-x: on\n  - off # c"
      << QStringList{"property:app.name-x", "keyword:on", "keyword:off", "comment:# c"};
  QTest::newRow("ini semicolon comments") << "ini"
                                          << "; c\nkey = true" << QStringList{"comment:; c", "keyword:true"};
  QTest::newRow("sql keywords ignore case")
      << "sql"
      << "SELECT * FROM t -- c" << QStringList{"keyword:SELECT", "keyword:FROM", "comment:-- c"};
  // The directive is covered up to its line feed and no further, so int on the next line is read
  // as code again.
  QTest::newRow("c covers preprocessor lines as comments")
      << "c"
      << "#include <x>\nint f();" << QStringList{"comment:#include <x>", "keyword:int", "function:f"};
  // Position decides the kind: a name before the brace is a tag, one inside it with a colon is a
  // property, and # followed by hex digits in a value is a number.
  QTest::newRow("css property and colour inside a rule")
      << "css"
      << "a { color: #fff; }" << QStringList{"tag:a", "property:color", "number:#fff"};
  QTest::newRow("css class selector and pseudo-class")
      << "css"
      << ".btn-primary:hover {}" << QStringList{"type:.btn-primary", "tag:hover"};
  // The // of the address directly follows a colon and so opens no comment, while the // after the
  // brace does. The colon also makes http read as a property.
  QTest::newRow("css address after a colon is no comment")
      << "css"
      << "a { background: url(http://x/y.png) } // c"
      << QStringList{"tag:a", "property:background", "property:http", "comment:// c"};
  // Outside braces a plain name is a tag, even the x in parentheses. Units and the percent sign
  // belong to the number.
  QTest::newRow("css at-rules, variables, numbers, comments")
      << "css"
      << "@media (x) { $v: 10px 50%; } /* c */ p"
      << QStringList{"keyword:@media", "tag:x", "variable:$v", "number:10px", "number:50%", "comment:/* c */", "tag:p"};
  QTest::newRow("html unclosed script is script to the end")
      << "html"
      << "<script>let a = 1" << QStringList{"tag:<script", "tag:>", "keyword:let", "number:1"};
  // An @ in the middle of a word is passed over; @if stands after a blank and counts.
  QTest::newRow("html directive, not an e-mail address") << "html"
                                                         << "mail me@x.org @if" << QStringList{"keyword:@if"};
  QTest::newRow("html doctype") << "html"
                                << "<!DOCTYPE html>" << QStringList{"tag:<!DOCTYPE", "attribute:html", "tag:>"};
  QTest::newRow("html attributes, strings and template expressions")
      << "html"
      << R"(<a href="x" :class='y'>{{ v }}</a>)"
      << QStringList{"tag:<a",           "attribute:href", R"(string:"x")", "attribute::class", "string:'y'", "tag:>",
                     "variable:{{ v }}", "tag:</a",        "tag:>"};
  // The closing tag is found whatever its case, and the text between the tags follows the css
  // rules, hence tag:a and property:color.
  QTest::newRow("html style content and comments")
      << "html"
      << "<STYLE>a{color:red}</style><!-- c -->"
      << QStringList{"tag:<STYLE", "tag:>", "tag:a", "property:color", "tag:</style", "tag:>", "comment:<!-- c -->"};
  // An indented # makes no heading, yet an indented fence still closes the block. Lines in the
  // fence are plain strings, not js. Of the empty pair, the first backtick gets nothing and the
  // second pairs with the one before b, which leaves the last backtick alone.
  QTest::newRow("markdown headings, fences and inline code")
      << "markdown"
      << "# Title\n  # not\n```js\nx\n  ```\nuse `a` and `` or `b`"
      << QStringList{"keyword:# Title", "string:```js", "string:x", "string:  ```", "string:`a`", "string:` or `"};
  QTest::newRow("an unknown language has no tokens") << "cobol"
                                                     << "MOVE 1 TO X" << QStringList{};
}

void TestCodeHighlight::tokens() {
  QFETCH(QString, language);
  QFETCH(QString, text);
  QFETCH(QStringList, tokens);
  QCOMPARE(describe(text, language), tokens);
}

void TestCodeHighlight::languagesOfPaths_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("language");
  // Whole file names are matched with their case, so the lower-case spelling below finds nothing,
  // whereas the extension of index.PHP is found in capitals.
  QTest::newRow("Dockerfile as written") << "app/Dockerfile"
                                         << "shell";
  QTest::newRow("dockerfile in lower case") << "dockerfile"
                                            << "";
  // The longer ending wins over the plain php extension.
  QTest::newRow("blade templates") << "views/home.blade.php"
                                   << "html";
  QTest::newRow("php") << "index.PHP"
                       << "php";
  QTest::newRow("artisan") << "artisan"
                           << "php";
  QTest::newRow("a lock file") << "yarn.lock"
                               << "ini";
  // The example file is matched by its full name; .env itself gets no language.
  QTest::newRow("the example environment") << ".env.example"
                                           << "ini";
  QTest::newRow("the environment itself") << ".env"
                                          << "";
  QTest::newRow("no extension") << "LICENSE"
                                << "";
  QTest::newRow("a bare language word") << "python"
                                        << "";
  QTest::newRow("tsx") << "src/App.tsx"
                       << "js";
  QTest::newRow("vue") << "src/App.vue"
                       << "html";
  QTest::newRow("ruby in the c family") << "lib/x.rb"
                                        << "c";
  QTest::newRow("markdown") << "README.md"
                            << "markdown";
  QTest::newRow("gradle") << "build.gradle"
                          << "kotlin";
  QTest::newRow("unknown") << "photo.png"
                           << "";
}

void TestCodeHighlight::languagesOfPaths() {
  QFETCH(QString, path);
  QFETCH(QString, language);
  // A path without a language returns an empty optional, which value_or turns into the empty
  // string used in the table.
  QCOMPARE(tavro::highlightLanguageOf(path).value_or(QString()), language);
}

void TestCodeHighlight::runsCoverTheText() {
  const QList<HighlightRun> dark = tavro::highlightCode(u"let x // c", QStringLiteral("js"), CodePalette::dark());
  // Fields are start, length, kind, colour and italic. The runs join without gaps over all ten
  // characters (3 + 3 + 4), so the text between tokens gets a run of its own without kind or
  // colour.
  const QList<HighlightRun> expected{
      {0, 3, CodeToken::keyword, QColor(0xFF7B72), false},
      {3, 3, std::nullopt, std::nullopt, false},
      {6, 4, CodeToken::comment, QColor(0x8B949E), true},
  };
  QCOMPARE(dark, expected);
  QCOMPARE(tavro::highlightCode(u"let x // c", QStringLiteral("js"), CodePalette::light()).first().color,
           QColor(0xCF222E));

  // A kind missing from the palette loses its colour but keeps its kind, so the run is still split
  // off.
  CodePalette partial;
  partial.setColor(CodeToken::comment, QColor(Qt::red));
  const QList<HighlightRun> runs = tavro::highlightCode(u"let x // c", QStringLiteral("js"), partial);
  QCOMPARE(runs.first().color, std::nullopt);
  QCOMPARE(runs.first().kind, CodeToken::keyword);

  // No language and an unknown one both give a single plain run over the five characters; an empty
  // text gives no run at all, not one of length 0.
  const QList<HighlightRun> plain{{0, 5, std::nullopt, std::nullopt, false}};
  QCOMPARE(tavro::highlightCode(u"let x", std::nullopt, CodePalette::dark()), plain);
  QCOMPARE(tavro::highlightCode(u"let x", QStringLiteral("cobol"), CodePalette::dark()), plain);
  QVERIFY(tavro::highlightCode(u"", QStringLiteral("js"), CodePalette::dark()).isEmpty());
}

void TestCodeHighlight::longTextsStayPlain() {
  // One digit plus kMaxHighlightedLength - 1 blanks is exactly the limit and is still split into
  // the number and the rest. One more blank passes the limit, and the whole text becomes one plain
  // run.
  QString text = QStringLiteral("1") + QString(tavro::kMaxHighlightedLength - 1, u' ');
  QCOMPARE(tavro::highlightCode(text, QStringLiteral("js"), CodePalette::dark()).size(), 2);
  text += u' ';
  const QList<HighlightRun> runs = tavro::highlightCode(text, QStringLiteral("js"), CodePalette::dark());
  QCOMPARE(runs.size(), 1);
  QCOMPARE(runs.first().length, tavro::kMaxHighlightedLength + 1);
  QCOMPARE(runs.first().kind, std::nullopt);
}

void TestCodeHighlight::documentBlocksTakeTheRuns() {
  // The comment covers positions 2 to 10, line feed included. Block 0 shows its first four
  // characters from 2, and block 1, which starts at 7, shows the last four from 0.
  QTextDocument document(QStringLiteral("a /* x\ny */ b\nc"));
  tavro::RunHighlighter highlighter;
  // toPlainText() gives one line feed per block break, so offsets in the runs match positions in
  // the document.
  highlighter.setRuns(tavro::highlightCode(document.toPlainText(), QStringLiteral("js"), CodePalette::light()));
  highlighter.setDocument(&document);
  // The formats are read right below with no event loop in between, so the pass is asked for here
  // and not left to a later one.
  highlighter.rehighlight();
  QCOMPARE(formatsOf(document.findBlockByNumber(0)), QStringList{"2+4 #6e7781 italic"});
  QCOMPARE(formatsOf(document.findBlockByNumber(1)), QStringList{"0+4 #6e7781 italic"});
  QCOMPARE(formatsOf(document.findBlockByNumber(2)), QStringList{});
}

void TestCodeHighlight::qmlTextEditFollowsTextAndTheme() {
  QQmlEngine engine;
  // Lets the engine look for the Tavro module in the resources.
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  QQmlComponent component(&engine);
  // The highlighter is held in a named property so that the test can fetch it from C++ further
  // down.
  component.setData(
      "import QtQuick\nimport Tavro\nTextEdit {\n  id: edit\n  textFormat: TextEdit.PlainText\n"
      "  text: \"x = 1\"\n  property CodeHighlighter highlighter: CodeHighlighter {\n"
      "    document: edit.textDocument\n    language: languageFor(\"a/b.py\")\n  }\n}\n",
      QUrl());
  // The caller owns what create() returns. The pointer is declared after the engine and component
  // and so is destroyed before them.
  std::unique_ptr<QObject> edit(component.create());
  QVERIFY2(edit, qPrintable(component.errorString()));
  QTextDocument* document = edit->property("textDocument").value<QQuickTextDocument*>()->textDocument();
  const QTextBlock first = document->firstBlock();
  // The light palette applies until setDark() is called.
  QCOMPARE(formatsOf(first), QStringList{"4+1 #0550ae"});

  // The string crosses the line break: four characters in block 0 and four in block 1, then a
  // blank, then the comment at 5. The formats have to be current as soon as the property is set.
  edit->setProperty("text", QStringLiteral("'''a\nb''' # c"));
  QCOMPARE(formatsOf(document->findBlockByNumber(0)), QStringList{"0+4 #0a3069"});
  QCOMPARE(formatsOf(document->findBlockByNumber(1)), (QStringList{"0+4 #0a3069", "5+3 #6e7781 italic"}));

  auto* highlighter = edit->property("highlighter").value<tavro::CodeHighlighter*>();
  QVERIFY(highlighter);
  // The spy has to exist before setDark(), since it records just the signals sent after its
  // creation.
  QSignalSpy darkChanged(highlighter, &tavro::CodeHighlighter::darkChanged);
  highlighter->setDark(true);
  QCOMPARE(darkChanged.size(), 1);
  QCOMPARE(formatsOf(document->findBlockByNumber(1)), (QStringList{"0+4 #a5d6ff", "5+3 #8b949e italic"}));
  // Clearing the language has to remove formats already set, not merely stop adding new ones.
  highlighter->setLanguage(QString());
  QCOMPARE(formatsOf(document->findBlockByNumber(1)), QStringList{});
}

// The TextEdit needs a GUI application, which this macro sets up before it runs the tests.
QTEST_MAIN(TestCodeHighlight)
#include "tst_code_highlight.moc"
