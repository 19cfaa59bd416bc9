/*
 * Finds the run of a schedule nearest to a given moment by trying calendar days one at a time,
 * forwards for the next run and backwards for the previous one. Each day is tested in the
 * schedule's time zone, given the schedule's hour and compared with the moment; the result goes
 * back as UTC. The view sent to clients is a copy with these times filled in, so the stored
 * automation stays unchanged.
 */
#include "demo/automation_schedule.h"

#include <QTimeZone>
#include <algorithm>

namespace tavro::fake {

namespace {

// A year of days either way covers every frequency, a once date included.
constexpr int kSearchDays = 400;

QTimeZone zoneOf(const Json& schedule, const std::string& zone) {
  for (const std::string& id : {schedule.value("timezone", std::string()), zone}) {
    const QByteArray name = QByteArray::fromStdString(id);
    if (!name.isEmpty() && QTimeZone::isTimeZoneIdAvailable(name)) return QTimeZone(name);
  }
  return QTimeZone(kDemoDefaultZone);
}

// The hour and minute of "HH:MM", read as the program reads them: 8:00 when
// the hour is unreadable, minute 0 when it is.
QTime timeOf(const Json& schedule) {
  const std::string text = schedule.value("time", std::string("08:00"));
  const size_t colon = text.find(':');
  bool hourOk = false, minuteOk = false;
  int hour = QString::fromStdString(text.substr(0, colon)).toInt(&hourOk);
  int minute = colon == std::string::npos ? 0 : QString::fromStdString(text.substr(colon + 1)).toInt(&minuteOk);
  if (!hourOk || hour < 0 || hour > 23) hour = 8;
  if (!minuteOk || minute < 0 || minute > 59) minute = 0;
  return QTime(hour, minute);
}

// Accepts 3 and "3" alike; unreadable text gives 0, which matches no weekday, as Qt counts from
// Monday 1 to Sunday 7.
int wholeNumber(const Json& value) {
  if (value.is_number()) return int(value.get<double>());
  if (value.is_string()) return QString::fromStdString(value.get<std::string>()).toInt();
  return 0;
}

bool runsOn(const Json& schedule, const QDate& day) {
  const std::string frequency = schedule.value("frequency", std::string("daily"));
  if (frequency == "weekly") {
    const Json days = schedule.value("weekdays", Json::array());
    return days.is_array() &&
           std::any_of(days.begin(), days.end(), [&](const Json& d) { return wholeNumber(d) == day.dayOfWeek(); });
  }
  if (frequency == "monthly") {
    // A day past the month's end runs on its last day.
    const int wanted = std::clamp(wholeNumber(schedule.value("month_day", Json(1))), 1, 31);
    // With 31 wanted, April gives min(31, 30) and runs on the 30th.
    return day.day() == std::min(wanted, day.daysInMonth());
  }
  // A missing or unreadable date parses to an invalid QDate, which equals no day searched, so
  // there is no run.
  if (frequency == "once")
    return day == QDate::fromString(QString::fromStdString(schedule.value("date", std::string())), Qt::ISODate);
  // Daily, and any frequency not named above.
  return true;
}

std::optional<QDateTime> search(const Json& schedule, const std::string& zone, const QDateTime& now, int step) {
  if (!schedule.is_object()) return std::nullopt;
  const QTimeZone tz = zoneOf(schedule, zone);
  const QTime time = timeOf(schedule);
  // The date must be the zone's own: at 23:30 UTC it is already tomorrow in Paris.
  const QDate today = now.toTimeZone(tz).date();
  for (int i = 0; i <= kSearchDays; ++i) {
    const QDate day = today.addDays(qint64(i) * step);
    if (!runsOn(schedule, day)) continue;
    const QDateTime at(day, time, tz);
    // A run exactly at now counts as previous, not next, so the two directions never return the
    // same run. When today's run lies on the wrong side, the search goes on to the following day
    // in its direction.
    if (step > 0 ? at > now : at <= now) return at.toUTC();
  }
  return std::nullopt;
}

}  // namespace

std::optional<QDateTime> demoNextRun(const Json& schedule, const std::string& zone, const QDateTime& now) {
  return search(schedule, zone, now, 1);
}

std::optional<QDateTime> demoPreviousRun(const Json& schedule, const std::string& zone, const QDateTime& now) {
  return search(schedule, zone, now, -1);
}

Json demoAutomationView(const Json& automation, const std::string& zone, const QDateTime& now) {
  Json view = automation;
  view.erase("_sample_last_run");
  const Json schedule = automation.value("schedule", Json::object());
  const std::optional<QDateTime> next =
      automation.value("status", std::string("active")) == "active" ? demoNextRun(schedule, zone, now) : std::nullopt;
  if (next)
    view["next_run_at"] = demoIsoUtc(*next);
  else
    view.erase("next_run_at");
  // The flag is read from the original because the view has lost it above.
  if (automation.value("_sample_last_run", false) && view.value("last_run", Json()).is_object())
    if (const std::optional<QDateTime> previous = demoPreviousRun(schedule, zone, now))
      view["last_run"]["at"] = demoIsoUtc(*previous);
  return view;
}

std::string demoIsoUtc(const QDateTime& moment) { return moment.toUTC().toString(Qt::ISODate).toStdString(); }

}  // namespace tavro::fake
