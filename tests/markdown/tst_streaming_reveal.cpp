// The progressive reveal on a hand-stepped clock: who animates, how fast the
// hidden text is uncovered, repaints at most every 33 ms, surrogate pairs,
// rewrites, reduced motion and the keys remembered for the process.

#include <QTest>
#include <cmath>

#include "markdown/markdown_document.h"
#include "markdown/streaming_reveal.h"

using tavro::StreamingReveal;

namespace {

// A ticker stepped by the test.
class ManualTicker : public tavro::FrameTicker {
 public:
  void start() override { running_ = true; }
  void stop() override { running_ = false; }
  bool isRunning() const override { return running_; }
  void at(qint64 elapsedUs) { fire(elapsedUs); }

 private:
  bool running_ = false;
};

class Clock {
 public:
  Clock() {
    saved_ = tavro::frameTickerFactory;
    tavro::frameTickerFactory = [this] {
      auto ticker = std::make_unique<ManualTicker>();
      last = ticker.get();
      return ticker;
    };
  }
  ~Clock() { tavro::frameTickerFactory = saved_; }

  // Frames at a rate until a time (seconds since the ticker started), or
  // until the ticker stops.
  void runUntil(double seconds, double fps = 60) {
    for (; last && last->isRunning() && elapsed_ < seconds * 1e6;) {
      elapsed_ += std::llround(1e6 / fps);
      last->at(elapsed_);
    }
  }
  void restart() { elapsed_ = 0; }
  double elapsedS() const { return double(elapsed_) / 1e6; }

  ManualTicker* last = nullptr;

 private:
  tavro::FrameTickerFactory saved_;
  qint64 elapsed_ = 0;
};

QString letters(int n) { return QString(n, QLatin1Char('a')); }

std::unique_ptr<StreamingReveal> reveal(const QString& text, bool live, bool fresh, const QString& key,
                                        tavro::MarkdownDocument* doc = nullptr) {
  auto r = std::make_unique<StreamingReveal>();
  r->setText(text);
  r->setLive(live);
  r->setFresh(fresh);
  r->setRevealKey(key);
  r->setDocument(doc);
  r->componentComplete();
  return r;
}

}  // namespace

class TestStreamingReveal : public QObject {
  Q_OBJECT

 private slots:
  void historyShowsWholeWithoutTicking() {
    Clock clock;
    tavro::MarkdownDocument doc;
    auto r = reveal(QStringLiteral("# Old reply\n\ntext"), false, false, QStringLiteral("k-history"), &doc);
    QCOMPARE(r->shownLength(), r->text().size());
    QCOMPARE(doc.text(), r->text());
    QVERIFY(!r->ticking());
    QCOMPARE(clock.last, nullptr);
  }

  void speedOfAFinishedFreshReply_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<double>("seconds");
    // At the floor of 220 a second.
    QTest::newRow("100 characters") << 100 << 0.45;
    QTest::newRow("330 characters") << 330 << 1.5;
    // The speed falls with the hidden amount down to the floor.
    QTest::newRow("2,200 characters") << 2200 << 4.3;
  }
  void speedOfAFinishedFreshReply() {
    QFETCH(int, length);
    QFETCH(double, seconds);
    Clock clock;
    auto r = reveal(letters(length), false, true, QStringLiteral("k-speed-%1").arg(length));
    QCOMPARE(r->shownLength(), 0);
    QVERIFY(r->ticking());
    clock.runUntil(10);
    QCOMPARE(r->shownLength(), length);
    QVERIFY(!r->ticking());
    QVERIFY2(std::abs(clock.elapsedS() - seconds) < 0.05, qPrintable(QString::number(clock.elapsedS())));
  }

  void repaintsAtMostEvery33ms() {
    Clock clock;
    tavro::MarkdownDocument doc;
    auto r = reveal(letters(2200), false, true, QStringLiteral("k-paint"), &doc);
    const int before = r->repaints();
    clock.runUntil(1.0, 240);
    // About 30 a second however fast the frames come.
    QVERIFY2(r->repaints() - before <= 31, qPrintable(QString::number(r->repaints() - before)));
    QVERIFY(r->repaints() - before >= 25);
    QCOMPARE(doc.text().size(), r->shownLength());
    // The last step paints at once when it reaches the end.
    clock.runUntil(10, 240);
    QCOMPARE(doc.text().size(), 2200);
  }

  void neverSplitsASurrogatePair() {
    const QString text = QStringLiteral("ab\U0001F600cd");
    QCOMPARE(StreamingReveal::cutFor(text, 3.7), 2);  // inside the pair: before it
    QCOMPARE(StreamingReveal::cutFor(text, 4.0), 4);
    QCOMPARE(StreamingReveal::cutFor(text, -1), 0);
    QCOMPARE(StreamingReveal::cutFor(text, 99), text.size());
  }

  void rewriteShrinksToTheCommonPrefix() {
    Clock clock;
    auto r = reveal(letters(100) + QStringLiteral("xyz"), true, true, QStringLiteral("k-rewrite"));
    clock.runUntil(10);
    QCOMPARE(r->shownLength(), 103);
    r->setText(letters(50) + QStringLiteral("bbbbbbbbbb"));
    QCOMPARE(r->shownLength(), 50);
    QVERIFY(r->ticking());
    // The ticker starts from zero again: the first frames move by their own
    // time (two frames, the first repaint after 33 ms), not by the pause's.
    clock.restart();
    clock.runUntil(1.0 / 60);
    QCOMPARE(r->shownLength(), 50);
    clock.runUntil(2.0 / 60);
    QCOMPARE(r->shownLength(), 57);
    clock.runUntil(10);
    QCOMPARE(r->shownLength(), 60);
  }

  void reducedMotionShowsEverything() {
    Clock clock;
    auto r = reveal(letters(500), true, true, QStringLiteral("k-reduced"));
    QVERIFY(r->ticking());
    r->setReducedMotion(true);
    QCOMPARE(r->shownLength(), 500);
    clock.runUntil(1.0 / 60);  // stops on its next frame
    QVERIFY(!r->ticking());
    r->setText(letters(800));
    QCOMPARE(r->shownLength(), 800);
  }

  void remembersRepliesUncoveredAfterTheirStream() {
    Clock clock;
    const QString key = QStringLiteral("k-remember");
    auto r = reveal(letters(300), true, true, key);
    clock.runUntil(10);
    // Still live and fully shown: not remembered, later text animates.
    QCOMPARE(r->shownLength(), 300);
    QVERIFY(!StreamingReveal::isRevealed(key));
    r->setText(letters(600));
    QVERIFY(r->ticking());
    r->setLive(false);
    clock.restart();
    clock.runUntil(10);
    QVERIFY(StreamingReveal::isRevealed(key));
    // A new view of the same reply shows all of it at once.
    auto again = reveal(letters(600), false, true, key);
    QCOMPARE(again->shownLength(), 600);
    QVERIFY(!again->ticking());
  }

  void caughtUpBeforeTheStreamEndedIsRemembered() {
    // Regression: with the reveal already at the end when the stream ended, no
    // frame came to remember it, and the reply animated again on each rebuild.
    Clock clock;
    const QString key = QStringLiteral("k-caught-up");
    auto r = reveal(letters(40), true, true, key);
    clock.runUntil(10);
    QVERIFY(!r->ticking());
    r->setLive(false);
    QVERIFY(StreamingReveal::isRevealed(key));
  }
};

QTEST_GUILESS_MAIN(TestStreamingReveal)
#include "tst_streaming_reveal.moc"
