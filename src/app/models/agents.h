#pragma once
// Sub-agents working for a reply, and the folds of their live updates and of
// the final list.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/json.h"

namespace tavro {

class AgentActivity {
 public:
  struct Data {
    /// Identifies the agent within the reply.
    qint64 index = 0;
    QString name;
    QString kind = QStringLiteral("research");
    /// "running", "done", "error" or "cancelled".
    QString status = QStringLiteral("running");
    qint64 steps = 0;
    QString label;
    std::optional<qint64> durationMs;
    std::optional<QString> result;
    std::optional<QString> error;
    QStringList files;
    /// When this client first saw the agent.
    std::optional<QDateTime> seenAt;
    bool operator==(const Data&) const = default;
  };
  AgentActivity() = default;
  explicit AgentActivity(Data data) : d_(std::move(data)) {}
  static AgentActivity fromJson(const Json& value, const std::optional<QDateTime>& seenAt = {});
  AgentActivity withSeenAt(const std::optional<QDateTime>& seenAt) const;

  qint64 index() const { return d_.index; }
  const QString& name() const { return d_.name; }
  const QString& kind() const { return d_.kind; }
  const QString& status() const { return d_.status; }
  qint64 steps() const { return d_.steps; }
  const QString& label() const { return d_.label; }
  std::optional<qint64> durationMs() const { return d_.durationMs; }
  const std::optional<QString>& result() const { return d_.result; }
  const std::optional<QString>& error() const { return d_.error; }
  const QStringList& files() const { return d_.files; }
  const std::optional<QDateTime>& seenAt() const { return d_.seenAt; }
  bool done() const { return d_.status == QLatin1String("done"); }
  bool failed() const { return d_.status == QLatin1String("error"); }
  bool cancelled() const { return d_.status == QLatin1String("cancelled"); }

  bool operator==(const AgentActivity&) const = default;

 private:
  Data d_;
};

/// The agents of a message's JSON list, without those lacking a name, by index.
QList<AgentActivity> agentsFrom(const Json& value);

/// The live update replaces the agent of its index, keeping when that agent
/// was first seen (else its own time, else `now`); sorted by index.
QList<AgentActivity> withAgentEvent(const QList<AgentActivity>& agents, const AgentActivity& agent,
                                    const QDateTime& now);

/// The complete list in its order, each agent with the first-seen time of the
/// live entry of its index.
QList<AgentActivity> withFinalAgents(const QList<AgentActivity>& live, const QList<AgentActivity>& complete);

}  // namespace tavro
