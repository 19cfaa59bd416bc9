// Tagged catalog texts: bold and link tags, tags that do not match, escaped
// outside values, and taps on a link running the action given for its tag.

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "l10n/l10n.h"
#include "main/tavro_main.h"
#include "markdown/span_text_item.h"
#include "markdown/tagged_texts.h"

using tavro::InlineRun;
using tavro::InlineText;

namespace {

// "text|flags|target" for each run, to compare in one line.
QString describe(const InlineText& t) {
  QStringList out;
  for (const InlineRun& r : t.runs()) {
    out << QStringLiteral("%1|%2|%3")
               .arg(t.text().mid(r.start, r.length))
               .arg(r.flags)
               .arg(r.target >= 0 ? t.targets()[r.target] : QString());
  }
  // A text without runs gives an empty string, which is what the rows with no styling expect.
  return out.join(QLatin1Char(';'));
}

}  // namespace

class TestTaggedText : public QObject {
  Q_OBJECT

 private slots:
  void parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("runs");
    // A tag is a link only if its name is in this list. In the expected runs, flag 1 marks bold
    // and 16 a link.
    const QStringList legal{QStringLiteral("terms"), QStringLiteral("aup"), QStringLiteral("privacy")};
    QTest::newRow("bold address, nothing underlined")
        << "Enter the 6-digit code sent to <b>ada@example.com</b>." << legal
        << "Enter the 6-digit code sent to ada@example.com." << "ada@example.com|1|";
    QTest::newRow("links by tag") << "Read the <terms>Terms</terms> and <privacy>Policy</privacy>." << legal
                                  << "Read the Terms and Policy." << "Terms|16|terms;Policy|16|privacy";
    // The tags are dropped and their content kept, without a run.
    QTest::newRow("unknown tag shows its content") << "a <i>b</i> c" << legal << "a b c" << "";
    // A closing tag of another name undoes nothing: the whole text stays, tags included.
    QTest::newRow("closed by another name: unchanged") << "a <b>b</i> c" << legal << "a <b>b</i> c" << "";
    // The line feed comes out as U+2028, the separator at which Qt's text layout breaks a line. It
    // is one character for one, so the run still covers both lines.
    QTest::newRow("link across a line feed") << "<terms>two\nlines</terms>" << legal << "two\u2028lines"
                                             << "two\u2028lines|16|terms";
    QTest::newRow("no nesting: inner tags shown") << "<b>a <terms>t</terms></b>" << legal << "a <terms>t</terms>"
                                                  << "a <terms>t</terms>|1|";
    // The link names win over the built-in bold tag, hence 16 and not 1.
    QTest::newRow("a link named b is a link") << "<b>x</b>" << QStringList{QStringLiteral("b")} << "x" << "x|16|b";
  }
  void parse() {
    QFETCH(QString, text);
    QFETCH(QStringList, links);
    QFETCH(QString, shown);
    QFETCH(QString, runs);
    const InlineText parsed = tavro::parseTaggedText(text, links);
    QCOMPARE(parsed.text(), shown);
    QCOMPARE(describe(parsed), runs);
  }

  void outsideValuesCannotFormTags() {
    tavro::L10n l10n(QStringLiteral("en"));
    // Holds a complete link under an accepted name, then a "</b><b>" that would close the
    // message's own bold around the address and open another.
    const QString hostile = QStringLiteral("x<terms>y</terms>@e.com</b><b>");
    // Only the value is escaped, not the finished message, whose own bold tags must still be
    // parsed.
    const QString message = tavro::AppLocalizations::of().authCodeSent(tavro::escapeTaggedValue(hostile));
    const InlineText parsed = tavro::parseTaggedText(message, {QStringLiteral("terms")});
    // The parser turns the escapes back, so the reader sees the value exactly as it was given.
    QCOMPARE(parsed.text(), QStringLiteral("Enter the 6-digit code sent to %1.").arg(hostile));
    // One bold run over the whole value: no link was formed and the bold was not cut in two.
    QCOMPARE(describe(parsed), hostile + QStringLiteral("|1|"));
  }

  void tapRunsTheCurrentActionOfItsTag() {
    tavro::L10n l10n(QStringLiteral("en"));
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // Each action writes its name into "ran", which the test reads back. swap() replaces the whole
    // links map and leaves the text alone.
    component.setData(R"(
      import QtQuick
      import Tavro
      Window {
        width: 500; height: 200; visible: true
        property alias tagged: tagged
        property string ran
        function swap() { tagged.links = { terms: () => ran = "second" } }
        TaggedText {
          id: tagged
          width: 480
          text: "<terms>Terms</terms> and <aup>Use</aup>"
          links: ({ terms: () => ran = "first", aup: () => ran = "aup" })
        }
      }
    )",
                      QUrl(QStringLiteral("qrc:/tagged_test/Screen.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    QVERIFY2(window, qPrintable(component.errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* tagged = window->property("tagged").value<tavro::SpanTextItem*>();
    // Four units in from the left and four above the baseline falls within the first letters of
    // "Terms": with a baseline at 16, the tap lands at y = 12.
    const QPoint onTerms = tagged->mapToScene(QPointF(4, tagged->firstBaseline() - 4)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, onTerms);
    QCOMPARE(window->property("ran").toString(), QStringLiteral("first"));
    // New actions for the same tags: the next tap runs the new one.
    QVERIFY(QMetaObject::invokeMethod(window.get(), "swap"));
    // The same point still hits the link, since swapping the actions changes neither the text nor
    // its tags.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, onTerms);
    QCOMPARE(window->property("ran").toString(), QStringLiteral("second"));
  }
};

int main(int argc, char** argv) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  // Has to come before the first QQuickWindow is made, as the graphics API cannot be changed
  // afterwards; the windows here are created inside qExec.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  TestTaggedText test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_tagged_text.moc"
