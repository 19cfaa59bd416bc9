/*
 * Builds sub-agent records from JSON and folds them into lists, matching entries by index. The
 * public functions return new values and leave their arguments unchanged, so a caller must store
 * the result. The first-seen time is not read from the JSON; it is carried from the older list
 * into the newer entry.
 */
#include "models/agents.h"

#include <algorithm>

#include "models/record_lists.h"

namespace tavro {

namespace {

void sortByIndex(QList<AgentActivity>& agents) {
  std::stable_sort(agents.begin(), agents.end(),
                   [](const AgentActivity& a, const AgentActivity& b) { return a.index() < b.index(); });
}

// Takes the first match. An entry without a time and a missing entry both give nothing.
std::optional<QDateTime> seenAtOf(const QList<AgentActivity>& agents, qint64 index) {
  for (const auto& a : agents) {
    if (a.index() == index) return a.seenAt();
  }
  return std::nullopt;
}

}  // namespace

AgentActivity AgentActivity::fromJson(const Json& value, const std::optional<QDateTime>& seenAt) {
  return AgentActivity({.index = asInt(field(value, "index")),
                        .name = asString(field(value, "name")).trimmed(),
                        .kind = asString(field(value, "kind"), QStringLiteral("research")),
                        .status = asString(field(value, "status"), QStringLiteral("running")),
                        .steps = asInt(field(value, "steps")),
                        .label = asString(field(value, "label")).trimmed(),
                        .durationMs = asIntOrNull(field(value, "duration_ms")),
                        .result = asStringOrNull(field(value, "result")),
                        .error = asStringOrNull(field(value, "error")),
                        .files = asStringList(field(value, "files")),
                        .seenAt = seenAt});
}

AgentActivity AgentActivity::withSeenAt(const std::optional<QDateTime>& seenAt) const {
  Data d = d_;
  d.seenAt = seenAt;
  return AgentActivity(std::move(d));
}

QList<AgentActivity> agentsFrom(const Json& value) {
  auto agents = listFrom<AgentActivity>(
      value, [](const Json& v) { return AgentActivity::fromJson(v); },
      [](const AgentActivity& a) { return !a.name().isEmpty(); });
  // The sort is stable, so entries that share an index stay in JSON order; duplicates are not
  // removed here.
  sortByIndex(agents);
  return agents;
}

QList<AgentActivity> withAgentEvent(const QList<AgentActivity>& agents, const AgentActivity& agent,
                                    const QDateTime& now) {
  if (agent.name().isEmpty()) return agents;
  // With agent 2 first seen at 10:00, an update at 10:05 still carries 10:00, whatever time the
  // update itself holds.
  std::optional<QDateTime> seen = seenAtOf(agents, agent.index());
  if (!seen) seen = agent.seenAt() ? agent.seenAt() : std::optional<QDateTime>(now);
  QList<AgentActivity> out;
  out.reserve(agents.size() + 1);
  for (const auto& a : agents) {
    if (a.index() != agent.index()) out.append(a);
  }
  out.append(agent.withSeenAt(seen));
  sortByIndex(out);
  return out;
}

QList<AgentActivity> withFinalAgents(const QList<AgentActivity>& live, const QList<AgentActivity>& complete) {
  QList<AgentActivity> out;
  out.reserve(complete.size());
  // An agent with no live entry ends up without a time, because the lookup result overwrites even
  // one it already had.
  for (const auto& agent : complete) out.append(agent.withSeenAt(seenAtOf(live, agent.index())));
  return out;
}

}  // namespace tavro
