#pragma once
// When an automation's schedule runs, worked out in a time zone as the
// service does, so that the times the demo sends agree with the schedules.

#include <QDateTime>
#include <optional>
#include <string>

#include "fake_service.h"

namespace tavro::fake {

/// The zone schedules run in when the account has none.
inline constexpr const char* kDemoDefaultZone = "Europe/Paris";

/// The first run after `now` of a schedule object ("frequency", "time",
/// "weekdays", "month_day", "date"), in its own "timezone" when it names a
/// known one, else in `zone`; none for a weekly schedule without days or a
/// single run already past.
std::optional<QDateTime> demoNextRun(const Json& schedule, const std::string& zone, const QDateTime& now);
/// The last run at or before `now`, by the same rules.
std::optional<QDateTime> demoPreviousRun(const Json& schedule, const std::string& zone, const QDateTime& now);

/// The automation as answers send it at `now`: "next_run_at" worked out from
/// its schedule while it is active (left out otherwise), and a sample's last
/// run (flagged "_sample_last_run") at the schedule's run before `now`.
Json demoAutomationView(const Json& automation, const std::string& zone, const QDateTime& now);

/// A moment as the service writes it: UTC, to the second.
std::string demoIsoUtc(const QDateTime& moment);

}  // namespace tavro::fake
