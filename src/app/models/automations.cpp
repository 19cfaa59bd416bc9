/*
 * Reads scheduled tasks, their lists and their cards from JSON, and writes schedules back. Missing
 * fields get defaults, such as a daily run at 08:00, while a schedule with numbers out of range is
 * still read but also keeps its raw text in `unreadable`. The hour and minute are not stored; they
 * are worked out from the time text at each call, and `AutomationSchedule::fromJson` uses the same
 * two methods for its range check.
 */
#include "models/automations.h"

#include <algorithm>
#include <limits>

#include "models/record_lists.h"

namespace tavro {

namespace {

// Gives the days in ascending order without repeats: [5, 1, 5, 9] becomes [1, 5]. Anything but an
// array gives an empty list.
QList<int> weekdaysFrom(const Json& value) {
  QList<int> days;
  if (!value.is_array()) return days;
  for (const auto& entry : value) {
    const auto day = asIntOrNull(entry);
    if (day && *day >= 1 && *day <= 7 && !days.contains(int(*day))) days.append(int(*day));
  }
  std::sort(days.begin(), days.end());
  return days;
}

// A part of the time as a number; nothing when it is not one that fits.
std::optional<int> timePart(const QString& text) {
  const auto value = parseInteger(text);
  // The range is checked before the cast, which could otherwise turn a huge number into a
  // plausible hour.
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) return {};
  return int(*value);
}

// The longest schedule text kept to show an unreadable one.
constexpr qsizetype kAutomationUnreadableChars = 200;

// A weekday of the list that reads as a number outside 1 to 7.
bool automationWeekdayOutOfRange(const Json& value) {
  if (!value.is_array()) return false;
  for (const auto& entry : value) {
    const auto day = asIntOrNull(entry);
    if (day && (*day < 1 || *day > 7)) return true;
  }
  return false;
}

}  // namespace

AutomationSchedule AutomationSchedule::fromJson(const Json& value) {
  AutomationSchedule schedule({.frequency = asString(field(value, "frequency"), QStringLiteral("daily")),
                               .time = asString(field(value, "time"), QStringLiteral("08:00")),
                               .weekdays = weekdaysFrom(field(value, "weekdays")),
                               .monthDay = asIntOrNull(field(value, "month_day")),
                               .date = asStringOrNull(field(value, "date")),
                               .timezone = asStringOrNull(field(value, "timezone"))});
  const QString& frequency = schedule.frequency();
  // Only numbers out of range count: "25:00" and "08:75" do, but "ab:00" does not, because `hour`
  // answers 8 for text that is no number.
  const bool timeOut = schedule.hour() < 0 || schedule.hour() > 23 || schedule.minute() < 0 || schedule.minute() > 59;
  // A day of the month matters only to a monthly schedule, and a missing one is not treated as out
  // of range.
  const bool dayOut = frequency == QLatin1String("monthly") && schedule.monthDay() &&
                      (*schedule.monthDay() < 1 || *schedule.monthDay() > 31);
  // Looks at the JSON again because `weekdaysFrom` has already dropped the days outside 1 to 7.
  const bool weekdayOut = frequency == QLatin1String("weekly") && automationWeekdayOutOfRange(field(value, "weekdays"));
  if (timeOut || dayOut || weekdayOut) {
    // With the replace handler, invalid UTF-8 in the record gives replacement characters; the
    // default handler would throw.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // A UTF-8 character takes at most four bytes, so 800 bytes are enough for 200 characters and a
    // long record is not converted in full. If the byte cut splits a character, the damaged end
    // lies beyond the 200 that `left` keeps.
    schedule.d_.unreadable =
        QString::fromUtf8(text.data(), qsizetype(std::min<size_t>(text.size(), kAutomationUnreadableChars * 4)))
            .left(kAutomationUnreadableChars);
  }
  return schedule;
}

// Writes only the detail that the frequency uses: weekdays for weekly, the day for monthly, the
// date for once. Details of another frequency and the `unreadable` text are left out.
Json AutomationSchedule::toJson() const {
  Json out = {{"frequency", tavro::toJson(d_.frequency)}, {"time", tavro::toJson(d_.time)}};
  if (d_.frequency == QLatin1String("weekly")) {
    Json days = Json::array();
    for (const int day : d_.weekdays) days.push_back(day);
    out["weekdays"] = std::move(days);
  }
  // A monthly schedule without a day still gets the key, with null.
  if (d_.frequency == QLatin1String("monthly")) out["month_day"] = d_.monthDay ? Json(*d_.monthDay) : Json(nullptr);
  if (d_.frequency == QLatin1String("once")) out["date"] = tavro::toJson(d_.date);
  if (d_.timezone) out["timezone"] = tavro::toJson(*d_.timezone);
  return out;
}

// An hour that is missing or not a number gives 8, in line with the default time "08:00".
int AutomationSchedule::hour() const { return timePart(d_.time.section(QLatin1Char(':'), 0, 0)).value_or(8); }

int AutomationSchedule::minute() const {
  // A time without a colon is a bare hour, so "9" means 9:00. With one, only the second part
  // counts: "08:30:15" gives 30.
  if (!d_.time.contains(QLatin1Char(':'))) return 0;
  return timePart(d_.time.section(QLatin1Char(':'), 1, 1)).value_or(0);
}

AutomationLastRun AutomationLastRun::fromJson(const Json& value) {
  return AutomationLastRun({.at = asDate(field(value, "at")),
                            .status = asStringOrNull(field(value, "status")),
                            .error = asStringOrNull(field(value, "error")),
                            .excerpt = asStringOrNull(field(value, "excerpt"))});
}

Automation Automation::fromJson(const Json& value) {
  // Anything but an object means no last run, which keeps it distinct from a run whose fields are
  // all empty.
  const Json& lastRun = field(value, "last_run");
  return Automation(
      {.id = asString(field(value, "id")),
       .title = asString(field(value, "title")),
       .prompt = asString(field(value, "prompt")),
       .kind = asString(field(value, "kind"), QStringLiteral("task")),
       .schedule = AutomationSchedule::fromJson(field(value, "schedule")),
       .status = asString(field(value, "status"), QStringLiteral("active")),
       .notifyEmail = strictFlagDefaultTrue(field(value, "notify_email")),
       .nextRunAt = asDate(field(value, "next_run_at")),
       .conversationId = asStringOrNull(field(value, "conversation_id")),
       .running = strictFlag(field(value, "running")),
       .lastRun = lastRun.is_object() ? std::optional(AutomationLastRun::fromJson(lastRun)) : std::nullopt});
}

AutomationList AutomationList::fromJson(const Json& value) {
  const Json& meta = field(value, "meta");
  bool cut = false;
  // Entries without an id are dropped. `listFrom` is given the address of `cut`, so the list is
  // read in a statement of its own before `cut` is copied into the result.
  QList<Automation> data = listFrom<Automation>(
      field(value, "data"), Automation::fromJson, [](const Automation& a) { return !a.id().isEmpty(); },
      kMaxListEntries, &cut);
  return AutomationList({.data = std::move(data),
                         .cut = cut,
                         .enabled = strictFlag(field(meta, "enabled")),
                         .limit = asCount(field(meta, "limit")),
                         .used = asCount(field(meta, "used")),
                         .timezone = asStringOrNull(field(meta, "timezone"))});
}

AutomationCard AutomationCard::fromJson(const Json& value) {
  return AutomationCard({.id = asString(field(value, "id")),
                         .action = asString(field(value, "action"), QStringLiteral("created")),
                         .title = asString(field(value, "title")),
                         .kind = asString(field(value, "kind"), QStringLiteral("task")),
                         .schedule = AutomationSchedule::fromJson(field(value, "schedule")),
                         .nextRunAt = asDate(field(value, "next_run_at"))});
}

QList<AutomationCard> automationCardsFrom(const Json& value) {
  return listFrom<AutomationCard>(value, AutomationCard::fromJson,
                                  [](const AutomationCard& c) { return !c.id().isEmpty(); });
}

// Puts the card at the end in place of any with the same id: a, b, c with a new b gives a, c, b.
// The list passed in is not changed.
QList<AutomationCard> withAutomationCard(const QList<AutomationCard>& cards, const AutomationCard& card) {
  QList<AutomationCard> out;
  // One extra place covers a card whose id is not in the list yet.
  out.reserve(cards.size() + 1);
  for (const auto& c : cards) {
    if (c.id() != card.id()) out.append(c);
  }
  out.append(card);
  return out;
}

}  // namespace tavro
