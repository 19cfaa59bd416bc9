#pragma once
// The assistant's read-only folder tools (list_files, read_file,
// search_files) and the folder overview sent with every message. Every answer
// is bounded; its texts are French wire data read by the assistant.

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "models/json.h"
#include "workspace/workspace_fs.h"

namespace tavro {

/// One tool's answer: either `output` or `error`, with what the reply's folder
/// activity shows.
struct WorkspaceToolResult {
  std::optional<QString> output;
  std::optional<QString> error;
  std::optional<qint64> count;      // list_files: lines; search_files: hits
  std::optional<qint64> startLine;  // read_file: first line shown
  std::optional<qint64> endLine;    // read_file: last line shown
  std::optional<QString> path;
  bool operator==(const WorkspaceToolResult&) const = default;
};

class WorkspaceTools {
 public:
  explicit WorkspaceTools(WorkspaceFsPtr fs);

  /// Runs a tool by name off the UI thread. Never fails: every exception
  /// becomes an error result.
  QCoro::Task<WorkspaceToolResult> run(QString name, Json input) const;
  /// The folder overview; empty when the root cannot be listed.
  QCoro::Task<QString> filesHint() const;

  /// Blocking forms of the above, for worker threads and benchmarks.
  WorkspaceToolResult runBlocking(const QString& name, const Json& input) const;
  QString filesHintBlocking() const;

  /// The longest start of text within maxBytes UTF-8 bytes, ending at a line
  /// break when it holds one.
  static QString cutToBytes(const QString& text, qsizetype maxBytes);

 private:
  WorkspaceFsPtr fs_;
};

/// A file size for listings: "845 B", "1.2 KB", "3.0 MB".
QString formatWorkspaceSize(qint64 bytes);

/// Applies the caps of every answer: an error is cut to 2000 characters, an
/// output to 204800 UTF-8 bytes with its marker.
WorkspaceToolResult boundToolResult(WorkspaceToolResult result);

}  // namespace tavro
