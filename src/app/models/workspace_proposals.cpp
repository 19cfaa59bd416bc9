/*
 * Reads proposed file changes from several JSON shapes into one list of proposals and carries
 * local decisions over to a newer list from the server. Values are not edited in place: the
 * with...() methods return changed copies. workspaceProposalsFrom() picks the shape and drops
 * proposals left without changes. mergeWorkspaceProposals() then matches changes by proposal id
 * and change id.
 */
#include "models/workspace_proposals.h"

#include <QHash>
#include <QPair>
#include <algorithm>

#include "models/record_lists.h"

namespace tavro {

namespace {

// A proposal can arrive with changes and still end up empty, because fromJson() drops those
// without an id or path.
QList<WorkspaceProposal> withChangesOnly(QList<WorkspaceProposal> proposals) {
  proposals.removeIf([](const WorkspaceProposal& p) { return p.changes().isEmpty(); });
  return proposals;
}

QList<WorkspaceProposal> single(const WorkspaceProposal& proposal) {
  if (proposal.changes().isEmpty()) return {};
  return {proposal};
}

}  // namespace

// Unknown values fall back instead of failing: an action other than "create" or "delete" becomes
// update, and a status such as "failed" becomes "pending".
WorkspaceChange WorkspaceChange::fromJson(const Json& value) {
  const QString action = asString(field(value, "action"));
  const QString status = asString(field(value, "status"));
  return WorkspaceChange(
      {.id = asString(field(value, "id")),
       .path = asString(field(value, "path")),
       .action = action == QLatin1String("create")   ? WorkspaceChangeAction::create
                 : action == QLatin1String("delete") ? WorkspaceChangeAction::delete_
                                                     : WorkspaceChangeAction::update,
       .content = asString(field(value, "content")),
       .status = status == WorkspaceChangeStatus::applied || status == WorkspaceChangeStatus::rejected
                     ? status
                     : WorkspaceChangeStatus::pending});
}

// The status is stored as given; only fromJson() limits it to the known values.
WorkspaceChange WorkspaceChange::withStatus(const QString& status) const {
  Data d = d_;
  d.status = status;
  return WorkspaceChange(std::move(d));
}

WorkspaceProposal WorkspaceProposal::fromJson(const Json& value) {
  return WorkspaceProposal({.id = asString(field(value, "id")),
                            .summary = asString(field(value, "summary")),
                            .changes = listFrom<WorkspaceChange>(
                                field(value, "changes"), WorkspaceChange::fromJson,
                                [](const WorkspaceChange& c) { return !c.id().isEmpty() && !c.path().isEmpty(); })});
}

WorkspaceProposal WorkspaceProposal::withChanges(const QList<WorkspaceChange>& changes) const {
  Data d = d_;
  d.changes = changes;
  return WorkspaceProposal(std::move(d));
}

// Ids that match no change are ignored, and changes sharing an id all take the status.
WorkspaceProposal WorkspaceProposal::withStatus(const QStringList& changeIds, const QString& status) const {
  QList<WorkspaceChange> changes;
  changes.reserve(d_.changes.size());
  for (const auto& c : d_.changes) changes.append(changeIds.contains(c.id()) ? c.withStatus(status) : c);
  return withChanges(changes);
}

// False for a proposal without changes.
bool WorkspaceProposal::hasPending() const {
  return std::any_of(d_.changes.begin(), d_.changes.end(),
                     [](const WorkspaceChange& c) { return c.status() == WorkspaceChangeStatus::pending; });
}

QList<WorkspaceProposal> workspaceProposalsFrom(const Json& value) {
  if (value.is_object()) {
    const Json& proposals = field(value, "proposals");
    // The nested call gets an array, so it skips this branch and the recursion ends after one
    // step.
    if (proposals.is_array()) return workspaceProposalsFrom(proposals);
    // An object without a "proposals" array is read as a single proposal itself.
    return single(WorkspaceProposal::fromJson(value));
  }
  if (!value.is_array() || value.empty()) return {};
  // Proposals and bare changes both arrive as arrays; only a "changes" array in each entry tells
  // them apart. One entry without it makes the whole list read as bare changes.
  const bool allProposals = std::all_of(value.begin(), value.end(), [](const Json& entry) {
    return entry.is_object() && field(entry, "changes").is_array();
  });
  if (allProposals) {
    return withChangesOnly(
        listFrom<WorkspaceProposal>(value, WorkspaceProposal::fromJson, [](const WorkspaceProposal&) { return true; }));
  }
  // A bare list of changes: one proposal without an id.
  return single(WorkspaceProposal::fromJson(Json{{"id", ""}, {"changes", value}}));
}

QList<WorkspaceProposal> mergeWorkspaceProposals(const QList<WorkspaceProposal>& local,
                                                 const QList<WorkspaceProposal>& server) {
  // An empty server list leaves the local proposals as they are. Otherwise the result holds the
  // server's proposals only, and those known just locally are left out.
  if (server.isEmpty()) return local;
  if (local.isEmpty()) return server;
  // Keyed by proposal and change id as a pair, so ids holding "/" cannot collide.
  QHash<QPair<QString, QString>, QString> decided;
  for (const auto& proposal : local) {
    for (const auto& change : proposal.changes()) {
      // Pending is no decision, so it is not recorded. A change that is pending here but "applied"
      // on the server therefore stays "applied".
      if (change.status() != WorkspaceChangeStatus::pending)
        decided.insert({proposal.id(), change.id()}, change.status());
    }
  }
  QList<WorkspaceProposal> out;
  out.reserve(server.size());
  for (const auto& proposal : server) {
    QList<WorkspaceChange> changes;
    changes.reserve(proposal.changes().size());
    for (const auto& change : proposal.changes()) {
      // A recorded decision wins over the server's status: "rejected" here and "pending" there
      // gives "rejected". Proposals without an id share the empty id, so their changes are matched
      // by change id alone.
      const auto it = decided.constFind({proposal.id(), change.id()});
      changes.append(it == decided.constEnd() ? change : change.withStatus(*it));
    }
    out.append(proposal.withChanges(changes));
  }
  return out;
}

}  // namespace tavro
