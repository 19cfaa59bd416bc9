/*
 * Runs small in-memory projects through tavro::inlineProject and compares the result with a
 * complete expected HTML document, character for character, so attribute order and quoting count
 * as much as the addresses. The documents table gives each case as a list of "path::content"
 * strings plus that document; projectOf turns the list into a project and uri() builds the data
 * addresses expected in it. Two further tests check the media type chosen by dataUri and that a
 * Creation's preview is the same inlined text. The cases share no state and can run in any order.
 */
#include <QTest>

#include "models/build_project.h"
#include "models/creation.h"
#include "models/preview_inline.h"
#include "support/project_fixture.h"

using tavro::BuildProject;
using tavro::ProjectFile;

// Declared before the tables: moc does not follow every raw string below.
class TestPreviewInline : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs the slots by name: documents_data fills the table, then documents runs once for
  // each row.
  void documents_data();
  void documents();
  void typesFollowTheLanguageTag();
  void creationsPreviewTheInlinedDocument();
};

namespace {

using tavro::test::projectOf;

// Encodes the text as UTF-8 before base64, so "é" becomes the bytes C3 A9 and then "w6k=". Latin-1
// bytes would give another address.
QString uri(const char* type, const QString& content) {
  return QStringLiteral("data:%1;base64,%2").arg(QLatin1String(type), QString::fromLatin1(content.toUtf8().toBase64()));
}

const QString kSvg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg'/>");

}  // namespace

void TestPreviewInline::documents_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("document");
  const QString svg = uri("image/svg+xml", kSvg);

  QTest::newRow("a lone page stays as written, missing links included")
      << QStringList{R"(index.html::<link rel="stylesheet" href="gone.css"><script src="gone.js"></script>)"}
      << R"(<link rel="stylesheet" href="gone.css"><script src="gone.js"></script>)";
  // The bare url(img/bg.svg) comes back in double quotes, so more changes than the address.
  QTest::newRow("a stylesheet becomes a style element with its urls inlined")
      << QStringList{R"(index.html::<head><link rel="stylesheet" href="style.css"></head>)",
                     "style.css::body{background:url(img/bg.svg)}", "img/bg.svg::" + kSvg}
      << "<head><style>body{background:url(\"" + svg + "\")}</style></head>";
  // From css/, "../fonts/a.svg" leads to fonts/a.svg. The rel value is a list of words, and
  // "stylesheet" may stand anywhere in it.
  QTest::newRow("a stylesheet's urls resolve from its own folder")
      << QStringList{R"(index.html::<link href="css/site.css" rel="preload stylesheet">)",
                     "css/site.css::@font-face{src:url('../fonts/a.svg')}", "fonts/a.svg::" + kSvg}
      << "<style>@font-face{src:url(\"" + svg + "\")}</style>";
  // The ~ delimiter is needed because the expected text contains )" itself, which would end a
  // plain raw string.
  QTest::newRow("a link keeps only its media, quotes escaped")
      << QStringList{R"(index.html::<link rel=stylesheet id=x href="a.css" media='print and (x="1")' />)", "a.css::p{}"}
      << R"~(<style media="print and (x=&quot;1&quot;)">p{}</style>)~";
  // Rewritten attributes get double quotes, so sizes=any gains them and the quote inside data-x
  // turns into &quot;.
  QTest::newRow("an icon gets a data address, other attributes in order")
      << QStringList{R"(index.html::<link rel="icon" sizes=any href="favicon.svg" data-x='a"b'>)",
                     "favicon.svg::" + kSvg}
      << R"(<link rel="icon" sizes="any" href=")" + svg + R"(" data-x="a&quot;b">)";
  // The first </body> sits in a comment and must not attract the script. The async beside defer
  // does not stop the move, and the inline text "old" gives way to the file.
  QTest::newRow("a deferred script moves before the last closing body tag")
      << QStringList{R"(index.html::<body><!-- </body> --><script defer src="app.js" async>old</script><p>x</p></body>)",
                     "app.js::go()"}
      << "<body><!-- </body> --><p>x</p><script>go()</script></body>";
  QTest::newRow("deferred scripts keep their order and go to the end without a body")
      << QStringList{R"(index.html::<script src="a.js" defer></script><script src=b.js defer type="text/javascript" crossorigin></script><p>x</p>)",
                     "a.js::a()", "b.js::b()"}
      << R"(<p>x</p><script>a()</script><script type="text/javascript">b()</script>)";
  // The type matches in any letter case and keeps its spelling. Browsers defer modules anyway, so
  // moving one is not needed to delay it.
  QTest::newRow("a deferred module stays in place")
      << QStringList{R"(index.html::<body><script type="Module" src="app.js" defer integrity="sha-x"></script><p>x</p></body>)",
                     "app.js::go()"}
      << R"(<body><script type="Module">go()</script><p>x</p></body>)";
  // app.js exists in the project, so a lookup by last segment alone would show up as a changed
  // tag.
  QTest::newRow("addresses with a scheme or a network path stay")
      << QStringList{R"(index.html::<script src="https://cdn.test/app.js"></script><script src="//cdn.test/app.js"></script><img src="data:image/png;base64,AA">)",
                     "app.js::go()"}
      << R"(<script src="https://cdn.test/app.js"></script><script src="//cdn.test/app.js"></script><img src="data:image/png;base64,AA">)";
  // "img/a.svg?v=2#x" is looked up as img/a.svg. The second tag keeps even its single quotes,
  // because unresolved tags are not rewritten.
  QTest::newRow("query and fragment are cut; climbing above the root names nothing")
      << QStringList{R"(index.html::<img src="img/a.svg?v=2#x" alt=""><img src='../img/a.svg'>)", "img/a.svg::" + kSvg}
      << "<img src=\"" + svg + R"(" alt=""><img src='../img/a.svg'>)";
  // The two images differ in content, so the output shows which file each address reached:
  // img/a.svg, then pages/a.svg.
  QTest::newRow("a leading slash starts at the project root")
      << QStringList{R"(pages/index.html::<img src="/img/a.svg"><img src="a.svg">)", "img/a.svg::" + kSvg,
                     "pages/a.svg::<svg/>"}
      << "<img src=\"" + svg + "\"><img src=\"" + uri("image/svg+xml", "<svg/>") + "\">";
  QTest::newRow("media attributes in any quoting")
      << QStringList{R"(index.html::<video poster=a.png src='b.webp'></video><svg><use xlink:href="a.png#i"/></svg>)",
                     "a.png::P", "b.webp::W"}
      << "<video poster=\"" + uri("image/png", "P") + "\" src=\"" + uri("image/webp", "W") +
             R"("></video><svg><use xlink:href=")" + uri("image/png", "P") + R"("/></svg>)";
  QTest::newRow("percent-encoded references are decoded")
      << QStringList{R"(index.html::<img src="my%20pic.png"><img src="caf%C3%A9.png">)", "my pic.png::1", "café.png::2"}
      << "<img src=\"" + uri("image/png", "1") + "\"><img src=\"" + uri("image/png", "2") + "\">";
  // Three ways to fail: "zz" is not hexadecimal, E9 alone is not valid UTF-8, and "%2" lacks a
  // digit.
  QTest::newRow("a reference that does not decode is looked up as written")
      << QStringList{R"(index.html::<img src="a%zz.png"><img src="b%E9.png"><img src="c%2.png">)", "a%zz.png::1",
                     "b%E9.png::2", "c%2.png::3"}
      << "<img src=\"" + uri("image/png", "1") + "\"><img src=\"" + uri("image/png", "2") + "\"><img src=\"" +
             uri("image/png", "3") + "\">";
  // In a JavaScript string "\/" reads as "/", so the script's value is unchanged while the HTML
  // parser no longer sees an end tag.
  QTest::newRow("closing script tags inside a script are escaped as written")
      << QStringList{R"(index.html::<script src="app.js"></script>)", "app.js::s = '</script>' + '</SCRIPT >';"}
      << R"(<script>s = '<\/script>' + '<\/SCRIPT >';</script>)";
  // The content of site/s.css holds "::" too, so the fixture has to split an entry at its first
  // "::" for this row to pass.
  QTest::newRow("inline style urls resolve from the entry's folder, closing style tags escaped")
      << QStringList{R"(site/index.html::<style media="x">a{b:url( "p.png" )}</style><link rel="stylesheet" href="s.css">)",
                     "site/p.png::P", "site/s.css::a::after{content:'</style>'}"}
      << "<style media=\"x\">a{b:url(\"" + uri("image/png", "P") +
             R"(")}</style><style>a::after{content:'<\/style>'}</style>)";
  // Without HTML the parts get fixed places: styles in the head, then the image and the script in
  // the body. The escaping of closing tags applies here as well.
  QTest::newRow("no page: the bare document")
      << QStringList{"style.css::p{background:url(i.svg)}", "app.js::run('</script>')", "i.svg::" + kSvg}
      << "<!doctype html><html><head><style>p{background:url(\"" + svg + "\")}</style></head><body><img src=\"" + svg +
             R"(" alt=""><script>run('<\/script>')</script></body></html>)";
  QTest::newRow("a lone stylesheet is not a page")
      << QStringList{"style.css::p{}"} << "<!doctype html><html><head><style>p{}</style></head><body></body></html>";
}

// QFETCH finds columns by name and type, so both must match the addColumn calls.
void TestPreviewInline::documents() {
  QFETCH(QStringList, files);
  QFETCH(QString, document);
  QCOMPARE(tavro::inlineProject(projectOf(files)), document);
}

// "picture" has no extension, so its type comes from the language passed as third argument.
void TestPreviewInline::typesFollowTheLanguageTag() {
  QCOMPARE(tavro::dataUri(ProjectFile("photo.jpeg", "J")), uri("image/jpeg", "J"));
  QCOMPARE(tavro::dataUri(ProjectFile("notes.txt", "é")), uri("text/plain", "é"));
  QCOMPARE(tavro::dataUri(ProjectFile("picture", "<svg/>", "svg")), uri("image/svg+xml", "<svg/>"));
  QCOMPARE(tavro::dataUri(ProjectFile("lib.mjs", "x")), uri("text/javascript", "x"));
  QCOMPARE(tavro::dataUri(ProjectFile("a.vtt", "WEBVTT")), uri("text/vtt", "WEBVTT"));
}

// The script has no defer and stays where it is, which leaves the script element as the whole
// document.
void TestPreviewInline::creationsPreviewTheInlinedDocument() {
  const BuildProject project = projectOf({R"(index.html::<script src="a.js"></script>)", "a.js::go()"});
  const tavro::Creation creation({.project = project});
  QCOMPARE(creation.previewDocument(), QStringLiteral("<script>go()</script>"));
}

// The guiless main starts no window system. The .moc include below is required because the
// Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestPreviewInline)
#include "tst_preview_inline.moc"
