#pragma once
// The texts of a reply's parts, in the interface language: the note under a
// stopped or failed reply, a failed tool, the agents' status lines, the
// thinking header, the research line, the memory chip's tiles, and
// durations. Pure functions over the records, so that tests reach every rule.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/agents.h"
#include "models/chat_message.h"
#include "models/memories.h"
#include "models/tool_activity.h"

namespace tavro {

class AppLocalizations;

/// The sentence of a note; unavailable and other notes prefer the service's own message.
QString noteText(const AppLocalizations& l10n, const MessageNote& note);
/// Every note but a stop is a warning.
bool noteWarns(const MessageNote& note);
/// The note offers "Try again" for these kinds (when the reply can be retried).
bool noteOffersRetry(const MessageNote& note);

/// The text of a failed server tool, by its error code.
QString toolErrorText(const AppLocalizations& l10n, const std::optional<QString>& code);
/// In order: failed tools, and running ones while the reply is live.
QList<ToolActivity> visibleTools(const QList<ToolActivity>& tools, bool live);

/// An agent's error code as text ("Time limit reached", ...; "Failed" when unknown).
QString agentErrorText(const AppLocalizations& l10n, const std::optional<QString>& code);
/// The first part of an agent's status line.
QString agentStatusText(const AppLocalizations& l10n, const AgentActivity& agent);
/// What a row shows as the agent's time at `now`: for a running agent the
/// larger of its reported duration and the time since it was first seen,
/// else the reported duration; nothing when that is not above 0.
std::optional<qint64> agentElapsedMs(const AgentActivity& agent, const QDateTime& now);
/// Status text, steps and time joined by " · ".
QString agentStatusLine(const AppLocalizations& l10n, const AgentActivity& agent, std::optional<qint64> elapsedMs);

/// "Thinking…" while live; else "Thinking", with its duration when known and at least 1 ms.
QString thinkingHeader(const AppLocalizations& l10n, bool live, std::optional<qint64> thinkingMs);
/// The research counts joined by " · ", or "Researching…" while live before
/// any count; empty otherwise (shown after "Deep research").
QString researchSummary(const AppLocalizations& l10n, const QStringList& queries, int pagesRead, bool live);
/// One line per search: "Searching: " for the last one while active, else "Searched: ".
QStringList searchLines(const AppLocalizations& l10n, const QStringList& queries, bool active);
/// The memory sheet's tiles: "Forgotten: " or "Remembered: " with each
/// non-blank content, in order.
QStringList memoryTiles(const AppLocalizations& l10n, const QList<MemoryUpdate>& updates);

}  // namespace tavro
