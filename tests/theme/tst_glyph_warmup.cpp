#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "support/manual_clock.h"
#include "theme/glyph_warmup.h"

using namespace std::chrono_literals;
using namespace tavro;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::optional<qreal>)

namespace {

constexpr GlyphWarmup::Pacing kPacing{1000ms, 50ms};

// Slices that note their index when they run.
GlyphWarmup::Plan recording(std::vector<int>& ran, int count) {
  return [&ran, count] {
    std::vector<GlyphWarmup::Slice> slices;
    for (int i = 0; i < count; ++i) slices.emplace_back([&ran, i] { ran.push_back(i); });
    return slices;
  };
}

}  // namespace

class TestGlyphWarmup : public QObject {
  Q_OBJECT

 private slots:
  // Nothing before start; then only after a quiet period, which any frame
  // (activity) begins again; one slice a quiet moment.
  void runsOnlyOnceTheWindowIsQuiet() {
    test::ManualClock clock;
    std::vector<int> ran;
    GlyphWarmup warmup(recording(ran, 3), kPacing);
    clock.advance(10s);
    QVERIFY(ran.empty());
    QCOMPARE(clock.active(), 0);

    warmup.start();
    clock.advance(900ms);
    warmup.noteActivity();
    clock.advance(900ms);
    warmup.noteActivity();
    clock.advance(999ms);
    QVERIFY(ran.empty());
    clock.advance(1ms);
    QCOMPARE(ran, std::vector<int>{0});
  }

  // Slices come one at a time with a gap between them; a frame between two
  // slices makes the next wait for quiet again.
  void runsInSlicesThatYieldToFrames() {
    test::ManualClock clock;
    std::vector<int> ran;
    GlyphWarmup warmup(recording(ran, 4), kPacing);
    warmup.start();
    clock.advance(1000ms);
    QCOMPARE(ran.size(), 1u);
    clock.advance(49ms);
    QCOMPARE(ran.size(), 1u);
    clock.advance(1ms);
    QCOMPARE(ran.size(), 2u);

    warmup.noteActivity();
    clock.advance(999ms);
    QCOMPARE(ran.size(), 2u);
    clock.advance(1ms);
    QCOMPARE(ran, (std::vector<int>{0, 1, 2}));
    QCOMPARE(warmup.remaining(), 1);
  }

  // After the last slice it has ended for good: no timer left running (so an
  // idle program stays idle), and frames start nothing again.
  void endsAfterTheLastSlice() {
    test::ManualClock clock;
    std::vector<int> ran;
    GlyphWarmup warmup(recording(ran, 3), kPacing);
    QSignalSpy ended(&warmup, &GlyphWarmup::ended);
    warmup.start();
    clock.advance(1s);
    QVERIFY(warmup.isRunning());
    clock.advance(1s);
    QCOMPARE(ran, (std::vector<int>{0, 1, 2}));
    QCOMPARE(ended.count(), 1);
    QVERIFY(warmup.hasEnded());
    QCOMPARE(clock.active(), 0);

    warmup.noteActivity();
    warmup.start();
    QCOMPARE(clock.active(), 0);
    clock.advance(10s);
    QCOMPARE(ran.size(), 3u);
    QCOMPARE(ended.count(), 1);
  }

  // Stopped (the program quits): no slice runs afterwards, also when the stop
  // comes from inside a slice; with nothing to do it ends at once.
  void stopsWhenAsked_data() {
    QTest::addColumn<int>("stopInsideSlice");  // -1: stopped from outside after the first slice
    QTest::addColumn<std::vector<int>>("expected");
    QTest::newRow("from outside") << -1 << std::vector<int>{0};
    QTest::newRow("inside the first slice") << 0 << std::vector<int>{0};
    QTest::newRow("inside the second slice") << 1 << std::vector<int>{0, 1};
  }
  void stopsWhenAsked() {
    QFETCH(int, stopInsideSlice);
    QFETCH(std::vector<int>, expected);
    test::ManualClock clock;
    std::vector<int> ran;
    GlyphWarmup* self = nullptr;
    std::vector<GlyphWarmup::Slice> slices;
    for (int i = 0; i < 4; ++i)
      slices.emplace_back([&, i] {
        ran.push_back(i);
        if (i == stopInsideSlice) self->stop();
      });
    GlyphWarmup warmup([&] { return std::move(slices); }, kPacing);
    self = &warmup;
    QSignalSpy ended(&warmup, &GlyphWarmup::ended);
    warmup.start();
    clock.advance(1s);
    if (stopInsideSlice < 0) warmup.stop();
    clock.advance(10s);
    warmup.noteActivity();
    clock.advance(10s);
    QCOMPARE(ran, expected);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(clock.active(), 0);
  }

  void endsAtItsFirstQuietMomentWithNothingToDo() {
    test::ManualClock clock;
    GlyphWarmup warmup([] { return std::vector<GlyphWarmup::Slice>{}; }, kPacing);
    QSignalSpy ended(&warmup, &GlyphWarmup::ended);
    warmup.start();
    QCOMPARE(ended.count(), 0);
    clock.advance(1s);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(clock.active(), 0);
  }

  // One slice per font and language, each laying out (and drawing, for the
  // software renderer) the language's sample without a window.
  void slicesCoverEveryFontAndLanguage_data() {
    QTest::addColumn<std::optional<qreal>>("raster");
    QTest::newRow("laid out") << std::optional<qreal>();
    QTest::newRow("drawn at 1") << std::optional<qreal>(1);
    QTest::newRow("drawn at 2") << std::optional<qreal>(2);
  }
  void slicesCoverEveryFontAndLanguage() {
    QFETCH(std::optional<qreal>, raster);
    const QList<QFont> fonts{QFont(QStringLiteral("Geist"), 10), QFont(QStringLiteral("Geist"), 11, QFont::DemiBold)};
    const std::vector<GlyphWarmup::Slice> slices =
        GlyphWarmup::slicesFor(fonts, {QStringLiteral("ar"), QStringLiteral("de"), QStringLiteral("xx")}, raster);
    QCOMPARE(slices.size(), 6u);
    for (const GlyphWarmup::Slice& slice : slices) slice();
  }

  // With a window, a slice also lays its sample out where the window is
  // drawn; one that runs once the window is gone does only its own part.
  void slicesForAWindowRunWithOrWithoutIt() {
    const QList<QFont> fonts{QFont(QStringLiteral("Geist"), 10)};
    auto window = std::make_unique<QQuickWindow>();
    window->resize(50, 50);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const std::vector<GlyphWarmup::Slice> slices =
        GlyphWarmup::slicesFor(fonts, {QStringLiteral("ar"), QStringLiteral("de")}, std::nullopt, window.get());
    QCOMPARE(slices.size(), 2u);
    slices[0]();
    QSignalSpy swapped(window.get(), &QQuickWindow::frameSwapped);
    window->update();
    QTRY_VERIFY(swapped.count() > 0);
    window.reset();
    slices[1]();
  }

  // The fonts a scene's texts are set in, found however deep (a list's rows
  // included, shown or not) and whatever kind of text; one per face and
  // size: a letter spacing alone makes no other font.
  void findsTheFontsAScreenShows() {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
      import QtQuick
      Item {
        Text { font.pixelSize: 13; text: "a" }
        Rectangle {
          visible: false
          Item { Text { font.pixelSize: 13; font.letterSpacing: 2; text: "b" } }
          TextInput { font.pixelSize: 20; font.bold: true }
        }
        ListView {
          width: 100; height: 100
          model: 2
          delegate: TextEdit { font.pixelSize: 17; text: "row " + index }
        }
      }
    )",
                      QUrl(QStringLiteral("qrc:/glyph_warmup_test/Scene.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    const QList<QFont> fonts = GlyphWarmup::fontsShownIn(root.get());
    QList<int> sizes;
    for (const QFont& font : fonts) sizes.append(font.pixelSize());
    QCOMPARE(sizes, (QList<int>{13, 20, 17}));
    QVERIFY(fonts.at(1).bold());
    QCOMPARE(GlyphWarmup::fontsShownIn(root.get(), 2).size(), 2);
    QVERIFY(GlyphWarmup::fontsShownIn(nullptr).isEmpty());
  }
};

QTEST_MAIN(TestGlyphWarmup)
#include "tst_glyph_warmup.moc"
