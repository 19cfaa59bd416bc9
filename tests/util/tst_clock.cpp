// The program's timers: Qt's by default, and the manual clock the tests put
// in their place, which must fire in the order real time would.

#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <vector>

#include "support/manual_clock.h"
#include "util/clock.h"

using namespace std::chrono_literals;

class TestClock : public QObject {
  Q_OBJECT

 private slots:
  void aQtOneShotIsNoLongerActiveWhileItFires() {
    auto timer = tavro::makeTimer();
    int fired = 0;
    // Starts as true, so the check below fails unless the callback has really seen the timer
    // inactive.
    bool activeWhileFiring = true;
    timer->start(0ms, false, [&] {
      activeWhileFiring = timer->isActive();
      ++fired;
    });
    QVERIFY(timer->isActive());
    QTRY_COMPARE(fired, 1);
    QVERIFY(!activeWhileFiring);
    QVERIFY(!timer->isActive());
  }

  void aQtTimerRestartedKeepsOnlyItsLastCallback() {
    auto timer = tavro::makeTimer();
    QStringList fired;
    // Replaced before the event loop runs, so this callback does not get a turn; the second then
    // fires until it stops its own timer at the third entry.
    timer->start(0ms, true, [&] { fired << QStringLiteral("first"); });
    timer->start(0ms, true, [&] {
      fired << QStringLiteral("second");
      if (fired.size() == 3) timer->stop();
    });
    QTRY_COMPARE(fired.size(), 3);
    QCOMPARE(fired, (QStringList{"second", "second", "second"}));
    QVERIFY(!timer->isActive());
  }

  void aQtTimerMayBeDestroyedByItsOwnCallback() {
    auto timer = tavro::makeTimer();
    bool fired = false;
    timer->start(0ms, false, [&] {
      // Destroys the timer whose callback is running. The next line still uses the captured
      // references, so the timer must keep the callback alive until it returns.
      timer.reset();
      fired = true;
    });
    QTRY_VERIFY(fired);
    QVERIFY(!timer);
  }

  void theFactoryIsReplacedAndRestored() {
    {
      // While this object lives, makeTimer hands out timers that it drives; leaving the block
      // brings Qt's timers back.
      tavro::test::ManualClock clock;
      auto manual = tavro::makeTimer();
      bool fired = false;
      manual->start(0ms, false, [&] { fired = true; });
      QCoreApplication::processEvents();
      QVERIFY(!fired);  // only the manual clock fires it
      // advance returns how many callbacks it fired. A step of 0 ms is enough for a timer that is
      // already due.
      QCOMPARE(clock.advance(0ms), 1);
      QVERIFY(fired);
    }
    auto real = tavro::makeTimer();
    bool fired = false;
    real->start(0ms, false, [&] { fired = true; });
    QTRY_VERIFY(fired);
  }

  void theManualClockFiresInTimeOrder() {
    tavro::test::ManualClock clock;
    QStringList fired;
    // Keeps the pointer, not a copy of the text, which is fine for the string literals passed
    // here.
    const auto note = [&](const char* name) { return [&fired, name] { fired << QLatin1String(name); }; };
    std::vector<std::unique_ptr<tavro::Timer>> timers;
    for (int i = 0; i < 4; ++i) timers.push_back(tavro::makeTimer());
    tavro::Timer& spawned = *timers[3];
    timers[0]->start(300ms, false, note("slow"));
    timers[1]->start(100ms, true, [&] {
      fired << QStringLiteral("tick");
      // Started while firing at 100 ms: due at 150 ms, within this advance.
      if (fired.size() == 1) spawned.start(50ms, false, note("spawned"));
    });
    timers[2]->start(300ms, false, note("late"));
    // Three callbacks: the tick at 100 ms, the spawned one-shot at 150 ms and the tick again at
    // 200 ms.
    QCOMPARE(clock.advance(250ms), 3);
    QCOMPARE(fired, (QStringList{"tick", "spawned", "tick"}));
    // At 300 ms: the two one-shots in the order they were started, then the
    // tick, last started at 200 ms.
    QCOMPARE(clock.advance(50ms), 3);
    QCOMPARE(fired.mid(3), (QStringList{"slow", "late", "tick"}));
    // The one-shots are spent, which leaves the repeating tick with its interval of 100 ms.
    QCOMPARE(clock.active(), 1);
    QVERIFY(clock.pending(100ms));
    QVERIFY(!clock.pending(300ms));
  }

  void aTimerStoppedOrDestroyedByAnotherDoesNotFire() {
    tavro::test::ManualClock clock;
    int fired = 0;
    auto stopped = tavro::makeTimer();
    auto destroyed = tavro::makeTimer();
    auto first = tavro::makeTimer();
    // The three timers are due at the same 100 ms. This one was started first and so fires first,
    // which lets it stop one of the others and destroy the other before their turn.
    first->start(100ms, false, [&] {
      ++fired;
      stopped->stop();
      destroyed.reset();
    });
    stopped->start(100ms, false, [&] { ++fired; });
    destroyed->start(100ms, false, [&] { ++fired; });
    QCOMPARE(clock.advance(1s), 1);
    QCOMPARE(fired, 1);
    QCOMPARE(clock.active(), 0);
  }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
