#pragma once
// Calls of the read-only folder tools that the service asked this computer to
// run for a reply: shown live while they run and kept in the message.

#include <QList>
#include <QString>
#include <optional>

#include "models/json.h"

namespace tavro {

class WorkspaceActivity {
 public:
  struct Data {
    /// The tool call id; set for live activities only.
    std::optional<QString> id;
    /// "list_files", "read_file", "search_files" or another tool.
    QString name;
    /// The service's one-line summary of the input.
    std::optional<QString> inputSummary;
    /// The folder path listed or file read.
    std::optional<QString> path;
    /// The text searched.
    std::optional<QString> query;
    std::optional<qint64> startLine;
    std::optional<qint64> endLine;
    /// The count the finished tool reported (hits of a search).
    std::optional<qint64> resultCount;
    bool running = false;
    bool failed = false;
    bool operator==(const Data&) const = default;
  };
  WorkspaceActivity() = default;
  explicit WorkspaceActivity(Data data) : d_(std::move(data)) {}
  /// A finished activity of a message, its path, lines or query taken from
  /// the input summary.
  static WorkspaceActivity fromJson(const Json& value);
  /// A live activity from the call's input.
  static WorkspaceActivity started(const QString& id, const QString& name, const Json& input);

  const std::optional<QString>& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  const std::optional<QString>& inputSummary() const { return d_.inputSummary; }
  const std::optional<QString>& path() const { return d_.path; }
  const std::optional<QString>& query() const { return d_.query; }
  std::optional<qint64> startLine() const { return d_.startLine; }
  std::optional<qint64> endLine() const { return d_.endLine; }
  std::optional<qint64> resultCount() const { return d_.resultCount; }
  bool running() const { return d_.running; }
  bool failed() const { return d_.failed; }

  bool operator==(const WorkspaceActivity&) const = default;

 private:
  Data d_;
};

/// The "tools" of the message key "workspace", without those lacking a name.
QList<WorkspaceActivity> workspaceActivitiesFrom(const Json& value);

}  // namespace tavro
