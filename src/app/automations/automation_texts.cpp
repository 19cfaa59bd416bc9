/*
 * Turns automation records into the localized sentences, flags and menu words the tasks screen
 * shows. The functions keep no state: each works from the record and catalog it is given, so after
 * a language change they only need calling again. Dates and times go through formatDateSkeleton
 * with the catalog's locale name, and the schedule summary builds on the smaller weekday, date and
 * time helpers. The tile model asks for the texts and flags, the controller for the menu words and
 * the add and run permissions.
 */
#include "automations/automation_texts.h"

#include <QDate>
#include <QTime>
#include <algorithm>

#include "l10n/app_localizations.h"
#include "util/format.h"
#include "util/shown_names.h"

namespace tavro {

namespace {

// No date gives an empty string, and text that isn't an ISO date comes back unchanged. Noon keeps
// the moment clear of midnight, an hour that some time zones skip when clocks change.
QString automationDateOf(const AppLocalizations& l10n, const std::optional<QString>& date) {
  if (!date) return {};
  const QDate day = QDate::fromString(*date, Qt::ISODate);
  if (!day.isValid()) return *date;
  return formatDateSkeleton(QDateTime(day, QTime(12, 0)), l10n.localeName(), QStringLiteral("yMMMMd"));
}

}  // namespace

QString weekdayLabel(const AppLocalizations& l10n, int weekday, bool shortName) {
  // 6 January 2025 is a Monday, so weekday 3 adds two days and names Wednesday the 8th. The clamp
  // turns 0 into Monday and 9 into Sunday.
  const QDate day = QDate(2025, 1, 6).addDays(std::clamp(weekday, 1, 7) - 1);
  return formatDateSkeleton(QDateTime(day, QTime(12, 0)), l10n.localeName(),
                            shortName ? QStringLiteral("E") : QStringLiteral("EEEE"));
}

QString automationTimeLabel(const AppLocalizations& l10n, const AutomationSchedule& schedule) {
  const QTime time(schedule.hour(), schedule.minute());
  // A time the service should never send is shown as it came.
  if (!time.isValid()) return schedule.time();
  // The day is only a carrier for the time, as the "jm" skeleton prints hour and minute alone.
  return formatDateSkeleton(QDateTime(QDate(2025, 1, 6), time), l10n.localeName(), QStringLiteral("jm"));
}

// Local means the device's time zone; the account's own zone plays no part here.
QString automationWhen(const AppLocalizations& l10n, const QDateTime& moment) {
  const QDateTime local = moment.toLocalTime();
  return formatDateSkeleton(local, l10n.localeName(), QStringLiteral("MMMEd")) + QStringLiteral(", ") +
         formatDateSkeleton(local, l10n.localeName(), QStringLiteral("jm"));
}

QString automationScheduleSummary(const AppLocalizations& l10n, const AutomationSchedule& schedule) {
  // A value out of range would read as a schedule that cannot run ("Every day
  // at 99:99"): the schedule shows as it came.
  if (!schedule.unreadable().isEmpty()) return shownName(schedule.unreadable());
  const QString time = automationTimeLabel(l10n, schedule);
  const QString& frequency = schedule.frequency();
  if (frequency == QLatin1String("once")) return l10n.automationScheduleOnce(automationDateOf(l10n, schedule.date()), time);
  if (frequency == QLatin1String("weekly")) {
    QStringList days;
    // Days are named in the order the schedule lists them, without sorting: 1 and 3 give Monday,
    // then Wednesday.
    for (const int day : schedule.weekdays()) days << weekdayLabel(l10n, day);
    return l10n.automationScheduleWeekly(days.join(QStringLiteral(", ")), time);
  }
  // A monthly schedule without a day reads as the 1st.
  if (frequency == QLatin1String("monthly"))
    return l10n.automationScheduleMonthly(schedule.monthDay().value_or(1), time);
  // Daily is the fallback for any frequency not matched above.
  return l10n.automationScheduleDaily(time);
}

QString automationStatusLabel(const AppLocalizations& l10n, const Automation& automation) {
  // Running is asked first, so an automation paused in the middle of a run still reads as running.
  if (automation.running()) return l10n.automationRunning();
  if (automation.isPaused()) return l10n.automationStatusPaused();
  if (automation.status() == QLatin1String("completed")) return l10n.automationStatusCompleted();
  return l10n.automationStatusActive();
}

bool automationHighlighted(const Automation& automation) { return automation.running() || automation.isActive(); }

bool automationDimmed(const Automation& automation) { return !automationHighlighted(automation); }

QString automationNextRunLine(const AppLocalizations& l10n, const Automation& automation) {
  // A paused or completed automation may still carry a next run; it is not announced.
  if (!automation.nextRunAt() || !automation.isActive()) return {};
  return l10n.automationNextRun(automationWhen(l10n, *automation.nextRunAt()));
}

std::optional<AutomationLastRunLine> automationLastRunLine(const AppLocalizations& l10n,
                                                           const Automation& automation) {
  if (!automation.lastRun()) return std::nullopt;
  const AutomationLastRun& run = *automation.lastRun();
  const QString status = run.status().value_or(QString());
  // Comes before the status checks, so the plan's limit wins over a plain "failed". Once the
  // automation is no longer paused, the same error falls through to the status lines.
  if (run.error() == QStringLiteral("automation_limit_reached") && automation.isPaused())
    return AutomationLastRunLine{l10n.automationPausedForPlan(), true};
  // The sentences for "ok" and "failed" contain the run's moment, so without one no line is made.
  if (status == QLatin1String("ok") && run.at())
    return AutomationLastRunLine{l10n.automationLastRunOk(automationWhen(l10n, *run.at())), false};
  if (status == QLatin1String("failed") && run.at())
    return AutomationLastRunLine{l10n.automationLastRunFailed(automationWhen(l10n, *run.at())), true};
  if (status == QLatin1String("postponed")) return AutomationLastRunLine{l10n.automationLastRunPostponed(), true};
  if (status == QLatin1String("retrying")) return AutomationLastRunLine{l10n.automationLastRunRetrying(), false};
  return std::nullopt;
}

// An idle, active automation with a conversation gets open, run, edit, pause, delete when running
// is allowed. A completed one gets neither pause nor resume. AutomationsController::actTask
// compares against "run" and "pause", so those spellings must stay the same in both places.
QStringList automationMenuActions(const Automation& automation, bool mayRun) {
  QStringList actions;
  if (automation.conversationId()) actions << QStringLiteral("open");
  if (mayRun && !automation.running()) actions << QStringLiteral("run");
  actions << QStringLiteral("edit");
  if (automation.isActive()) actions << QStringLiteral("pause");
  else if (automation.isPaused()) actions << QStringLiteral("resume");
  actions << QStringLiteral("delete");
  return actions;
}

// With a limit of 3, two used allows another and three does not; before a list is loaded the
// answer is no.
bool automationsMayAdd(const std::optional<AutomationList>& list) {
  return list && list->enabled() && list->used() < list->limit();
}

// The limit is left out on purpose of adding only: existing automations can still be run when it
// is reached.
bool automationsMayRun(const std::optional<AutomationList>& list) { return list && list->enabled(); }

}  // namespace tavro
