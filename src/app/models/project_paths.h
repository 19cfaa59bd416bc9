#pragma once
// The paths the assistant may write in a project, their display order and
// their language tags. A path is accepted only when it is relative, made of
// plain ASCII segments, outside dependency and build folders, and names a file
// kind the client shows, so that no reply can reach outside its project.

#include <QString>
#include <QStringView>
#include <optional>

namespace tavro {

/// The path without blanks around it and leading "./", or nothing when it is
/// refused.
std::optional<QString> normalizeProjectPath(QStringView path);

/// The lower-cased text after the last dot of the file name; empty without a
/// dot or when the only dot leads the name.
QString lastExtension(QStringView path);

/// One of the extensions a project file may carry (lower case, no dot).
bool isProjectExtension(QStringView extension);

/// Folders before files at every level, then names without regard to case;
/// negative, zero or positive.
int compareProjectPaths(QStringView a, QStringView b);

/// The extension, with "htm" read as "html", "mjs", "cjs" and "jsx" as "js",
/// "markdown" as "md".
QString fileLangOf(QStringView path);

/// 0 for the empty text, else one more than its line feeds.
int countLines(QStringView text);

/// The length of the text encoded as UTF-8 (a lone surrogate counts as the
/// three bytes of its replacement character).
qint64 utf8Length(QStringView text);

}  // namespace tavro
