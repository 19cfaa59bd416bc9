/*
 * Reads tool calls, media jobs and code runs from JSON, and folds each new event into the list
 * that came before it. The folds leave the caller's list alone and return the new one. Jobs and
 * runs are matched by id; a tool call has none, so it is matched by its name against the last
 * entry, and only while that entry is running.
 */
#include "models/tool_activity.h"

#include <algorithm>

#include "models/record_lists.h"

namespace tavro {

ToolActivity ToolActivity::fromJson(const Json& value) {
  // A status outside the key table reads as running, which leaves the entry open to be continued
  // by the next event of the same name.
  return ToolActivity({.name = asString(field(value, "name")),
                       .status = fromKey<ToolStatus>(field(value, "status")).value_or(ToolStatus::running),
                       .label = asString(field(value, "label")).trimmed(),
                       .code = asStringOrNull(field(value, "code"))});
}

bool ToolActivity::readsPage() const {
  return d_.name == QLatin1String("web_fetch") || d_.name == QLatin1String("fetch_url");
}

MediaJob MediaJob::fromJson(const Json& value) { return MediaJob(asString(field(value, "id"))); }

CodeRun CodeRun::fromJson(const Json& value) {
  // A blank title becomes no title, so a run read here never has a title that is present but
  // empty.
  const QString title = asString(field(value, "title")).trimmed();
  return CodeRun({.id = asString(field(value, "id")),
                  .language = asString(field(value, "language"), QStringLiteral("text")),
                  .title = title.isEmpty() ? std::nullopt : std::optional<QString>(title),
                  .code = asString(field(value, "code")),
                  .output = asString(field(value, "output")),
                  .status = fromKey<CodeRunStatus>(field(value, "status")).value_or(CodeRunStatus::done)});
}

std::optional<ToolActivity> continuedTool(const ToolActivity& last, const ToolActivity& activity) {
  // Example: after web_fetch running with label "A", the event web_fetch done without a label
  // gives one entry, done with label "A". A further web_fetch event then finds a finished entry
  // and is a call of its own.
  if (last.status() != ToolStatus::running || last.name() != activity.name()) return std::nullopt;
  // The code follows the new event even when it has none.
  return ToolActivity({.name = activity.name(),
                       .status = activity.status(),
                       .label = activity.label().isEmpty() ? last.label() : activity.label(),
                       .code = activity.code()});
}

QList<ToolActivity> withToolEvent(const QList<ToolActivity>& tools, const ToolActivity& activity) {
  if (activity.name().isEmpty()) return tools;
  // QList shares its storage on copy; the write to the last entry or the append below detaches it,
  // so `tools` keeps its contents.
  QList<ToolActivity> out = tools;
  if (!tools.isEmpty()) {
    if (auto continued = continuedTool(tools.last(), activity)) {
      out.last() = std::move(*continued);
      return out;
    }
  }
  out.append(activity);
  return out;
}

int pagesRead(const QList<ToolActivity>& tools) {
  // Fetches that are still running or ended in an error are not counted.
  return int(std::count_if(tools.begin(), tools.end(),
                           [](const ToolActivity& t) { return t.readsPage() && t.status() == ToolStatus::done; }));
}

QList<MediaJob> withMediaJob(const QList<MediaJob>& jobs, const MediaJob& job) {
  return job.id().isEmpty() ? jobs : withReplacedById(jobs, job);
}

QList<CodeRun> withCodeRun(const QList<CodeRun>& runs, const CodeRun& run) {
  return run.id().isEmpty() ? runs : withReplacedById(runs, run);
}

QList<CodeRun> codeRunsFrom(const Json& value) {
  // A run without an id is dropped because withCodeRun could never match a later event to it.
  return listFrom<CodeRun>(value, CodeRun::fromJson, [](const CodeRun& r) { return !r.id().isEmpty(); });
}

}  // namespace tavro
