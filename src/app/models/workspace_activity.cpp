/*
 * Builds activity records from two kinds of input. For a message, the path, lines or query are
 * recovered from a one-line summary, and the tool's name decides which of them it fills. For a
 * live call they are read straight from the call's input.
 */
#include "models/workspace_activity.h"

#include <QRegularExpression>

#include "models/record_lists.h"

namespace tavro {

WorkspaceActivity WorkspaceActivity::fromJson(const Json& value) {
  Data d;
  d.name = asString(field(value, "name"));
  d.inputSummary = asStringOrNull(field(value, "input_summary"));
  if (d.name == QLatin1String("list_files")) {
    // A missing summary is shown as ".", the folder itself.
    d.path = d.inputSummary.value_or(QStringLiteral("."));
  } else if (d.name == QLatin1String("read_file")) {
    // "path:first-last"; the path is greedy, so the last colon before the range splits.
    static const QRegularExpression kRange(QRegularExpression::anchoredPattern(QStringLiteral(R"((.+):(\d+)-(\d+))")));
    const auto match = kRange.match(d.inputSummary.value_or(QString()));
    bool startOk = false, endOk = false;
    // The pattern puts no limit on the digits, so a number too large for qint64 matches but fails
    // to convert. The whole summary then becomes the path and no lines are set.
    const qint64 start = match.hasMatch() ? match.capturedView(2).toLongLong(&startOk) : 0;
    const qint64 end = match.hasMatch() ? match.capturedView(3).toLongLong(&endOk) : 0;
    if (startOk && endOk) {
      d.path = match.captured(1);
      d.startLine = start;
      d.endLine = end;
    } else {
      d.path = d.inputSummary;
    }
  } else if (d.name == QLatin1String("search_files")) {
    d.query = d.inputSummary.value_or(QString());
  }
  return WorkspaceActivity(std::move(d));
}

WorkspaceActivity WorkspaceActivity::started(const QString& id, const QString& name, const Json& input) {
  // The summary, result count and failed flag keep their defaults; input fields that are absent
  // stay unset.
  return WorkspaceActivity({.id = id,
                            .name = name,
                            .path = asStringOrNull(field(input, "path")),
                            .query = asStringOrNull(field(input, "query")),
                            .startLine = asIntOrNull(field(input, "start_line")),
                            .endLine = asIntOrNull(field(input, "end_line")),
                            .running = true});
}

QList<WorkspaceActivity> workspaceActivitiesFrom(const Json& value) {
  return listFrom<WorkspaceActivity>(field(value, "tools"), WorkspaceActivity::fromJson,
                                     [](const WorkspaceActivity& a) { return !a.name().isEmpty(); });
}

}  // namespace tavro
