#pragma once
// Lookups shared by stack detection, titles and run commands.

#include <QSet>
#include <QString>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "models/json.h"

namespace tavro {

class BuildProject;

namespace project_support {

/// The top level, as a preview root.
inline const QString kTop;
inline const std::array<QString, 3> kOtherRoots{QStringLiteral("frontend"), QStringLiteral("client"),
                                                QStringLiteral("web")};

/// The file's content decoded as a JSON object; nothing when the file is
/// absent, malformed or not an object.
std::optional<Json> jsonObject(const BuildProject& project, const QString& path);
/// The keys of the named sections that are objects.
QSet<QString> dependencies(const BuildProject& project, const QString& path,
                           std::initializer_list<std::string_view> sections);
/// "dependencies" and "devDependencies" of the root's package.json.
QSet<QString> packageDependencies(const BuildProject& project, const QString& root);
/// The first candidate (under the root) that the project holds.
std::optional<QString> first(const BuildProject& project, std::initializer_list<const char*> candidates,
                             const QString& root = kTop);
/// Among files with the extension in path order, the first top-level one,
/// else the first.
std::optional<QString> firstWithExtension(const BuildProject& project, const QString& extension);
std::optional<QString> pythonMain(const BuildProject& project);
std::optional<QString> nodeMain(const BuildProject& project);

}  // namespace project_support
}  // namespace tavro
