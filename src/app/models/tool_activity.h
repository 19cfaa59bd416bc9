#pragma once
// Server-side work a reply announces while it streams: tool calls, media
// jobs and code runs, with the operations that fold an event into a list.

#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "models/enum_keys.h"
#include "models/json.h"

namespace tavro {

enum class ToolStatus { running, done, error };
enum class CodeRunStatus { running, done, error };

template <>
struct EnumKeys<ToolStatus> {
  static constexpr std::array<std::pair<ToolStatus, std::string_view>, 3> table{
      {{ToolStatus::running, "running"}, {ToolStatus::done, "done"}, {ToolStatus::error, "error"}}};
};
template <>
struct EnumKeys<CodeRunStatus> {
  static constexpr std::array<std::pair<CodeRunStatus, std::string_view>, 3> table{
      {{CodeRunStatus::running, "running"}, {CodeRunStatus::done, "done"}, {CodeRunStatus::error, "error"}}};
};

/// One call of a server-side tool.
class ToolActivity {
 public:
  struct Data {
    /// For example "web_fetch".
    QString name;
    ToolStatus status = ToolStatus::running;
    QString label;
    /// The error code of a failed call.
    std::optional<QString> code;
    bool operator==(const Data&) const = default;
  };
  ToolActivity() = default;
  explicit ToolActivity(Data data) : d_(std::move(data)) {}
  /// An unknown status reads as running.
  static ToolActivity fromJson(const Json& value);

  const QString& name() const { return d_.name; }
  ToolStatus status() const { return d_.status; }
  const QString& label() const { return d_.label; }
  const std::optional<QString>& code() const { return d_.code; }
  bool readsPage() const;

  bool operator==(const ToolActivity&) const = default;

 private:
  Data d_;
};

/// A media generation job; only its id is kept.
class MediaJob {
 public:
  explicit MediaJob(QString id = {}) : id_(std::move(id)) {}
  static MediaJob fromJson(const Json& value);
  const QString& id() const { return id_; }
  bool operator==(const MediaJob&) const = default;

 private:
  QString id_;
};

/// Code that the service ran for the reply.
class CodeRun {
 public:
  struct Data {
    QString id;
    QString language = QStringLiteral("text");
    std::optional<QString> title;
    QString code;
    QString output;
    CodeRunStatus status = CodeRunStatus::done;
    bool operator==(const Data&) const = default;
  };
  CodeRun() = default;
  explicit CodeRun(Data data) : d_(std::move(data)) {}
  /// An unknown status reads as done.
  static CodeRun fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const QString& language() const { return d_.language; }
  const std::optional<QString>& title() const { return d_.title; }
  const QString& code() const { return d_.code; }
  const QString& output() const { return d_.output; }
  CodeRunStatus status() const { return d_.status; }

  bool operator==(const CodeRun&) const = default;

 private:
  Data d_;
};

/// A tool's finishing event merges into its running entry (keeping the label
/// when the event has none); anything else is appended. No name: unchanged.
QList<ToolActivity> withToolEvent(const QList<ToolActivity>& tools, const ToolActivity& activity);

/// The entry that takes the place of `last` when `activity` is the next event
/// of that running tool; nothing when `activity` is a call of its own.
std::optional<ToolActivity> continuedTool(const ToolActivity& last, const ToolActivity& activity);

/// Finished page reads.
int pagesRead(const QList<ToolActivity>& tools);

/// Replaces the job with the same id in place, else appends; no id: unchanged.
QList<MediaJob> withMediaJob(const QList<MediaJob>& jobs, const MediaJob& job);

/// Replaces the run with the same id in place, else appends; no id: unchanged.
QList<CodeRun> withCodeRun(const QList<CodeRun>& runs, const CodeRun& run);

/// The runs of a message's JSON list, without those lacking an id.
QList<CodeRun> codeRunsFrom(const Json& value);

}  // namespace tavro
