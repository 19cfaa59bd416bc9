#pragma once
// How automations are worded: schedules, moments, a tile's status and last
// run, and the actions its menu offers. Dates and times follow the catalog's
// language, not the system's.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/automations.h"

namespace tavro {

class AppLocalizations;

/// The weekday (1 Monday … 7 Sunday, clamped) by name, abbreviated when `shortName`.
QString weekdayLabel(const AppLocalizations& l10n, int weekday, bool shortName = false);
/// The schedule's hour and minute in the language's clock.
QString automationTimeLabel(const AppLocalizations& l10n, const AutomationSchedule& schedule);
/// A moment in local time: abbreviated weekday, month and day, then the time.
QString automationWhen(const AppLocalizations& l10n, const QDateTime& moment);
QString automationScheduleSummary(const AppLocalizations& l10n, const AutomationSchedule& schedule);

/// "Running…" while a run is in progress, else by status (unknown ones as active).
QString automationStatusLabel(const AppLocalizations& l10n, const Automation& automation);
/// The status pill stands out: running or active.
bool automationHighlighted(const Automation& automation);
/// The tile is drawn dimmed: neither active nor running.
bool automationDimmed(const Automation& automation);
/// "Next: …" for an active automation with a next run, else empty.
QString automationNextRunLine(const AppLocalizations& l10n, const Automation& automation);

struct AutomationLastRunLine {
  QString text;
  bool problem = false;
};
/// The line about the last run, if it says anything.
std::optional<AutomationLastRunLine> automationLastRunLine(const AppLocalizations& l10n, const Automation& automation);

/// The action words of an automation's menu, in order: "open", "run",
/// "edit", "pause", "resume", "delete".
QStringList automationMenuActions(const Automation& automation, bool mayRun);

/// A new automation may be added: enabled and under the limit.
bool automationsMayAdd(const std::optional<AutomationList>& list);
/// "Run now" is offered: enabled.
bool automationsMayRun(const std::optional<AutomationList>& list);

}  // namespace tavro
