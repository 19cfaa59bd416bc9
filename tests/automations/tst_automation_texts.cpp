// How schedules, moments, last runs and reply cards are worded, in English
// and in another language.
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "automations/automation_card_list_model.h"
#include "automations/automation_texts.h"
#include "automations/clock_wheels.h"
#include "chat/message_row.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "l10n/languages.h"
#include "models/chat_message.h"

using namespace tavro;

namespace {

Json parsedJson(const char* text) { return Json::parse(text); }

}  // namespace

// All tests share one L10n, set to English. The wheels and the card model follow its language
// without being handed it, so a test that switches the language has to switch it back.
class TestAutomationTexts : public QObject {
  Q_OBJECT

  std::unique_ptr<L10n> l10n_;
  // Asks the L10n again on each call, so after a switch it gives the texts of the new language.
  const AppLocalizations& l10n() const { return *l10n_->l10n(); }

 private slots:
  void initTestCase() { l10n_ = std::make_unique<L10n>(QStringLiteral("en")); }

  // The rows cover complete schedules and ones with missing or unknown parts, which must still
  // give a sentence and not an error.
  void summaries_data() {
    QTest::addColumn<QString>("schedule");
    QTest::addColumn<QString>("summary");
    QTest::newRow("daily") << R"({"frequency":"daily","time":"08:00"})" << "Every day at 8:00 AM";
    // A frequency that is not known is worded as daily.
    QTest::newRow("unknown frequency") << R"({"frequency":"hourly","time":"17:30"})" << "Every day at 5:30 PM";
    // The days are named in the order of the week, not in the order received: 5, 1 becomes Monday,
    // Friday.
    QTest::newRow("weekly") << R"({"frequency":"weekly","time":"09:05","weekdays":[5,1]})"
                            << "Every Monday, Friday at 9:05 AM";
    QTest::newRow("weekly without days") << R"({"frequency":"weekly","time":"09:05"})" << "Every  at 9:05 AM";
    // Without a day of the month, day 1 is named.
    QTest::newRow("monthly without a day") << R"({"frequency":"monthly","time":"08:00"})"
                                           << "On day 1 of every month at 8:00 AM";
    QTest::newRow("once") << R"({"frequency":"once","time":"08:00","date":"2027-03-05"})"
                          << "On March 5, 2027 at 8:00 AM";
    // A date that cannot be read is shown just as it came.
    QTest::newRow("once, unreadable date") << R"({"frequency":"once","time":"08:00","date":"bientôt"})"
                                           << "On bientôt at 8:00 AM";
  }

  void summaries() {
    QFETCH(QString, schedule);
    QFETCH(QString, summary);
    const QString text =
        automationScheduleSummary(l10n(), AutomationSchedule::fromJson(Json::parse(schedule.toStdString())));
    // Locale data may put a narrow no-break space, U+202F, before AM or PM. It is turned into a
    // plain space so that the expected texts can be typed normally.
    QCOMPARE(QString(text).replace(QChar(0x202F), u' '), summary);
  }

  // The time picker's wheels count as the language writes a time: 12 hours
  // and a day period in English and Arabic (the period left of the hours in
  // a right-to-left line), 24 elsewhere, with the language's own hour digits.
  void clockWheelsFollowTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("twelveHour");
    QTest::addColumn<QString>("nineOClock");
    // The label at index 0. A 12-hour wheel begins with 12, not 1, because its first place stands
    // for midnight or noon.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("periods");
    QTest::addColumn<bool>("periodOnLeft");
    QTest::newRow("en") << "en" << true << "9" << "12" << QStringList{"AM", "PM"} << false;
    QTest::newRow("ar") << "ar" << true << "9" << "12" << QStringList{QString::fromUtf8("ص"), QString::fromUtf8("م")} << true;
    QTest::newRow("de") << "de" << false << "09" << "00" << QStringList{} << false;
    QTest::newRow("fr") << "fr" << false << "09" << "00" << QStringList{} << false;
    // Spanish writes the hour without a leading zero, so 24 hours alone does not decide the
    // padding. Minutes are padded in every row: index 5 must read "05".
    QTest::newRow("es") << "es" << false << "9" << "0" << QStringList{} << false;
    QTest::newRow("pt") << "pt" << false << "09" << "00" << QStringList{} << false;
  }
  void clockWheelsFollowTheLanguage() {
    QFETCH(QString, language);
    QFETCH(bool, twelveHour);
    QFETCH(QString, nineOClock);
    QFETCH(QString, first);
    QFETCH(QStringList, periods);
    QFETCH(bool, periodOnLeft);
    ClockWheels wheels;
    wheels.setLocaleName(language);
    QCOMPARE(wheels.twelveHour(), twelveHour);
    QCOMPARE(wheels.hourLabels().size(), twelveHour ? 12 : 24);
    QCOMPARE(wheels.hourLabels().first(), first);
    // Goes through hourIndex() so that the same check fits both clocks, whatever place 9 has on
    // the wheel.
    QCOMPARE(wheels.hourLabels().at(wheels.hourIndex(9)), nineOClock);
    QCOMPARE(wheels.periodLabels(), periods);
    QCOMPARE(wheels.periodOnLeft(), periodOnLeft);
    QCOMPARE(wheels.minuteLabels().at(5), QStringLiteral("05"));
    // Every hour of the day stands somewhere on the wheels and reads back the same.
    for (int hour = 0; hour < 24; ++hour)
      QCOMPARE(wheels.hourAt(wheels.hourIndex(hour), wheels.periodIndex(hour)), hour);
    // Midnight and noon share the label 12, and the period tells them apart: period 0 gives hour
    // 0, period 1 gives hour 12. Without that rule noon would read back as 0 or midnight as 12.
    if (twelveHour) {
      QCOMPARE(wheels.hourLabels().at(wheels.hourIndex(0)), QStringLiteral("12"));  // midnight
      QCOMPARE(wheels.hourAt(wheels.hourIndex(12), 1), 12);                         // noon
      QCOMPARE(wheels.hourAt(0, 0), 0);
    }
  }

  // No locale name is set here, so the wheels take the language of the L10n, also when it changes
  // later. One switch must give exactly one formChanged, from 12 hour labels to 24.
  void clockWheelsFollowALanguageSwitch() {
    ClockWheels wheels;
    QVERIFY(wheels.twelveHour());
    QSignalSpy changed(&wheels, &ClockWheels::formChanged);
    l10n_->setLanguage(QStringLiteral("de"));
    // A failed QCOMPARE returns from the test at once. The guard puts English back on that path
    // too, or the tests after this one would fail as well.
    const auto restore = qScopeGuard([this] { l10n_->setLanguage(QStringLiteral("en")); });
    QCOMPARE(changed.size(), 1);
    QVERIFY(!wheels.twelveHour());
    QCOMPARE(wheels.hourLabels().size(), 24);
  }

  void weekdaysInTheLanguage() {
    QCOMPARE(weekdayLabel(l10n(), 1), QStringLiteral("Monday"));
    // A day past the week is held at 7: 9 reads as Sunday, where wrapping round would give
    // Tuesday. The third argument asks for the short name.
    QCOMPARE(weekdayLabel(l10n(), 9, true), QStringLiteral("Sun"));
    // Looked up on its own, so French texts can be checked while the L10n stays English.
    const std::unique_ptr<AppLocalizations> french = lookupAppLocalizations(QLocale(QStringLiteral("fr")));
    QCOMPARE(weekdayLabel(*french, 3), QStringLiteral("mercredi"));
    QCOMPARE(automationTimeLabel(*french, AutomationSchedule({.time = QStringLiteral("07:05")})),
             QStringLiteral("07:05"));
  }

  // The line depends on the run's status, its error and its time, and in one case on the task's
  // own status. The problem flag is separate: a retry has a text but is not a problem.
  void lastRunLines_data() {
    QTest::addColumn<QString>("automation");
    QTest::addColumn<QString>("line");  // "-" for none
    QTest::addColumn<bool>("problem");
    QTest::newRow("no last run") << R"({})" << "-" << false;
    // The run's status is "ok", but on a paused task the limit error wins and is shown as the
    // reason for the pause.
    QTest::newRow("limit on a paused task")
        << R"({"status":"paused","last_run":{"status":"ok","at":"2026-01-06T08:00:00Z","error":"automation_limit_reached"}})"
        << "Paused: your plan allows fewer tasks." << true;
    // The task is active again, so the limit no longer explains anything and the run's own status,
    // "retrying", picks the text.
    QTest::newRow("limit on an active task falls through")
        << R"({"status":"active","last_run":{"status":"retrying","error":"automation_limit_reached"}})"
        << "Temporary error: trying again in a few minutes." << false;
    QTest::newRow("ok without a time") << R"({"last_run":{"status":"ok"}})" << "-" << false;
    QTest::newRow("postponed") << R"({"last_run":{"status":"postponed"}})"
                               << "Postponed: your usage limits are reached. It will run when they reset." << true;
    // A status that is not known gives no line, even though a time is there.
    QTest::newRow("unknown status") << R"({"last_run":{"status":"queued","at":"2026-01-06T08:00:00Z"}})" << "-"
                                    << false;
  }

  void lastRunLines() {
    QFETCH(QString, automation);
    QFETCH(QString, line);
    QFETCH(bool, problem);
    const auto got = automationLastRunLine(l10n(), Automation::fromJson(Json::parse(automation.toStdString())));
    QCOMPARE(got ? got->text : QStringLiteral("-"), line);
    // With no line, got is empty and the left side is false, which is what those rows expect.
    QCOMPARE(got && got->problem, problem);
  }

  // A reply's cards: headlines by action and kind; a card announced again
  // keeps one row, with the new values, after the others.
  void replyCards() {
    // The cards show the order of the choice. Card a is a reminder but its action "updated"
    // decides, giving "Task updated". The action of b is not known, so its kind decides. Card c
    // has neither and is worded as a new task.
    const Json message = parsedJson(R"({"id":"m1","role":"assistant","content":"","automations":[
        {"id":"a","action":"updated","kind":"reminder","title":"A"},
        {"id":"b","action":"renamed","kind":"reminder","title":"B"},
        {"id":"c","title":"C","next_run_at":"2030-01-07T08:00:00Z"}]})");
    // The model is given the address of this row, so the row is declared first and is destroyed
    // after the model.
    MessageRow row(ChatMessage::fromJson(message), nullptr);
    AutomationCardListModel cards;
    cards.setRow(&row);
    QCOMPARE(cards.rowCount(), 3);
    auto at = [&](int r, int role) { return cards.data(cards.index(r), role).toString(); };
    QCOMPARE(at(0, AutomationCardListModel::HeadlineRole), QStringLiteral("Task updated"));
    QCOMPARE(at(1, AutomationCardListModel::HeadlineRole), QStringLiteral("Reminder scheduled"));
    QCOMPARE(at(2, AutomationCardListModel::HeadlineRole), QStringLiteral("Task scheduled"));
    // A card without a next run gives an empty text, not a bare "Next: ".
    QVERIFY(at(0, AutomationCardListModel::NextRunRole).isEmpty());
    QVERIFY(at(2, AutomationCardListModel::NextRunRole).startsWith(QStringLiteral("Next: ")));

    // Has neither action nor kind. The new card replaces the old one whole: its headline turns
    // from "Task updated" into "Task scheduled", which shows that the old action is not carried
    // over.
    const AutomationCard again = AutomationCard::fromJson(parsedJson(R"({"id":"a","title":"A2"})"));
    Json updated = message;
    Json list = Json::array();
    // The merged cards, now b, c, a, are written back to JSON so that the changed message is read
    // like any other. Only these four keys are copied, so the next run of c is lost here and is
    // not checked again.
    for (const AutomationCard& c : withAutomationCard(row.message().automations(), again)) {
      Json entry = {{"id", c.id().toStdString()}, {"action", c.action().toStdString()},
                    {"kind", c.kind().toStdString()}, {"title", c.title().toStdString()}};
      list.push_back(entry);
    }
    updated["automations"] = list;
    // The same row gets a new message, and the model must show it without another setRow().
    row.setMessage(ChatMessage::fromJson(updated));
    QCOMPARE(cards.rowCount(), 3);
    QCOMPARE(at(2, AutomationCardListModel::IdRole), QStringLiteral("a"));
    QCOMPARE(at(2, AutomationCardListModel::TitleRole), QStringLiteral("A2"));
    QCOMPARE(at(2, AutomationCardListModel::HeadlineRole), QStringLiteral("Task scheduled"));

    // A shown card follows a change of language.
    QSignalSpy changed(&cards, &QAbstractItemModel::dataChanged);
    // The spy is made after the message was changed, so what it counts comes from the language
    // switch.
    l10n_->setLanguage(QStringLiteral("fr"));
    const auto restore = qScopeGuard([this] { l10n_->setLanguage(QStringLiteral("en")); });
    QVERIFY(!changed.isEmpty());
    QCOMPARE(at(2, AutomationCardListModel::HeadlineRole), l10n().automationCardCreated());
    // The comparison above would also hold if both sides had stayed English; this one shows that
    // the text did change.
    QVERIFY(at(2, AutomationCardListModel::HeadlineRole) != QStringLiteral("Task scheduled"));
  }
};

QTEST_GUILESS_MAIN(TestAutomationTexts)
#include "tst_automation_texts.moc"
