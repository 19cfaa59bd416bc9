/*
 * Answers questions about a project's manifests and likely main files by looking through the files
 * it holds. Manifests are parsed again on each call and nothing is cached, so a caller with
 * several questions about one should keep the parsed object. Absent or malformed manifests count
 * as having no entries rather than as errors.
 */
#include "models/project_support.h"

#include "models/build_project.h"

namespace tavro::project_support {

std::optional<Json> jsonObject(const BuildProject& project, const QString& path) {
  const ProjectFile* file = project.file(path);
  if (!file) return std::nullopt;
  std::optional<Json> value = parseJson(toStd(file->content()));
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

QSet<QString> dependencies(const BuildProject& project, const QString& path,
                           std::initializer_list<std::string_view> sections) {
  QSet<QString> out;
  const auto object = jsonObject(project, path);
  if (!object) return out;
  for (const auto section : sections) {
    const Json& entries = field(*object, section);
    // A missing section, or one written as a list, is skipped and the others still count.
    if (!entries.is_object()) continue;
    for (const auto& item : entries.items()) out.insert(fromStd(item.key()));
  }
  return out;
}

QSet<QString> packageDependencies(const BuildProject& project, const QString& root) {
  return dependencies(project, underRoot(root, QStringLiteral("package.json")), {"dependencies", "devDependencies"});
}

std::optional<QString> first(const BuildProject& project, std::initializer_list<const char*> candidates,
                             const QString& root) {
  for (const char* candidate : candidates) {
    QString path = underRoot(root, QString::fromLatin1(candidate));
    if (project.contains(path)) return path;
  }
  return std::nullopt;
}

std::optional<QString> firstWithExtension(const BuildProject& project, const QString& extension) {
  std::optional<QString> nested;
  for (const ProjectFile& file : project.sorted()) {
    if (lastExtension(file.path()) != extension) continue;
    // A top-level hit ends the search, while a nested one is only remembered: with "a/x.rb" and
    // "main.rb" the result is "main.rb".
    if (!file.path().contains(u'/')) return file.path();
    if (!nested) nested = file.path();
  }
  return nested;
}

// Known names win in the order listed, so a nested "src/main.py" is chosen before an unlisted
// top-level "tool.py".
std::optional<QString> pythonMain(const BuildProject& project) {
  if (auto main = first(project, {"main.py", "app.py", "manage.py", "server.py", "src/main.py", "app/main.py"})) {
    return main;
  }
  return firstWithExtension(project, QStringLiteral("py"));
}

std::optional<QString> nodeMain(const BuildProject& project) {
  if (const auto package = jsonObject(project, QStringLiteral("package.json"))) {
    const Json& main = field(*package, "main");
    if (main.is_string()) {
      // Normalizing makes "./server.js" match the stored "server.js". An entry that is refused,
      // such as "../x.js", or not in the project falls through to the usual names.
      const auto path = normalizeProjectPath(fromStd(main.get_ref<const std::string&>()));
      if (path && project.contains(*path)) return path;
    }
  }
  return first(project, {"index.js", "server.js", "app.js", "src/index.js", "src/server.js", "index.ts"});
}

}  // namespace tavro::project_support
