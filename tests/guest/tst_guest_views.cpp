// The guest views' rules: when the nudge shows, the quota line, the limit
// card's reason, countdown and come-back line, the guest home's mode line;
// the 15 s ticker that refreshes usage once per reset moment; the countdown
// ring's drawing.

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "chat/chat_testing.h"
#include "l10n/app_localizations.h"
#include "guest/guest_home_controller.h"
#include "guest/guest_limit_card_controller.h"
#include "guest/guest_quota_line_controller.h"
#include "guest/guest_views.h"
#include "support/manual_clock.h"
#include "util/clock.h"
#include "util/format.h"
#include "guest/ring_painter_item.h"

using tavro::GuestBlock;
using tavro::GuestBlockKind;
using tavro::Json;
using tavro::test::ChatFixture;
using tavro::test::ManualClock;
namespace fake = tavro::fake;

namespace {

// Local time. Expected clock times follow from it: 61 minutes later is 11:01 AM, 225 minutes later
// is 1:45 PM.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2025-03-04T10:00:00"), Qt::ISODate);

std::string iso(const QDateTime& moment) { return moment.toString(Qt::ISODate).toStdString(); }

// `percent` uses whole-number division, 18 of 20 giving 90, so `limit` must not be 0. `minutes` is
// the window's full length, the base for the ring's share.
Json windowUsage(int used, int limit, const QDateTime& resetsAt, int minutes = 180) {
  return {{"window",
           {{"percent", used * 100 / limit},
            {"messages_used", used},
            {"messages_limit", limit},
            {"minutes", minutes},
            {"resets_at", iso(resetsAt)}}},
          {"week", {{"percent", 10}}}};
}

// A guest chat state whose usage is loaded.
struct GuestChat : ChatFixture {
  // Waits for the refresh to finish, so a test can read limits at once. The request counts as one,
  // which is why tests compare against a `before` value.
  explicit GuestChat(const Json& usage) : ChatFixture(true) {
    setUsage(usage);
    QVERIFY(tavro::test::finish(chat->conversations()->refreshUsage()).value);
  }
  size_t usageRequests() const { return requests("GET", "/api/usage"); }
};

// Rounds to the nearest pixel, so sample points should stay clear of the edges of the stroke.
QColor pixelAt(const QImage& image, double x, double y) { return image.pixelColor(qRound(x), qRound(y)); }

// A point on the ring, `degrees` clockwise from the top.
QPointF onRing(double degrees) {
  // Must match the inset of 3 on each side that the geometry test below expects for a 64 by 64
  // item.
  const double radius = 29;  // (64 - 2 × 3) / 2
  const double a = qDegreesToRadians(degrees);
  // Sine goes to x and cosine is subtracted from y because y grows downwards. 0 degrees gives (32,
  // 3), the top, and 90 degrees gives (61, 32), the right side.
  return {32 + radius * std::sin(a), 32 - radius * std::cos(a)};
}

}  // namespace

// Calls the view functions and controllers directly, with no window. Functions take the time as an
// argument, while controllers read the app's clock, which returns `now_`; tests with timers move
// `now_` first and then advance the manual clock.
class TestGuestViews : public QObject {
  Q_OBJECT

  std::unique_ptr<tavro::L10n> l10n_;
  QDateTime now_ = kNow;
  const tavro::AppLocalizations& l() const { return *l10n_->l10n(); }

 private slots:
  // Has to run before l() is used, as l() dereferences this pointer.
  void initTestCase() { l10n_ = std::make_unique<tavro::L10n>(QStringLiteral("en")); }
  void init() {
    now_ = kNow;
    tavro::setTavroNow([this] { return now_; });
  }
  // Removes the function that captured `this` before the test object can go away.
  void cleanup() { tavro::setTavroNow({}); }

  void theNudgeShowsForOneToThreeMessagesLeft_data() {
    QTest::addColumn<int>("used");
    QTest::addColumn<bool>("ipBlocked");
    QTest::addColumn<int>("nudge");  // 0: none
    QTest::newRow("4 left") << 16 << false << 0;
    QTest::newRow("3 left") << 17 << false << 3;
    QTest::newRow("2 left") << 18 << false << 2;
    QTest::newRow("1 left") << 19 << false << 1;
    QTest::newRow("0 left: the limit card instead") << 20 << false << 0;
    QTest::newRow("2 left, address blocked") << 18 << true << 0;
  }
  void theNudgeShowsForOneToThreeMessagesLeft() {
    QFETCH(int, used);
    QFETCH(bool, ipBlocked);
    QFETCH(int, nudge);
    GuestChat f(windowUsage(used, 20, kNow.addSecs(45 * 60)));
    if (ipBlocked) {
      // Replaces the fake's answer to a sent message with a 429 whose scope is the guest's
      // address. It must be set before sending, since the answer is what marks the guest as
      // blocked.
      f.svc.on("POST", "/api/conversations/([^/]+)/messages",
               fake::Response::json({{"code", "rate_limited"}, {"scope", "guest_ip"}}, 429));
      QVERIFY(f.sendAndWait(QStringLiteral("Bonjour")));
      QVERIFY(f.chat->guestLimits()->ipBlocked());
    }
    const auto given = tavro::guestNudgeFor(*f.chat->guestLimits(), kNow);
    // No nudge is counted as 0, the same value the rows use for none.
    QCOMPARE(given ? int(given->questionsLeft) : 0, nudge);
  }

  void noUsageNoNudgeNoLine() {
    // The plain fixture is used because GuestChat would load usage. Without it neither the nudge
    // nor the line may guess a number.
    ChatFixture f(true);
    QVERIFY(!tavro::guestNudgeFor(*f.chat->guestLimits(), kNow));
    tavro::GuestQuotaLineController line;
    line.setGuestLimits(f.chat->guestLimits());
    line.setConversations(f.chat->conversations());
    QCOMPARE(line.text(), QString());
  }

  void theQuotaLine_data() {
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("resetMinutes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warm");
    QTest::newRow("18 of 20, reset in 45 min") << 18 << 45 << "2 free messages left · resets in 45 min" << true;
    QTest::newRow("4 left: the accent dot") << 16 << 45 << "4 free messages left · resets in 45 min" << false;
    QTest::newRow("1 left") << 19 << 5 << "1 free message left · resets in 5 min" << true;
    // -5 puts the reset at 9:55, before now, so the part after the separator is left out.
    QTest::newRow("a reset past: messages only") << 10 << -5 << "10 free messages left" << false;
  }
  void theQuotaLine() {
    QFETCH(int, used);
    QFETCH(int, resetMinutes);
    QFETCH(QString, text);
    QFETCH(bool, warm);
    GuestChat f(windowUsage(used, 20, kNow.addSecs(resetMinutes * 60)));
    tavro::GuestQuotaLineController line;
    line.setGuestLimits(f.chat->guestLimits());
    line.setConversations(f.chat->conversations());
    // The line was never shown here: its text is ready once limits and conversations are set,
    // without a running timer.
    QCOMPARE(line.text(), text);
    QCOMPARE(line.warm(), warm);
  }

  void resetMomentsInWords() {
    // More than an hour away: the moment itself.
    const QDateTime later = kNow.addSecs(3 * 3600);
    // Three hours is past the range worded in minutes, so the expected text names the moment. 0
    // messages left also checks the low end of the warm colour.
    const tavro::GuestQuotaLineView view = tavro::guestQuotaLine(l(), 0, later, kNow);
    QCOMPARE(view.text, l().guestQuestionsLeft(0) + QStringLiteral(" · ") +
                            l().guestResetsWhen(tavro::formatResetMoment(l(), later, kNow)));
    QVERIFY(view.warm);
  }

  void theLimitCard_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("endMinutes");  // -1: unknown
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("ring");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("ringLabel");
    QTest::addColumn<QString>("backLine");
    const QString used = QStringLiteral("Your 20 free messages are used up for now.");
    // 30 / 180 = 1/6 of the ring. The window's last hour is counted in minutes.
    QTest::newRow("window ending in 30 min of 180")
        << int(GuestBlockKind::window) << 30 << used << true << 1.0 / 6 << "30 min"
        << "Or come back in 30 min: your free messages will be back.";
    QTest::newRow("window ending in 60 min") << int(GuestBlockKind::window) << 60 << used << true << 1.0 / 3
                                             << "60 min" << "Or come back in 60 min: your free messages will be back.";
    // One minute over the hour turns the ring off, with progress 0 and an empty label, and the
    // come-back line names a clock time: 10:00 plus 61 minutes.
    QTest::newRow("61 min: the sparkle") << int(GuestBlockKind::window) << 61 << used << false << 0.0 << ""
                                         << "Or come back at 11:01 AM: your free messages will be back.";
    QTest::newRow("week ending in two days")
        << int(GuestBlockKind::week) << 2 * 24 * 60 << "You've reached this week's limit without an account" << false
        << 0.0 << "" << QStringLiteral("Or come back %1: your free messages will be back.")
                            .arg(tavro::formatResetMoment(l(), kNow.addDays(2), kNow));
    // Without a known end there is nothing to count down to, so the come-back line is empty as
    // well.
    QTest::newRow("address block without end") << int(GuestBlockKind::ip) << -1
                                                << "You've reached today's usage limit without an account." << false
                                                << 0.0 << "" << "";
  }
  void theLimitCard() {
    // The kind travels as an int, which test data columns accept without registering the enum, and
    // is cast back below.
    QFETCH(int, kind);
    QFETCH(int, endMinutes);
    QFETCH(QString, reason);
    QFETCH(bool, ring);
    QFETCH(double, progress);
    QFETCH(QString, ringLabel);
    QFETCH(QString, backLine);
    // A negative number of minutes stands for an unknown end and becomes an empty optional.
    const std::optional<QDateTime> end =
        endMinutes < 0 ? std::nullopt : std::optional<QDateTime>(kNow.addSecs(endMinutes * 60));
    const GuestBlock block(GuestBlockKind(kind), end);
    // The usage keeps its reset at 30 minutes in every row. The row ending in 60 still expects 60
    // / 180 = 1/3, so the countdown has to follow the block's end and not the usage.
    const tavro::Usage usage = tavro::Usage::fromJson(windowUsage(20, 20, kNow.addSecs(30 * 60)));
    const tavro::GuestLimitView view = tavro::guestLimitView(l(), block, usage, kNow);
    QCOMPARE(view.reason, reason);
    QCOMPARE(view.ring, ring);
    QCOMPARE(view.progress, progress);
    QCOMPARE(view.ringLabel, ringLabel);
    QCOMPARE(view.backLine, backLine);
  }

  void theModeLineNamesTheWindow_data() {
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("line");
    const QString tail = QStringLiteral(", for your questions and web searches");
    // An empty object falls back to 20 messages and 180 minutes.
    QTest::newRow("default usage") << "{}" << "No account · 20 free messages every 3 hours" + tail;
    // 90 is not a whole number of hours, so it stays in minutes; 60, 120 and 180 are worded in
    // hours.
    QTest::newRow("90 minutes") << R"({"window":{"minutes":90,"messages_limit":5}})"
                                << "No account · 5 free messages every 90 minutes" + tail;
    QTest::newRow("60 minutes") << R"({"window":{"minutes":60,"messages_limit":1}})"
                                << "No account · 1 free message every 1 hour" + tail;
    // Only the minutes are given, so the message count comes from the default while the window
    // does not.
    QTest::newRow("120 minutes") << R"({"window":{"minutes":120}})"
                                 << "No account · 20 free messages every 2 hours" + tail;
  }
  void theModeLineNamesTheWindow() {
    QFETCH(QString, usage);
    QFETCH(QString, line);
    QCOMPARE(tavro::guestModeLine(l(), tavro::Usage::fromJson(Json::parse(usage.toStdString()))), line);
    // Usage that has not been loaded reads the same as usage with no fields.
    QCOMPARE(tavro::guestModeLine(l(), std::nullopt), tavro::guestModeLine(l(), tavro::Usage::fromJson(Json::object())));
  }

  void usageIsRefreshedOncePerResetMoment() {
    // Declared before the line, so it is in place when the line's timer starts and outlives it.
    ManualClock clock;
    GuestChat f(windowUsage(18, 20, kNow.addSecs(45 * 60)));
    tavro::GuestQuotaLineController line;
    line.setGuestLimits(f.chat->guestLimits());
    line.setConversations(f.chat->conversations());
    QCOMPARE(clock.active(), 0);  // not before it is shown
    line.setShown(true);
    QCOMPARE(clock.active(), 1);
    const size_t before = f.usageRequests();
    // Ticks before the moment only rebuild: the minutes advance.
    now_ = kNow.addSecs(15 * 60);
    clock.advance(tavro::GuestTicker::kPeriod);
    // 45 - 15 = 30: the text moves on with the clock alone, without asking the service.
    QCOMPARE(line.text(), QStringLiteral("2 free messages left · resets in 30 min"));
    QCOMPARE(f.usageRequests(), before);
    // The first tick at the moment refreshes usage, later ones do not.
    now_ = kNow.addSecs(45 * 60);
    // Set before the tick that sends the request. The new reset is the old one plus a full window:
    // 45 + 180 = 225 minutes.
    f.setUsage(windowUsage(0, 20, kNow.addSecs(225 * 60)));
    clock.advance(tavro::GuestTicker::kPeriod);
    // The tick only starts the request; events have to run until the answer has changed the
    // limits.
    QVERIFY(tavro::test::runUntil([&] { return f.chat->guestLimits()->questionsLeft() == 20; }));
    for (int i = 0; i < 4; ++i) clock.advance(tavro::GuestTicker::kPeriod);
    // The condition is never true, so this simply runs events for 50 ms and gives an unwanted
    // request time to show up. Its result is of no use.
    tavro::test::runUntil([] { return false; }, 50);
    QCOMPARE(f.usageRequests(), before + 1);
    // The new reset is 180 minutes away, more than an hour, so the line names the time.
    QCOMPARE(line.text(), QStringLiteral("20 free messages left · resets at 1:45 PM"));
    // A hidden line stops its timer; a tick that still comes is ignored.
    line.setShown(false);
    QCOMPARE(clock.active(), 0);
    // One minute past the new reset, so a line that was still shown would have a reason to
    // refresh. The direct tick() then proves that being hidden is what stops it.
    now_ = kNow.addSecs(226 * 60);
    line.tick();
    QCOMPARE(f.usageRequests(), before + 1);
  }

  void anAbsentMomentNeverRefreshesButRebuilds() {
    ManualClock clock;
    // 100 percent without `resets_at` gives a block whose end is not known.
    GuestChat f(Json{{"window", {{"percent", 100}, {"minutes", 180}}}});  // blocked, end unknown
    tavro::GuestLimitCardController card;
    card.setGuestLimits(f.chat->guestLimits());
    card.setConversations(f.chat->conversations());
    card.setShown(true);
    QCOMPARE(card.reason(), l().guestLimitUsed(20));
    // With no reset moment there is none to remember as handled.
    QVERIFY(!card.ticker().refreshedFor());
    const size_t before = f.usageRequests();
    QSignalSpy ticked(&card.ticker(), &tavro::GuestTicker::ticked);
    now_ = kNow.addDays(1);
    QCOMPARE(clock.advance(tavro::GuestTicker::kPeriod), 1);
    QCOMPARE(clock.advance(tavro::GuestTicker::kPeriod), 1);
    // Both ticks reach the card's listeners even a day later, yet no request follows, because
    // there is no moment that could have passed.
    QCOMPARE(ticked.size(), 2);
    QCOMPARE(f.usageRequests(), before);
  }

  void theCountdownRunsAndTheEndLiftsTheBlock() {
    ManualClock clock;
    const Json blocked = windowUsage(20, 20, kNow.addSecs(30 * 60));
    GuestChat f(blocked);
    tavro::GuestLimitCardController card;
    card.setGuestLimits(f.chat->guestLimits());
    card.setConversations(f.chat->conversations());
    card.setShown(true);
    QCOMPARE(card.ringLabel(), QStringLiteral("30 min"));
    QCOMPARE(card.progress(), 1.0 / 6);
    now_ = kNow.addSecs(60);
    clock.advance(tavro::GuestTicker::kPeriod);
    QCOMPARE(card.ringLabel(), QStringLiteral("29 min"));
    const size_t before = f.usageRequests();
    // Ticks seldom fall exactly on the end, so this one comes 5 seconds after it and must still
    // count as the end.
    now_ = kNow.addSecs(30 * 60 + 5);
    f.setUsage(windowUsage(0, 20, kNow.addSecs(210 * 60)));
    clock.advance(tavro::GuestTicker::kPeriod);
    QVERIFY(tavro::test::runUntil([&] { return f.chat->guestLimits()->questionsLeft() == 20; }));
    // The block lifts through the refreshed usage, which now reports 0 used and a reset 210
    // minutes after kNow.
    QVERIFY(!f.chat->guestLimits()->guestBlock());
    clock.advance(tavro::GuestTicker::kPeriod);
    clock.advance(tavro::GuestTicker::kPeriod);
    tavro::test::runUntil([] { return false; }, 50);
    QCOMPARE(f.usageRequests(), before + 1);
  }

  void theHomeFollowsBlockAndReply() {
    GuestChat f(windowUsage(20, 20, kNow.addSecs(30 * 60)));
    tavro::GuestHomeController home;
    home.setGuestLimits(f.chat->guestLimits());
    home.setConversations(f.chat->conversations());
    // The home depends on replies as well as limits: questions are off while blocked and also
    // while a reply is running.
    home.setReplies(f.chat->replies());
    QVERIFY(home.blocked());
    QVERIFY(!home.questionsEnabled());
    f.setUsage(windowUsage(2, 20, kNow.addSecs(30 * 60)));
    // Only the service's data changes here. The home is not set up again and has to pick up the
    // new limits by itself.
    QVERIFY(tavro::test::finish(f.chat->conversations()->refreshUsage()).value);
    QVERIFY(!home.blocked());
    QVERIFY(home.questionsEnabled());
    // A question sent while typing leaves the composer's text alone.
    f.chat->composer()->setText(QStringLiteral("half a thought"));
    home.ask(l().suggestPlanText());
    // Checked straight after ask() and before idle(), while the reply is still running; afterwards
    // the questions' disabled state could not be seen.
    QVERIFY(f.chat->replies()->replyInProgress());
    QVERIFY(!home.questionsEnabled());
    QVERIFY(f.idle());
    QCOMPARE(f.chat->openMessages().first().content(), l().suggestPlanText());
    QCOMPARE(f.chat->composer()->text(), QStringLiteral("half a thought"));
  }

  void theRingDrawsTheShareLeft_data() {
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("sweep");
    QTest::newRow("30 of 180 minutes") << 1.0 / 6 << 60.0;
    QTest::newRow("nothing: the track only") << 0.0 << 0.0;
    // A share above 1 is cut to the full circle: 1.5 gives 360 degrees, not 540.
    QTest::newRow("over 1: the whole circle") << 1.5 << 360.0;
  }
  void theRingDrawsTheShareLeft() {
    QFETCH(double, progress);
    QFETCH(double, sweep);
    const tavro::RingGeometry geometry = tavro::ringGeometry(QSizeF(64, 64), progress);
    // 3 is taken off each side for the stroke: 64 - 6 = 58.
    QCOMPARE(geometry.rect, QRectF(3, 3, 58, 58));
    QCOMPARE(geometry.sweepDegrees, sweep);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The colours are given as track, arc and dot. Three distinct ones let a single pixel tell
    // which part was drawn there.
    const tavro::RingColors colors{Qt::blue, Qt::red, Qt::green};
    tavro::paintRing(painter, QSizeF(64, 64), progress, colors);
    // Painting has to be finished before the image's pixels are read.
    painter.end();
    // Along the ring, clockwise from the top: the arc over the sweep, the track after it.
    for (double at : {10.0, 30.0, 45.0, 120.0, 200.0, 300.0}) {
      const QPointF point = onRing(at);
      // With a sweep of 60 the points at 10, 30 and 45 lie on the arc and those from 120 on lie on
      // the track. With 0 the six points are track, with 360 they are arc.
      const QColor expected = at < sweep - 5 ? QColor(Qt::red) : QColor(Qt::blue);
      if (std::abs(at - sweep) < 8) continue;  // under the dot
      QCOMPARE(pixelAt(image, point.x(), point.y()), expected);
    }
    if (sweep > 0) {
      // The dot sits at the arc's end. For a full circle that is the top again, at (32, 3).
      const QPointF dot = onRing(sweep);
      QVERIFY(qAbs(geometry.dot.x() - dot.x()) < 1e-9 && qAbs(geometry.dot.y() - dot.y()) < 1e-9);
      QCOMPARE(pixelAt(image, dot.x(), dot.y()), QColor(Qt::green));
    } else {
      // With no share left the top of the ring shows the track, so neither arc nor dot was drawn.
      QCOMPARE(pixelAt(image, 32, 3), QColor(Qt::blue));
    }
  }
};

QTEST_MAIN(TestGuestViews)
#include "tst_guest_views.moc"
