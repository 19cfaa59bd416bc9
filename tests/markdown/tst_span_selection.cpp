// Selection in the span text: a point to a cursor position at line starts
// and ends, above and below the text and in right-to-left text; the text of a
// range across lines; word ranges; the item's range clamped and drawn.

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include "main/tavro_main.h"
#include "markdown/span_layout.h"
#include "markdown/span_text_item.h"

using tavro::InlineText;
using tavro::SpanLayout;

namespace {

QFont testFont() {
  QFont font(QStringLiteral("Noto Sans"));
  font.setPixelSize(16);
  return font;
}

// A layout of `text` wrapped at `width`.
struct Laid {
  SpanLayout layout;
  Laid(const QString& text, double width) {
    tavro::SpanFormat format;
    format.font = testFont();
    format.lineHeight = 1.5;
    layout.setContent(InlineText::plain(text), format);
    layout.layout(width);
  }
  /// The middle of line `line` of `lines`, vertically.
  double lineY(int line, int lines) const { return layout.height() * (line + 0.5) / lines; }
};

}  // namespace

class TestSpanSelection : public QObject {
  Q_OBJECT

 private slots:
  // "alpha beta " fills the first line, "gamma" the second.
  void pointsGiveLineStartsAndEnds() {
    const QFontMetricsF metrics(testFont());
    Laid laid(QStringLiteral("alpha beta gamma"), metrics.horizontalAdvance(QStringLiteral("alpha beta")) + 4);
    QCOMPARE(laid.layout.height(), 2 * 24.0);
    const double first = laid.lineY(0, 2);
    const double second = laid.lineY(1, 2);
    QCOMPARE(laid.layout.positionAt({-20, first}), 0);
    // Past a wrapped line's end: before the space it wrapped at.
    QCOMPARE(laid.layout.positionAt({1000, first}), 10);
    QCOMPARE(laid.layout.positionAt({-20, second}), 11);
    QCOMPARE(laid.layout.positionAt({1000, second}), 16);
    // Above the text falls on the first line, below it on the last.
    QCOMPARE(laid.layout.positionAt({1000, -50}), 10);
    QCOMPARE(laid.layout.positionAt({-20, 500}), 11);
    // Between two characters.
    QCOMPARE(laid.layout.positionAt({metrics.horizontalAdvance(QStringLiteral("alpha b")), first}), 7);
  }

  void aRangeAcrossLinesGivesItsText() {
    const QFontMetricsF metrics(testFont());
    Laid laid(QStringLiteral("alpha beta gamma"), metrics.horizontalAdvance(QStringLiteral("alpha beta")) + 4);
    const int from = laid.layout.positionAt({metrics.horizontalAdvance(QStringLiteral("alpha b")), laid.lineY(0, 2)});
    const int to = laid.layout.positionAt({metrics.horizontalAdvance(QStringLiteral("ga")), laid.lineY(1, 2)});
    QCOMPARE(laid.layout.textBetween(from, to), QStringLiteral("eta ga"));
    // A hard line break comes out as a new line; a range past the end is cut.
    Laid broken(QStringLiteral("one\u2028two"), 400);
    QCOMPARE(broken.layout.textBetween(2, 99), QStringLiteral("e\ntwo"));
    QCOMPARE(broken.layout.positionAt({-20, broken.lineY(1, 2)}), 4);
  }

  // Right to left: the start is at the right edge, the end at the left.
  void rightToLeftTextHitsFromTheRight() {
    const QString text = QStringLiteral("مرحبا بالعالم");
    Laid laid(text, 400);
    const double y = laid.lineY(0, 1);
    QCOMPARE(laid.layout.direction(), Qt::RightToLeft);
    QCOMPARE(laid.layout.positionAt({399, y}), 0);
    QCOMPARE(laid.layout.positionAt({500, y}), 0);
    QCOMPARE(laid.layout.positionAt({-20, y}), int(text.size()));
    // Just left of the first word and its space: the second word's start.
    const double firstWord = laid.layout.naturalWidth() - QFontMetricsF(testFont()).horizontalAdvance(QStringLiteral("بالعالم"));
    const int middle = laid.layout.positionAt({400 - firstWord, y});
    QCOMPARE(laid.layout.textBetween(middle, int(text.size())), QStringLiteral("بالعالم"));
  }

  void wordRanges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("word");
    QTest::newRow("inside") << QStringLiteral("hello, world") << 9 << QStringLiteral("world");
    QTest::newRow("at its start") << QStringLiteral("hello, world") << 7 << QStringLiteral("world");
    QTest::newRow("first") << QStringLiteral("hello, world") << 0 << QStringLiteral("hello");
    QTest::newRow("at the end") << QStringLiteral("hello, world") << 12 << QStringLiteral("world");
    QTest::newRow("arabic") << QStringLiteral("مرحبا بالعالم") << 8 << QStringLiteral("بالعالم");
    QTest::newRow("empty") << QString() << 0 << QString();
  }
  void wordRanges() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, word);
    const auto [start, end] = tavro::wordRangeAt(text, position);
    QCOMPARE(text.mid(start, end - start), word);
  }

  // The item clamps and orders what it is given and draws it again.
  void theItemKeepsAndDrawsItsRange() {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      import Tavro
      Window {
        width: 400; height: 200; visible: true
        property alias span: span
        SpanText { id: span; width: 380 }
      }
    )",
                      QUrl(QStringLiteral("qrc:/test/Span.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    QVERIFY2(window, qPrintable(component.errorString()));
    auto* span = window->property("span").value<tavro::SpanTextItem*>();
    span->setContent(InlineText::plain(QStringLiteral("one\u2028two three")));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(span->paintCount() > 0);
    const int painted = span->paintCount();
    span->select(99, 2);
    QCOMPARE(span->selectionStart(), 2);
    QCOMPARE(span->selectionEnd(), 13);
    QCOMPARE(span->selectedText(), QStringLiteral("e\ntwo three"));
    QTRY_VERIFY(span->paintCount() > painted);
    span->selectAll();
    QCOMPARE(span->selectedText(), QStringLiteral("one\ntwo three"));
    span->deselect();
    QVERIFY(span->selectedText().isEmpty());
    QCOMPARE(span->positionAt(-5, span->height() - 1), 4);
  }
};

int main(int argc, char** argv) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  TestSpanSelection test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_span_selection.moc"
