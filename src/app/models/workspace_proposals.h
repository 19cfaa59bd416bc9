#pragma once
// File changes that a reply proposes for the linked workspace folder. The
// paths are the service's and are only read here; the workspace sandbox
// checks them before anything touches a file.

#include <QList>
#include <QString>
#include <QStringList>

#include "models/json.h"

namespace tavro {

enum class WorkspaceChangeAction { create, update, delete_ };

/// The statuses a change can have.
namespace WorkspaceChangeStatus {
inline const QString pending = QStringLiteral("pending");
inline const QString applied = QStringLiteral("applied");
inline const QString rejected = QStringLiteral("rejected");
}  // namespace WorkspaceChangeStatus

class WorkspaceChange {
 public:
  struct Data {
    QString id;
    /// The file's path inside the folder.
    QString path;
    WorkspaceChangeAction action = WorkspaceChangeAction::update;
    /// The file's new content.
    QString content;
    /// "pending", "applied" or "rejected".
    QString status = WorkspaceChangeStatus::pending;
    bool operator==(const Data&) const = default;
  };
  WorkspaceChange() = default;
  explicit WorkspaceChange(Data data) : d_(std::move(data)) {}
  static WorkspaceChange fromJson(const Json& value);
  WorkspaceChange withStatus(const QString& status) const;

  const QString& id() const { return d_.id; }
  const QString& path() const { return d_.path; }
  WorkspaceChangeAction action() const { return d_.action; }
  const QString& content() const { return d_.content; }
  const QString& status() const { return d_.status; }

  bool operator==(const WorkspaceChange&) const = default;

 private:
  Data d_;
};

class WorkspaceProposal {
 public:
  struct Data {
    QString id;
    QString summary;
    QList<WorkspaceChange> changes;
    bool operator==(const Data&) const = default;
  };
  WorkspaceProposal() = default;
  explicit WorkspaceProposal(Data data) : d_(std::move(data)) {}
  /// Changes without an id or a path are dropped.
  static WorkspaceProposal fromJson(const Json& value);
  WorkspaceProposal withChanges(const QList<WorkspaceChange>& changes) const;
  /// Every change named in `changeIds` takes the status; order stays.
  WorkspaceProposal withStatus(const QStringList& changeIds, const QString& status) const;

  const QString& id() const { return d_.id; }
  const QString& summary() const { return d_.summary; }
  const QList<WorkspaceChange>& changes() const { return d_.changes; }
  bool hasPending() const;

  bool operator==(const WorkspaceProposal&) const = default;

 private:
  Data d_;
};

/// The proposals of the message key "workspace_changes", in any of the shapes
/// the service sends; each keeps at least one change.
QList<WorkspaceProposal> workspaceProposalsFrom(const Json& value);

/// The server's proposals, each change carrying the status decided locally.
QList<WorkspaceProposal> mergeWorkspaceProposals(const QList<WorkspaceProposal>& local,
                                                 const QList<WorkspaceProposal>& server);

}  // namespace tavro
