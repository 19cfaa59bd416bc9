#pragma once
// Internals shared by the folder tools' units.

#include <QList>
#include <QString>
#include <QStringList>

#include "workspace/workspace_fs.h"
#include "workspace/workspace_tools.h"

namespace tavro::tools_detail {

/// A file's lines: none for the empty text, split at "\n" without an empty
/// last piece, one "\r" removed from each line's end.
QStringList splitFileLines(const QString& text);

/// Directory entries by name lower-cased, directories before files or after.
void sortEntries(QList<WorkspaceEntry>& entries, bool directoriesFirst);

WorkspaceToolResult searchFiles(const WorkspaceFs& fs, const Json& input);

}  // namespace tavro::tools_detail
