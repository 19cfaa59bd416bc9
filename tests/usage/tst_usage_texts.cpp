// Reset countdowns, durations, forecasts and the meters' rules at a fixed now.

#include <QCoreApplication>
#include <QTest>

#include "l10n/l10n.h"
#include "usage/usage_texts.h"

using namespace tavro;

// Lets QtTest carry the optional balance in a data column. The macro specializes a Qt template and
// so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Dates fall in March 2026, where the 10th is a Tuesday, the 13th a Friday and the 16th a Monday.
// Local time is used because words such as "tomorrow" depend on the local day.
QDateTime local(int d, int h, int mi, int s = 0) { return QDateTime(QDate(2026, 3, d), QTime(h, mi, s), Qt::LocalTime); }

Usage usageFrom(const char* json) { return Usage::fromJson(Json::parse(json)); }

}  // namespace

class TestUsageTexts : public QObject {
  Q_OBJECT

  L10n* scope_ = nullptr;
  const AppLocalizations& en() { return *scope_->l10n(); }

 private slots:
  void initTestCase() { scope_ = new L10n(QStringLiteral("en"), this); }

  // Minutes are rounded up and are at least 1, so 61 s reads 2 min and a past moment still reads 1
  // min.
  void shortDuration_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("past") << qint64(-30) << "1 min";
    QTest::newRow("zero") << qint64(0) << "1 min";
    QTest::newRow("59 s") << qint64(59) << "1 min";
    QTest::newRow("61 s") << qint64(61) << "2 min";
    QTest::newRow("3600 s") << qint64(3600) << en().durationHours(1);
    // 3601 s rounds up to 61 minutes, thus 1 h 1 min, the same text as for 3660 s. An exact hour
    // drops the minutes.
    QTest::newRow("3601 s") << qint64(3601) << en().durationHoursMinutes(1, 1);
    QTest::newRow("3660 s") << qint64(3660) << en().durationHoursMinutes(1, 1);
  }
  void shortDuration() {
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    // The rows are in seconds, the function takes milliseconds.
    QCOMPARE(formatShortDuration(en(), seconds * 1000), expected);
  }

  // The wording changes with the distance: a duration up to and including 12 hours, then a clock
  // time, to which a later day adds "tomorrow", the weekday or the date.
  void resetCountdown_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("reset");
    QTest::addColumn<QString>("expected");
    const QDateTime now = local(10, 9, 0);
    QTest::newRow("already past reads one minute") << now << now.addSecs(-600) << en().inDuration(en().minutesShort(1));
    QTest::newRow("under a minute reads one minute") << now << now.addSecs(20) << en().inDuration(en().minutesShort(1));
    QTest::newRow("12 h ahead is short") << now << now.addSecs(12 * 3600) << en().inDuration(en().durationHours(12));
    // 9:00 plus 12 h 1 s is 21:00:01, still the same day. One second past the limit switches to
    // the clock time, whose seconds are not shown.
    QTest::newRow("12 h 1 s ahead uses the day") << now << now.addSecs(12 * 3600 + 1) << en().resetAt("9:00 PM");
    QTest::newRow("tomorrow") << now << local(11, 8, 30) << en().resetTomorrowAt("8:30 AM");
    QTest::newRow("weekday") << now << local(13, 8, 30) << en().resetWeekdayAt("Friday", "8:30 AM");
    // Three days ahead the weekday is enough; six days ahead the date is given.
    QTest::newRow("six days: date") << now << local(16, 9, 0) << en().resetOnDateAt("Monday, March 16", "9:00 AM");
  }
  void resetCountdown() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, reset);
    QFETCH(QString, expected);
    QCOMPARE(formatResetCountdown(en(), reset, now), expected);
  }

  // Up to 50 minutes the forecast counts minutes, with 1 as the least. Beyond that it names a
  // moment, in words that grow vaguer with the distance.
  void forecast_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("exhausts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exactly 50 min") << local(10, 9, 0) << local(10, 9, 50) << en().forecastInMinutes(50);
    QTest::newRow("past is at least 1") << local(10, 9, 0) << local(10, 8, 0) << en().forecastInMinutes(1);
    QTest::newRow("51 min uses the moment") << local(10, 9, 0) << local(10, 9, 51) << en().forecastAround("9:51 AM");
    QTest::newRow("23:30 today is tonight") << local(10, 15, 0) << local(10, 23, 30) << en().forecastTonight();
    QTest::newRow("19:00 this evening") << local(10, 15, 0) << local(10, 19, 0) << en().forecastThisEvening("7:00 PM");
    // The same 02:00 is "tonight" seen from 15:00 and "tomorrow morning" seen from 09:00, so the
    // choice depends on the current hour as well as on the target.
    QTest::newRow("02:00 tomorrow from 15:00 is tonight") << local(10, 15, 0) << local(11, 2, 0) << en().forecastTonight();
    QTest::newRow("02:00 tomorrow from 09:00 is tomorrow morning")
        << local(10, 9, 0) << local(11, 2, 0) << en().forecastTomorrowMorning();
    QTest::newRow("tomorrow afternoon") << local(10, 9, 0) << local(11, 14, 0) << en().forecastTomorrowAfternoon();
    QTest::newRow("tomorrow evening") << local(10, 9, 0) << local(11, 20, 0) << en().forecastTomorrowEvening();
    QTest::newRow("weekday") << local(10, 9, 0) << local(13, 9, 0) << en().forecastWeekday("Friday");
    QTest::newRow("six days: date") << local(10, 9, 0) << local(16, 9, 0) << en().forecastOnDate("March 16");
  }
  void forecast() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, exhausts);
    QFETCH(QString, expected);
    QCOMPARE(forecastMoment(en(), exhausts, now), expected);
  }

  void forecastSentenceAddsTheReset() {
    const QDateTime now = local(10, 9, 0);
    // 12 * 60 s gives 12 minutes, and 7500 s is 125 minutes, so 2 h 5 min. The reset becomes a
    // second sentence after a space.
    const UsageForecast window({.scope = "window", .exhaustsAt = now.addSecs(12 * 60), .resetsAt = now.addSecs(7500)});
    QCOMPARE(forecastSentence(en(), window, now),
             en().forecastWindow(en().forecastInMinutes(12)) + " " +
                 en().forecastResets(en().inDuration(en().durationHoursMinutes(2, 5))));
    // Without a reset time the sentence ends after the forecast, with no trailing space.
    const UsageForecast week({.scope = "week", .exhaustsAt = now.addSecs(12 * 60), .resetsAt = std::nullopt});
    QCOMPARE(forecastSentence(en(), week, now), en().forecastWeek(en().forecastInMinutes(12)));
  }

  // The rows sit on both sides of the limits. A meter warns from 80 and turns to danger at 100; a
  // gauge skips the warning and changes at 100 alone.
  void tones_data() {
    QTest::addColumn<qint64>("percent");
    QTest::addColumn<int>("meter");
    QTest::addColumn<int>("gauge");
    QTest::newRow("79") << qint64(79) << int(MeterTone::accent) << int(MeterTone::accent);
    QTest::newRow("80") << qint64(80) << int(MeterTone::warning) << int(MeterTone::accent);
    QTest::newRow("99") << qint64(99) << int(MeterTone::warning) << int(MeterTone::accent);
    QTest::newRow("100") << qint64(100) << int(MeterTone::danger) << int(MeterTone::danger);
  }
  void tones() {
    QFETCH(qint64, percent);
    QFETCH(int, meter);
    QFETCH(int, gauge);
    QCOMPARE(int(meterTone(percent)), meter);
    QCOMPARE(int(gaugeTone(percent)), gauge);
  }

  void windowLength_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("guest");
    QTest::addColumn<int>("minutes");
    // A window without a length falls back on a default that depends on who asks: 180 minutes for
    // a guest, 300 for an account. A length in the data wins over the account's default.
    QTest::newRow("guest without a length: 3 hours") << R"({"window":{"percent":3}})" << true << 180;
    // An empty string stands for having no usage at all, which the test turns into nullopt.
    QTest::newRow("no usage, guest") << "" << true << 180;
    QTest::newRow("account without a length") << R"({"window":{"percent":3}})" << false << 300;
    QTest::newRow("240-minute window") << R"({"window":{"percent":3,"minutes":240}})" << false << 240;
  }
  void windowLength() {
    QFETCH(QString, json);
    QFETCH(bool, guest);
    QFETCH(int, minutes);
    // The temporary byte array from toUtf8 lives until the end of this statement, so the pointer
    // stays valid while the JSON is parsed.
    const std::optional<Usage> usage =
        json.isEmpty() ? std::nullopt : std::optional<Usage>(usageFrom(json.toUtf8().constData()));
    QCOMPARE(windowMinutes(usage, guest), minutes);
  }

  // The usage is known but has no session window: that means nothing has been used yet, and it
  // must not look like the missing usage of the next test.
  void meterWithoutWindowStartsNextMessage() {
    const Usage usage = usageFrom(R"({"week":{"percent":40}})");
    const MeterTexts texts = meterTexts(en(), "Session", usage.window(), local(10, 9, 0));
    QCOMPARE(texts.used, en().usageUsed("0%"));
    QCOMPARE(texts.reset, en().usageStartsNextMessage());
    QCOMPARE(texts.accessible, "Session. " + en().usageUsed("0%") + ". " + en().usageStartsNextMessage());
  }

  void meterWithoutUsageShowsTheDash() {
    const MeterTexts meter = meterTexts(en(), "Week", std::nullopt, local(10, 9, 0));
    QCOMPARE(meter.used, QStringLiteral("—"));
    QCOMPARE(meter.reset, en().usageUnavailable());
    // The accessible text replaces the dash with the words for unavailable, which is why they
    // occur twice: once for the amount and once for the reset.
    QCOMPARE(meter.accessible, "Week. " + en().usageUnavailable() + ". " + en().usageUnavailable());
    const MeterTexts gauge = gaugeTexts(en(), "Week", std::nullopt, local(10, 9, 0));
    QCOMPARE(gauge.used, QStringLiteral("—"));
  }

  // 21:30 is 12 h 30 min after 9:00, past the 12-hour limit, so the reset is a clock time. The
  // gauge shows the bare percentage, while the accessible text keeps the full wording.
  void gaugeShowsPercentAndMoment() {
    const UsagePeriod period({.percent = 42, .resetsAt = local(10, 21, 30)});
    const MeterTexts gauge = gaugeTexts(en(), "Week", period, local(10, 9, 0));
    QCOMPARE(gauge.used, QStringLiteral("42%"));
    QCOMPARE(gauge.reset, en().usageResets(en().resetAt("9:30 PM")));
    QCOMPARE(gauge.accessible, "Week. " + en().usageUsed("42%") + ". " + gauge.reset);
  }

  // A missing balance is a dash, not zero; a debt is $0. Cents appear when there are some, and
  // then with two digits: 25 gives $25, 12.5 gives $12.50.
  void creditBalance_data() {
    QTest::addColumn<std::optional<double>>("balance");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << std::optional<double>() << "—";
    QTest::newRow("negative shows $0") << std::optional<double>(-4.5) << "$0";
    QTest::newRow("whole") << std::optional<double>(25) << "$25";
    QTest::newRow("cents") << std::optional<double>(12.5) << "$12.50";
  }
  void creditBalance() {
    QFETCH(std::optional<double>, balance);
    QFETCH(QString, expected);
    QCOMPARE(creditBalanceText(en(), balance), expected);
  }
};

QTEST_GUILESS_MAIN(TestUsageTexts)
#include "tst_usage_texts.moc"
