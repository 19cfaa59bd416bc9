// The Markdown view on screen (offscreen): link taps copy and confirm without
// opening, images and raw HTML never reach the network, paragraphs and line
// breaks, tables and code as blocks, the style sheet cache, a streamed delta
// redrawing only the last block, far blocks not built, hostile nesting and
// size shown with a bounded number of built rows, and the mirrored layout.

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "fake_service.h"
#include "l10n/l10n.h"
#include "main/tavro_main.h"
#include "markdown/markdown_block_list.h"
#include "markdown/markdown_document.h"
#include "markdown/markdown_parser.h"
#include "markdown/markdown_style.h"
#include "markdown/markdown_table_item.h"
#include "markdown/span_text_item.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"
#include "util/links.h"
#include "util/snack_host.h"

using tavro::MarkdownBlockList;
using tavro::SpanTextItem;

namespace {

// A window with a view of the text, a snack bar and, when asked, a scrolling
// viewport of 300 pixels.
class Screen {
 public:
  explicit Screen(const QString& text, bool scrolled = false, bool rightToLeft = false) {
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine_);
    component.setData(QStringLiteral(R"(
      import QtQuick
      import Tavro
      Window {
        width: 600; height: 500; visible: true
        property alias view: view
        property alias flick: flick
        LayoutMirroring.enabled: %2
        LayoutMirroring.childrenInherit: true
        Flickable {
          id: flick
          width: parent.width; height: %1 ? 300 : parent.height
          contentHeight: view.height
          clip: true
          MarkdownView { id: view; width: flick.width; height: implicitHeight; viewport: %1 ? flick : null }
        }
        SnackBar {}
      }
    )")
                          .arg(scrolled ? QStringLiteral("true") : QStringLiteral("false"),
                               rightToLeft ? QStringLiteral("true") : QStringLiteral("false"))
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/markdown_test/Screen.qml")));
    window_.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window_) qFatal("%s", qPrintable(component.errorString()));
    view()->setProperty("text", text);
  }

  QQuickWindow* window() const { return window_.get(); }
  QQuickItem* view() const { return window_->property("view").value<QQuickItem*>(); }
  QQuickItem* flick() const { return window_->property("flick").value<QQuickItem*>(); }
  tavro::MarkdownDocument* document() const { return view()->property("document").value<tavro::MarkdownDocument*>(); }
  MarkdownBlockList* blocks() const { return view()->findChild<MarkdownBlockList*>(QStringLiteral("markdownBlocks")); }
  QQuickItem* block(int row) const { return blocks()->itemAt(row); }
  template <typename T>
  T* in(int row) const {
    return block(row)->findChild<T*>();
  }
  bool settle() { return QTest::qWaitForWindowExposed(window_.get()); }
  QQmlEngine* engine() { return &engine_; }

 private:
  QQmlEngine engine_;
  std::unique_ptr<QQuickWindow> window_;
};

QQuickItem* byName(QQuickItem* root, const QString& name) {
  return root->findChild<QQuickItem*>(name);
}

// A visual descendant by name (a Repeater's delegates are not its children).
QQuickItem* shownByName(QQuickItem* root, const QString& name) {
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() == name) return child;
    if (QQuickItem* found = shownByName(child, name)) return found;
  }
  return nullptr;
}

// `count` short paragraphs.
QString paragraphs(int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QStringLiteral("Paragraph %1 with a few words.\n\n").arg(i);
  return text;
}

// Replaces urlOpener for one test and counts what reached it.
class CountingOpener {
 public:
  CountingOpener() : saved_(tavro::urlOpener) {
    tavro::urlOpener = [this](QUrl) -> QCoro::Task<bool> {
      ++calls;
      co_return true;
    };
  }
  ~CountingOpener() { tavro::urlOpener = saved_; }
  int calls = 0;

 private:
  tavro::UrlOpener saved_;
};

}  // namespace

class TestMarkdownView : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

  void tappedLinkIsCopiedNotOpened() {
    tavro::L10n l10n(QStringLiteral("en"));
    CountingOpener opener;
    Screen screen(QStringLiteral("[x](https://e.com) and [empty]()"));
    QVERIFY(screen.settle());
    auto* text = screen.in<SpanTextItem>(0);
    QVERIFY(text);
    // The "x" is the first glyph of the line.
    const QPointF onX(3, text->firstBaseline() - 4);
    QCOMPARE(text->linkAt(onX), QStringLiteral("https://e.com"));
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(screen.window(), Qt::LeftButton, {}, text->mapToScene(onX).toPoint());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://e.com"));
    QCOMPARE(tavro::SnackHost::instance()->message(), QStringLiteral("Link copied: https://e.com"));
    auto* snack = screen.window()->findChild<QQuickItem*>(QStringLiteral("snackText"));
    QVERIFY(snack);
    QCOMPARE(snack->property("text").toString(), QStringLiteral("Link copied: https://e.com"));
    // A link without a target does nothing.
    tavro::SnackHost::instance()->hide();
    QGuiApplication::clipboard()->clear();
    const double emptyX = text->implicitWidth() - 10;
    QVERIFY(text->linkAt(QPointF(emptyX, onX.y())).has_value());
    QTest::mouseClick(screen.window(), Qt::LeftButton, {}, text->mapToScene(QPointF(emptyX, onX.y())).toPoint());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(tavro::SnackHost::instance()->message(), QString());
    QCOMPARE(opener.calls, 0);
  }

  void imagesAndRawHtmlNeverReachTheNetwork() {
    tavro::L10n l10n(QStringLiteral("en"));
    tavro::fake::FakeService service;
    QVERIFY(service.start());
    const QString base = service.baseUrl().toString();
    Screen screen(QStringLiteral("![ alt ](%1/a.png)\n\n![](https://www.img.example/b.png)\n\n"
                                 "<img src=\"%1/c.png\">\n\ninline <img src=\"%1/d.png\"> html\n\n"
                                 "<picture><source srcset=\"%1/e.png\"></picture>")
                      .arg(base));
    QVERIFY(screen.settle());
    QTest::qWait(200);
    QCOMPARE(screen.blocks()->count(), 5);
    auto captionOf = [&](int row) {
      return byName(screen.block(row), QStringLiteral("blockedImageText"))->property("text").toString();
    };
    QCOMPARE(captionOf(0), QStringLiteral("Image not loaded: alt"));
    QCOMPARE(captionOf(1), QStringLiteral("Image not loaded: img.example"));
    QCOMPARE(screen.in<SpanTextItem>(2)->content().plainText(), QStringLiteral("<img src=\"%1/c.png\">").arg(base));
    QVERIFY(screen.in<SpanTextItem>(3)->content().plainText().contains(QStringLiteral("<img")));
    QCOMPARE(service.requestCount(), size_t(0));
    // A tap on the blocked image copies its address.
    auto* line = byName(screen.block(1), QStringLiteral("blockedImageText"));
    QTest::mouseClick(screen.window(), Qt::LeftButton, {}, line->mapToScene(QPointF(5, 5)).toPoint());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://www.img.example/b.png"));
    QCOMPARE(service.requestCount(), size_t(0));
  }

  void paragraphsLinesTablesAndCode() {
    tavro::L10n l10n(QStringLiteral("en"));
    Screen oneLine(QStringLiteral("a"));
    Screen twoLines(QStringLiteral("a\nb"));
    Screen twoParagraphs(QStringLiteral("a\n\nb"));
    QCOMPARE(twoLines.blocks()->count(), 1);
    QCOMPARE(twoParagraphs.blocks()->count(), 2);
    // Line boxes of 1.65 times 16.5 pixels, rounded up as a whole.
    QCOMPARE(oneLine.in<SpanTextItem>(0)->height(), 28.0);
    QCOMPARE(twoLines.in<SpanTextItem>(0)->height(), 55.0);

    Screen blocks(QStringLiteral("| a | b |\n|---|---|\n| 1 | 2 |\n\n```js\nlet x = '<b>';\n```"));
    QVERIFY(blocks.settle());
    QCOMPARE(blocks.blocks()->count(), 2);
    auto* table = blocks.in<tavro::MarkdownTableItem>(0);
    QVERIFY(table);
    QCOMPARE(table->table().rowCount(), 2);
    QCOMPARE(table->columnWidths().size(), size_t(2));
    QVERIFY(table->height() > 0);
    auto* code = byName(blocks.block(1), QStringLiteral("codeText"));
    QVERIFY(code);
    QCOMPARE(code->property("text").toString(), QStringLiteral("let x = '<b>';"));
    QCOMPARE(code->property("textFormat").toInt(), int(Qt::PlainText));
  }

  void styleSheetIsBuiltOncePerTheme() {
    tavro::ThemeController* theme = tavro::ThemeController::instance();
    theme->setAnimationDuration(0);
    theme->setMode(QStringLiteral("light"));
    const tavro::MarkdownStyle light = tavro::tavroMarkdownStyle(theme->theme());
    const int builds = tavro::markdownStyleBuilds();
    theme->setMode(QStringLiteral("dark"));
    const tavro::MarkdownStyle dark = tavro::tavroMarkdownStyle(theme->theme());
    QCOMPARE(tavro::markdownStyleBuilds(), builds + 1);
    QVERIFY(!(dark == light));
    QCOMPARE(dark.ink(), tavro::TavroColors::dark().ink);
    theme->setMode(QStringLiteral("light"));
    QVERIFY(tavro::tavroMarkdownStyle(theme->theme()) == light);
    tavro::tavroMarkdownStyle(theme->theme());
    QCOMPARE(tavro::markdownStyleBuilds(), builds + 1);
  }

  void aDeltaRedrawsOnlyTheLastBlock() {
    tavro::L10n l10n(QStringLiteral("en"));
    const QString text = paragraphs(20);
    Screen screen(text + QStringLiteral("The last one grows"));
    QVERIFY(screen.settle());
    QTRY_VERIFY(screen.in<SpanTextItem>(20)->paintCount() > 0);
    QList<int> paints;
    QList<QQuickItem*> items;
    for (int i = 0; i <= 20; ++i) {
      paints << screen.in<SpanTextItem>(i)->paintCount();
      items << screen.block(i);
    }
    screen.view()->setProperty("text", text + QStringLiteral("The last one grows and grows"));
    QTRY_COMPARE(screen.in<SpanTextItem>(20)->paintCount(), paints[20] + 1);
    for (int i = 0; i < 20; ++i) {
      QCOMPARE(screen.block(i), items[i]);
      QCOMPARE(screen.in<SpanTextItem>(i)->paintCount(), paints[i]);
    }
  }

  void farBlocksAreNotBuilt() {
    tavro::L10n l10n(QStringLiteral("en"));
    Screen screen(paragraphs(300), true);
    QVERIFY(screen.settle());
    MarkdownBlockList* blocks = screen.blocks();
    QCOMPARE(blocks->count(), 300);
    QTRY_VERIFY(screen.in<SpanTextItem>(0)->holdsTexture());
    QVERIFY(!blocks->itemAt(299));
    const int built = blocks->builtCount();
    QVERIFY2(built < 100, qPrintable(QString::number(built)));
    // Scrolling to the end builds the rows there and drops the first ones
    // (before the next frame; the end moves as rows are measured).
    QTRY_VERIFY((screen.flick()->setProperty("contentY", screen.view()->height() - 300), blocks->itemAt(299)));
    QVERIFY(!blocks->itemAt(0));
    QVERIFY(blocks->builtCount() < 100);
    QTRY_VERIFY(screen.in<SpanTextItem>(299)->holdsTexture());
    // Back at the top, the first row is where it was.
    screen.flick()->setProperty("contentY", 0);
    QTRY_VERIFY(blocks->itemAt(0));
    QCOMPARE(blocks->itemAt(0)->y(), 0.0);
  }

  // Rows that keep coming (a reply streaming, a long scroll) leave script
  // garbage: the engine collects it after a frame that shows them, not at
  // some later allocation that may fall just before a frame is handed over.
  // A short spell of rows (a reply opened) leaves it to the engine.
  void garbageIsCollectedAfterAFrameOfALongSpellOfRows() {
    // Past every time the real clock gave earlier tests.
    qint64 now = tavro::collectionClockMs() + 100000;
    const auto savedClock = tavro::collectionClockMs;
    tavro::collectionClockMs = [&now] { return now; };
    const auto restore = qScopeGuard([&] { tavro::collectionClockMs = savedClock; });
    tavro::L10n l10n(QStringLiteral("en"));
    Screen screen(paragraphs(300), true);
    QVERIFY(screen.settle());
    MarkdownBlockList* blocks = screen.blocks();
    QTRY_VERIFY(blocks->itemAt(0));
    // An object only the script engine holds, and no longer reachable.
    QPointer<QObject> garbage;
    {
      auto* object = new QObject;
      garbage = object;
      QJSValue held = screen.engine()->newQObject(object);
      QVERIFY(held.isQObject());
    }
    // A page further on, after `pause` ms: new rows, then two frames (a
    // collection asked for after the first has run by the second).
    QSignalSpy frames(screen.window(), &QQuickWindow::frameSwapped);
    auto scroll = [&](qint64 pause) {
      now += pause;
      const int built = blocks->builtCount();
      QQuickItem* flick = screen.flick();
      flick->setProperty("contentY", flick->property("contentY").toDouble() + 300);
      const int seen = int(frames.count());
      return QTest::qWaitFor([&] { return frames.count() >= seen + 2; }) && blocks->builtCount() > 0 && built > 0;
    };
    QVERIFY(scroll(5000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(garbage, "a short spell of rows asked for a collection");
    for (int step = 0; step < 4; ++step) QVERIFY(scroll(500));
    QTRY_VERIFY(garbage.isNull());
  }

  // While a long text still arrives in steps only rows in sight are built (a
  // view following its end moves past any margin each step), also before the
  // window is laid out; once the text is whole, rows around the sight are
  // built ahead of a scroll.
  void theMarginWaitsForTheWholeText() {
    tavro::L10n l10n(QStringLiteral("en"));
    QString text;
    for (int i = 0; i < 20000; ++i) text += QStringLiteral("Block %1 of a long reply.\n\n").arg(i);
    Screen screen(text, true);
    MarkdownBlockList* blocks = screen.blocks();
    int during = blocks->builtCount();
    QVERIFY(screen.settle());
    tavro::MarkdownDocument* doc = screen.document();
    QVERIFY(doc->parsing());
    while (doc->parsing()) {
      during = std::max(during, blocks->builtCount());
      QCoreApplication::processEvents();
    }
    // The sight, 300 px, holds about ten rows.
    QVERIFY2(during > 0 && during < 30, qPrintable(QString::number(during)));
    // The margin below the sight is more than twice its height.
    QTRY_VERIFY2(blocks->builtCount() >= 2 * during,
                 qPrintable(QStringLiteral("%1 then %2").arg(during).arg(blocks->builtCount())));
  }

  // A tall row (short lines, each broken) is drawn in tiles; scrolling
  // through it adds tiles to a tree the renderer already shows.
  void aTallBlockAddsTilesAsItScrolls() {
    tavro::L10n l10n(QStringLiteral("en"));
    QString text;
    for (int i = 0; i < 600; ++i) text += QStringLiteral("%1  \n").arg(i);
    Screen screen(text, true);
    QVERIFY(screen.settle());
    QTRY_VERIFY(screen.in<SpanTextItem>(0) && screen.in<SpanTextItem>(0)->holdsTexture());
    SpanTextItem* tall = screen.in<SpanTextItem>(0);
    QVERIFY(tall->height() > 4 * tavro::TextureItem::kTile);
    QSignalSpy swapped(screen.window(), &QQuickWindow::frameSwapped);
    for (qreal y = 700; y < 6 * tavro::TextureItem::kTile; y += 700) {
      const int frames = int(swapped.count());
      screen.flick()->setProperty("contentY", y);
      QTRY_VERIFY(swapped.count() > frames);
      QVERIFY(tall->holdsTexture());
      QVERIFY2(tall->tileCount() <= 4, qPrintable(QString::number(tall->tileCount())));
    }
  }

  // Hostile replies: each shape is shown with few built rows, whatever its
  // size (they crashed the program or took tens of seconds and gigabytes).
  void hostileRepliesBuildFewRows_data() {
    QTest::addColumn<QString>("source");
    QTest::newRow("quotes, 10,000") << QStringLiteral("> ").repeated(10000) + QStringLiteral("end");
    QTest::newRow("bullets, 100,000") << QStringLiteral("- ").repeated(100000) + QStringLiteral("end");
    QTest::newRow("numbers, 100,000") << QStringLiteral("1. ").repeated(100000) + QStringLiteral("end");
    QTest::newRow("emphasis runs, 100,000")
        << QStringLiteral("*a ").repeated(100000) + QStringLiteral("end") + QStringLiteral(" b*").repeated(100000);
    QString table = QStringLiteral("|") + QStringLiteral(" h |").repeated(20) + QStringLiteral("\n|") +
                    QStringLiteral("---|").repeated(20) + QLatin1Char('\n');
    table += (QStringLiteral("|") + QStringLiteral(" cell |").repeated(20) + QLatin1Char('\n')).repeated(10000);
    QTest::newRow("table of 200,000 cells") << table;
    QString many;
    for (int i = 0; i < 20000; ++i) many += QStringLiteral("Block %1 of a long reply, *with* `style`.\n\n").arg(i);
    QTest::newRow("20,000 blocks") << many;
  }
  void hostileRepliesBuildFewRows() {
    QFETCH(QString, source);
    tavro::L10n l10n(QStringLiteral("en"));
    Screen screen(source, true);
    QVERIFY(screen.settle());
    tavro::MarkdownDocument* doc = screen.document();
    QTRY_VERIFY_WITH_TIMEOUT(!doc->parsing(), tavro::test::waitLimit(60000));
    MarkdownBlockList* blocks = screen.blocks();
    QCOMPARE(blocks->count(), doc->rowCount());
    QVERIFY(blocks->itemAt(0));
    QVERIFY2(blocks->builtCount() < 60, qPrintable(QString::number(blocks->builtCount())));
    for (const tavro::MarkdownBlock& b : doc->blocks()) {
      QVERIFY(b.decorations.size() <= tavro::MarkdownLimits::maxDepth);
      QVERIFY(b.table().rowCount() * b.table().columns() <= tavro::MarkdownLimits::maxTableCells);
    }
    QTRY_VERIFY(screen.in<QQuickItem>(0) && screen.block(0)->height() > 0);
    // The end is reachable and built when scrolled to.
    QTRY_VERIFY((screen.flick()->setProperty("contentY", screen.view()->height() - 300),
                 blocks->itemAt(blocks->count() - 1)));
    QVERIFY(blocks->builtCount() < 60);
  }

  // A list item and a quote: the inset, the marker and the bar sit on the
  // start side of the block's own text, whichever way the window runs.
  void decorationsFollowTheBlocksDirection_data() {
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<bool>("atTheRight");
    const QString arabicItem = QStringLiteral("\u0628\u0646\u062F");
    const QString arabicQuote = QStringLiteral("\u0627\u0642\u062A\u0628\u0627\u0633");
    QTest::newRow("arabic in a mirrored window") << true << arabicItem << arabicQuote << true;
    QTest::newRow("english in a mirrored window") << true << QStringLiteral("item") << QStringLiteral("quote") << false;
    QTest::newRow("arabic in a plain window") << false << arabicItem << arabicQuote << true;
    QTest::newRow("english in a plain window") << false << QStringLiteral("item") << QStringLiteral("quote") << false;
    QTest::newRow("digits take the window's side") << true << QStringLiteral("42") << QStringLiteral("7") << true;
  }
  void decorationsFollowTheBlocksDirection() {
    QFETCH(bool, mirrored);
    QFETCH(QString, item);
    QFETCH(QString, quote);
    QFETCH(bool, atTheRight);
    tavro::L10n l10n(mirrored ? QStringLiteral("ar") : QStringLiteral("en"));
    Screen screen(QStringLiteral("- ") + item + QStringLiteral("\n\n> ") + quote, false, mirrored);
    QVERIFY(screen.settle());
    const double width = screen.view()->width();
    // The content's start edge: 24 from the start for the item, the marker in
    // that gap; 17 for the quote, the bar in that gap.
    const auto startEdge = [&](QQuickItem* text) {
      return atTheRight ? width - text->mapToItem(screen.view(), QPointF(text->width(), 0)).x()
                        : text->mapToItem(screen.view(), QPointF(0, 0)).x();
    };
    const auto startSideOf = [&](QQuickItem* mark, QQuickItem* text) {
      const double markCentre = mark->mapToItem(screen.view(), QPointF(mark->width() / 2, 0)).x();
      const double textCentre = text->mapToItem(screen.view(), QPointF(text->width() / 2, 0)).x();
      return atTheRight ? markCentre > textCentre : markCentre < textCentre;
    };
    auto* itemText = screen.in<SpanTextItem>(0);
    QCOMPARE(startEdge(itemText), 24.0);
    QCOMPARE(itemText->rightToLeft(), mirrored);
    QQuickItem* marker = shownByName(screen.block(0), QStringLiteral("marqueur-liste"));
    QVERIFY(marker);
    QVERIFY(startSideOf(marker, itemText));
    auto* quoteText = screen.in<SpanTextItem>(1);
    QCOMPARE(startEdge(quoteText), 17.0);
    QQuickItem* bar = shownByName(screen.block(1), QStringLiteral("barre-citation"));
    QVERIFY(bar);
    QVERIFY(startSideOf(bar, quoteText));
  }
};

int main(int argc, char** argv) {
  tavro::prepareApplication();
  QGuiApplication app(argc, argv);
  tavro::configureApplication(app);
  TestMarkdownView test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_markdown_view.moc"
