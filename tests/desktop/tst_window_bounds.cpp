// The main window's bounds over a fake window manager: restoring where a
// screen can reach them, the default size, saving 400 ms after the last
// change (on the test's clock), maximised and minimised windows, the flush
// at close and unreadable stored values.

#include <QPointer>
#include <QTest>

#include "platform/desktop_window.h"
#include "util/preferences.h"
#include "support/api_test_support.h"
#include "support/manual_clock.h"
#include "desktop/fake_window_manager.h"

using namespace tavro;
using test::FakeWindowManager;
using test::ManualClock;

namespace {

// Tests write and read this entry directly, so it must be the same key the desktop window stores
// its bounds under.
const QString kBoundsKey = QStringLiteral("tavro.window_bounds");

}  // namespace

// Each test builds its own preferences and fake manager and declares the window after them, so the
// window is destroyed before the objects it was given. Only initOnce goes through the process-wide
// instance.
class TestWindowBounds : public QObject {
  Q_OBJECT

 private slots:
  void decodes_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("max");
    QTest::newRow("whole") << R"({"x":10,"y":20,"w":900,"h":600,"max":true})" << true << QRectF(10, 20, 900, 600) << true;
    // 240 by 280 is the smallest size accepted, and the position may be negative or fractional.
    QTest::newRow("fractions") << R"({"x":-1.5,"y":0.25,"w":240,"h":280})" << true << QRectF(-1.5, 0.25, 240, 280) << false;
    // Only the JSON value true counts as maximised. Text or a number in its place reads as false,
    // and the rest of the entry is still used.
    QTest::newRow("max as text") << R"({"x":0,"y":0,"w":900,"h":600,"max":"true"})" << true << QRectF(0, 0, 900, 600) << false;
    QTest::newRow("max as 1") << R"({"x":0,"y":0,"w":900,"h":600,"max":1})" << true << QRectF(0, 0, 900, 600) << false;
    // One unit below the limit refuses the whole entry; the size is not raised to 240.
    QTest::newRow("239 wide") << R"({"x":0,"y":0,"w":239,"h":600})" << false << QRectF() << false;
    QTest::newRow("279 high") << R"({"x":0,"y":0,"w":900,"h":279})" << false << QRectF() << false;
    QTest::newRow("not JSON") << "{x:1" << false << QRectF() << false;
    QTest::newRow("a list") << "[1,2,3,4]" << false << QRectF() << false;
    // Coordinates must be JSON numbers; text holding digits is not converted.
    QTest::newRow("x as text") << R"({"x":"0","y":0,"w":900,"h":600})" << false << QRectF() << false;
    QTest::newRow("missing h") << R"({"x":0,"y":0,"w":900})" << false << QRectF() << false;
    QTest::newRow("empty") << "" << false << QRectF() << false;
  }
  void decodes() {
    QFETCH(QString, stored);
    QFETCH(bool, read);
    const auto bounds = SavedWindowBounds::decode(stored);
    QCOMPARE(bounds.has_value(), read);
    // Refused rows carry mere placeholders for the rectangle and the flag, and reading through the
    // empty optional below would be undefined.
    if (!read) return;
    QFETCH(QRectF, rect);
    QFETCH(bool, max);
    QCOMPARE(bounds->rect, rect);
    QCOMPARE(bounds->max, max);
  }

  void encodesInItsOrder() {
    const SavedWindowBounds bounds{QRectF(12.5, -3, 900, 640), true};
    // Compares the whole text, so the order of the keys and the number form (12.5, but -3 and 900
    // without decimals) are fixed too.
    QCOMPARE(bounds.encode(), QStringLiteral(R"({"x":12.5,"y":-3,"w":900,"h":640,"max":true})"));
    QCOMPARE(SavedWindowBounds::decode(bounds.encode())->rect, bounds.rect);
  }

  void defaultSize_data() {
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QSizeF>("expected");
    // Nine tenths of each side: 1000 gives 900 and 700 gives 630.
    QTest::newRow("1000 by 700") << QSizeF(1000, 700) << QSizeF(900, 630);
    // Nine tenths would be 2304 by 1260, so both sides stop at the upper limit of 1200 by 800.
    QTest::newRow("2560 by 1400") << QSizeF(2560, 1400) << QSizeF(1200, 800);
    // Nine tenths would be 450 by 450, which is raised to the lower limit of 480 by 560 even
    // though 560 is higher than the screen.
    QTest::newRow("500 by 500") << QSizeF(500, 500) << QSizeF(480, 560);
    // A default QSizeF is invalid, not zero by zero; without a usable screen size the upper limit
    // is taken.
    QTest::newRow("empty") << QSizeF() << QSizeF(1200, 800);
  }
  void defaultSize() {
    QFETCH(QSizeF, screen);
    QFETCH(QSizeF, expected);
    QCOMPARE(fitDefaultWindowSize(screen), expected);
  }

  // Where the window opens for what was stored and the screens there are.
  void restores_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<QRectF>>("screens");  // visible areas; the first is primary
    QTest::addColumn<bool>("screensFail");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<bool>("maximised");
    const QList<QRectF> one{QRectF(0, 0, 2560, 1400)};
    // Centred on the first screen: (2560 - 1200) / 2 = 680 and (1400 - 800) / 2 = 300.
    const QRectF centredDefault(680, 300, 1200, 800);
    QTest::newRow("239 wide: default, centred")
        << R"({"x":100,"y":100,"w":239,"h":600,"max":false})" << one << false << centredDefault << false;
    // The visible corner is 2560 - 2440 = 120 wide and 1400 - 1376 = 24 high, just enough to stay
    // where it was.
    QTest::newRow("title band overlapping by 120 by 24 stays")
        << R"({"x":2440,"y":1376,"w":800,"h":600,"max":false})" << one << false << QRectF(2440, 1376, 800, 600)
        << false;
    QTest::newRow("overlap of 119 moves")
        << R"({"x":2441,"y":1376,"w":800,"h":600,"max":false})" << one << false << centredDefault << false;
    QTest::newRow("on a removed screen: primary")
        << R"({"x":3000,"y":100,"w":800,"h":600,"max":false})" << one << false << centredDefault << false;
    // The same stored bounds as in the row above. They now lie on the second screen, which begins
    // at x = 2560, so nothing moves.
    QTest::newRow("second screen kept")
        << R"({"x":3000,"y":100,"w":800,"h":600,"max":false})"
        << QList<QRectF>{QRectF(0, 0, 2560, 1400), QRectF(2560, 0, 1920, 1080)} << false
        << QRectF(3000, 100, 800, 600) << false;
    // When the screens cannot be read there is nothing to check the position against, so even a
    // far-off one is kept.
    QTest::newRow("screens unreadable: used as stored")
        << R"({"x":9000,"y":9000,"w":800,"h":600,"max":false})" << one << true << QRectF(9000, 9000, 800, 600)
        << false;
    QTest::newRow("maximised: its size, then maximised")
        << R"({"x":50,"y":60,"w":900,"h":700,"max":true})" << one << false << QRectF(50, 60, 900, 700) << true;
    QTest::newRow("not JSON: default") << "not json" << one << false << centredDefault << false;
  }
  void restores() {
    QFETCH(QString, stored);
    QFETCH(QList<QRectF>, screens);
    QFETCH(bool, screensFail);
    QFETCH(QRectF, expected);
    QFETCH(bool, maximised);
    MemoryPreferences prefs;
    prefs.setString(kBoundsKey, stored);
    FakeWindowManager manager;
    // The fake comes with screens of its own, which would otherwise be mixed with those of the
    // row.
    manager.screenList.clear();
    for (const QRectF& area : screens) manager.screenList.append({area.topLeft(), area.size(), area.size()});
    manager.screensFail = screensFail;
    DesktopWindow window(prefs, manager);
    QVERIFY(window.setUp());
    QCOMPARE(manager.rect, expected);
    QCOMPARE(manager.maximised, maximised);
    // Larger than the 240 by 280 that decoding accepts: the stored limit and the window's own
    // minimum are separate rules.
    QCOMPARE(manager.minimum, QSizeF(480, 560));
    // Restoring writes nothing.
    QCOMPARE(prefs.getString(kBoundsKey), std::optional<QString>(stored));
  }

  void savesOnceAfterTheLastMove() {
    // Not handed to the window: the save timer follows this clock simply because it exists, so it
    // is created before anything can start a timer.
    ManualClock clock;
    MemoryPreferences prefs;
    FakeWindowManager manager;
    DesktopWindow window(prefs, manager);
    QVERIFY(window.setUp());
    int writes = 0;
    // Ten moves within 300 ms: one write, 400 ms after the last.
    for (int i = 0; i < 10; ++i) {
      // Each move starts the 400 ms again. The last one sets x to 109, the value expected in the
      // saved text.
      manager.moveTo(QPointF(100 + i, 200));
      clock.advance(std::chrono::milliseconds(30));
      if (prefs.contains(kBoundsKey)) ++writes;
    }
    QCOMPARE(writes, 0);
    // The loop already let 30 ms pass after the last move, so this reaches 399 ms, and the single
    // millisecond below completes the 400.
    clock.advance(std::chrono::milliseconds(369));
    QVERIFY(!prefs.contains(kBoundsKey));
    clock.advance(std::chrono::milliseconds(1));
    QCOMPARE(*prefs.getString(kBoundsKey), QStringLiteral(R"({"x":109,"y":200,"w":1200,"h":800,"max":false})"));

    // Maximised: "max" with the size from before.
    manager.rect = QRectF(0, 0, 1920, 1040);
    // The manager now reports the full-screen rectangle, yet the saved entry must keep the earlier
    // one, so that leaving the maximised state later has a size to return to.
    manager.maximize();
    clock.advance(std::chrono::milliseconds(400));
    QCOMPARE(*prefs.getString(kBoundsKey), QStringLiteral(R"({"x":109,"y":200,"w":1200,"h":800,"max":true})"));

    // Minimised or full screen: nothing changes.
    const QString before = *prefs.getString(kBoundsKey);
    // Cleared so that the minimised flag alone must hold back the save; -32000 is where Windows
    // parks minimised windows.
    manager.maximised = false;
    manager.minimised = true;
    manager.moveTo(QPointF(-32000, -32000));
    clock.advance(std::chrono::milliseconds(400));
    QCOMPARE(*prefs.getString(kBoundsKey), before);
    manager.minimised = false;
    manager.fullScreen = true;
    manager.moveTo(QPointF(0, 0));
    clock.advance(std::chrono::milliseconds(400));
    QCOMPARE(*prefs.getString(kBoundsKey), before);
  }

  // A move 100 ms before the window closes is kept.
  void closingFlushesThePendingSave() {
    ManualClock clock;
    MemoryPreferences prefs;
    FakeWindowManager manager;
    DesktopWindow window(prefs, manager);
    QVERIFY(window.setUp());
    manager.moveTo(QPointF(300, 200));
    clock.advance(std::chrono::milliseconds(300));
    // The signal is emitted directly and no time passes afterwards, so the write has to happen
    // while it is being handled.
    emit manager.closing();
    QCOMPARE(*prefs.getString(kBoundsKey), QStringLiteral(R"({"x":300,"y":200,"w":1200,"h":800,"max":false})"));
    // The flush also ends the timer; otherwise it would fire again after the close.
    QCOMPARE(clock.active(), 0);
    // Nothing pending: closing writes nothing.
    prefs.remove(kBoundsKey);
    // The key was removed first, so a write here could not hide behind an equal older value.
    emit manager.closing();
    QVERIFY(!prefs.contains(kBoundsKey));
  }

  void bringsToFront() {
    MemoryPreferences prefs;
    FakeWindowManager manager;
    DesktopWindow window(prefs, manager);
    QVERIFY(window.setUp());
    manager.minimised = true;
    window.bringToFront();
    QVERIFY(!manager.minimised);
    QCOMPARE(manager.raised, 1);
  }

  // Once per process; a failed set-up leaves no instance and the window as it was.
  void initOnce() {
    // The other tests construct their windows directly, so the first init call of this process is
    // the failing one below.
    MemoryPreferences prefs;
    auto failing = std::make_unique<FakeWindowManager>();
    failing->initFails = true;
    QPointer<FakeWindowManager> first = failing.get();
    (void)test::finish(DesktopWindow::init(prefs, std::move(failing)));
    QVERIFY(!DesktopWindow::instance());
    // The rectangle is the fake's initial one. Reading it also shows that a failed init keeps the
    // manager alive.
    QCOMPARE(first->rect, QRectF(10, 10, 1200, 800));
    auto second = std::make_unique<FakeWindowManager>();
    QPointer<FakeWindowManager> later = second.get();
    (void)test::finish(DesktopWindow::init(prefs, std::move(second)));
    // Not set up again: the second manager was never used (and is gone).
    QVERIFY(!later);
    // The failed attempt used up the one set-up, so a later call with a working manager does not
    // create an instance either.
    QVERIFY(!DesktopWindow::instance());
  }
};

QTEST_GUILESS_MAIN(TestWindowBounds)
#include "tst_window_bounds.moc"
