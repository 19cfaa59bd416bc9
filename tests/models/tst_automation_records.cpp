/*
 * Checks how automation schedules, automations, their list and their chat cards are read from
 * loosely typed JSON, and how a schedule is written back. Values of the wrong type or out of range
 * must fall back to a default or be dropped, not fail the whole record. The tests share no state.
 * Those with a _data method run once per row, and the writing test sends JSON through fromJson and
 * toJson and compares the exact text.
 */
#include <QTest>

#include "models/automations.h"
#include "support/json_parse.h"

using tavro::AutomationSchedule;
using tavro::Json;

class TestAutomationRecords : public QObject {
  Q_OBJECT

 private slots:
  void weekdays() {
    // "1" is read as a number, 9 and null are dropped, the repeated 3 is kept once and the result
    // is sorted, leaving 1 and 3.
    const auto s = AutomationSchedule::fromJson(parse(R"({"frequency": "weekly", "weekdays": [3, "1", 9, 3, null]})"));
    QCOMPARE(s.weekdays(), (QList<int>{1, 3}));
    // A string is not taken for a list, even when it looks like one.
    QVERIFY(AutomationSchedule::fromJson(parse(R"({"weekdays": "1,2"})")).weekdays().isEmpty());
    const auto defaults = AutomationSchedule::fromJson(Json());
    QCOMPARE(defaults.frequency(), QStringLiteral("daily"));
    QCOMPARE(defaults.time(), QStringLiteral("08:00"));
  }

  // Hour and minute fall back separately, to 8 and 0: "xx:30" keeps its minutes and gives 8:30,
  // "10:m" keeps its hour and gives 10:00.
  void time_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::newRow("usual") << "07:45" << 7 << 45;
    QTest::newRow("hours only") << "7" << 7 << 0;
    QTest::newRow("hours not a number") << "xx:30" << 8 << 30;
    QTest::newRow("seconds ignored") << "09:05:59" << 9 << 5;
    QTest::newRow("minutes not a number") << "10:m" << 10 << 0;
    QTest::newRow("fraction is not a number") << "7.5:10" << 8 << 10;
    // The hour does not fit a 32-bit int, so it counts as no number and becomes 8, while the
    // minute 1 is kept.
    QTest::newRow("too large") << "99999999999:1" << 8 << 1;
  }
  void time() {
    QFETCH(QString, time);
    QFETCH(int, hour);
    QFETCH(int, minute);
    const AutomationSchedule s({.time = time});
    QCOMPARE(s.hour(), hour);
    QCOMPARE(s.minute(), minute);
  }

  void writing_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("written");
    // Fields belonging to other frequencies are left out even when the input has them, and the
    // weekdays come out sorted.
    QTest::newRow("weekly writes only its weekdays")
        << R"({"frequency": "weekly", "time": "09:00", "weekdays": [5, 1], "month_day": 3, "date": "2024-01-01"})"
        << R"({"frequency":"weekly","time":"09:00","weekdays":[1,5]})";
    QTest::newRow("monthly writes month_day")
        << R"({"frequency": "monthly", "month_day": "15", "timezone": "Europe/Paris"})"
        << R"({"frequency":"monthly","time":"08:00","month_day":15,"timezone":"Europe/Paris"})";
    // The field a frequency depends on is written as null when missing, whereas a missing timezone
    // is not written at all.
    QTest::newRow("monthly without a day writes null") << R"({"frequency": "monthly"})"
                                                       << R"({"frequency":"monthly","time":"08:00","month_day":null})";
    QTest::newRow("once writes its date") << R"({"frequency": "once", "date": "2025-02-03"})"
                                          << R"({"frequency":"once","time":"08:00","date":"2025-02-03"})";
    QTest::newRow("once without a date writes null") << R"({"frequency": "once"})"
                                                     << R"({"frequency":"once","time":"08:00","date":null})";
    QTest::newRow("daily") << R"({"weekdays": [1]})"
                           << R"({"frequency":"daily","time":"08:00"})";
  }
  void writing() {
    QFETCH(QString, json);
    QFETCH(QString, written);
    // Comparing dumped text also fixes the order of the keys, with the timezone last.
    QCOMPARE(QString::fromStdString(AutomationSchedule::fromJson(parse(json)).toJson().dump()), written);
  }

  void automation() {
    // Only an explicit false turns the email off, so null leaves it on. The text "true" does not
    // count as running, and a last_run that is not an object is ignored.
    const auto a = tavro::Automation::fromJson(parse(R"({"id": "a", "notify_email": null, "last_run": "x",
        "running": "true"})"));
    QVERIFY(a.notifyEmail() && !a.running() && !a.lastRun());
    QVERIFY(a.isActive() && !a.isReminder());
    QCOMPARE(a.schedule().time(), QStringLiteral("08:00"));
    const auto b = tavro::Automation::fromJson(parse(R"({"id": "b", "notify_email": false, "kind": "reminder",
        "status": "paused", "last_run": {"status": "failed", "error": "automation_limit_reached"}})"));
    QVERIFY(!b.notifyEmail() && b.isPaused() && b.isReminder());
    QCOMPARE(b.lastRun()->error(), std::optional<QString>("automation_limit_reached"));

    // Without meta the feature reads as disabled with a limit of 0, and the entry lacking an id is
    // dropped.
    const auto noMeta = tavro::AutomationList::fromJson(parse(R"({"data": [{"id": "a"}, {"title": "no id"}]})"));
    QVERIFY(!noMeta.enabled());
    QCOMPARE(noMeta.limit(), qint64(0));
    QCOMPARE(noMeta.data().size(), 1);
    const auto meta = tavro::AutomationList::fromJson(parse(R"({"meta": {"enabled": true, "limit": "5", "used": 2}})"));
    QVERIFY(meta.enabled());
    QCOMPARE(meta.limit(), qint64(5));
  }

  void cards() {
    const auto cards = tavro::automationCardsFrom(parse(R"([{"id": "a", "title": "A"}, {"id": "b"}, {"title": "x"}])"));
    QCOMPARE(cards.size(), 2);
    QVERIFY(!cards.first().isUpdate());
    const auto update = tavro::AutomationCard::fromJson(parse(R"({"id": "a", "action": "updated", "title": "A2"})"));
    // The update replaces the card with the same id and moves to the end, so "b" comes first. The
    // list passed in keeps its old "A", as checked last.
    const auto folded = tavro::withAutomationCard(cards, update);
    QCOMPARE(folded.size(), 2);
    QCOMPARE(folded.at(0).id(), QStringLiteral("b"));
    QCOMPARE(folded.at(1).title(), QStringLiteral("A2"));
    QVERIFY(folded.at(1).isUpdate());
    QCOMPARE(cards.first().title(), QStringLiteral("A"));
  }
};

QTEST_GUILESS_MAIN(TestAutomationRecords)
#include "tst_automation_records.moc"
