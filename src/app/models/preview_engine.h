#pragma once
// The preview document of React, Vue and Svelte projects: the project's own
// index page fitted with an import map (package names to addresses on the
// ES-module CDN), Babel standalone, a JSON element carrying every project file
// and the service's runtime script, which compiles and mounts the application
// inside the embedded browser. Building never fails.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "models/json.h"
#include "models/ordered_map.h"
#include "models/project_stack.h"

namespace tavro {

class BuildProject;

/// Specifier to address, in the order entries were made.
using ImportMap = OrderedMap<QString>;

inline constexpr char kReactVersion[] = "18.3.1";
inline constexpr char kVueVersion[] = "3.5.43";
inline constexpr char kSvelteVersion[] = "5.57.2";
inline constexpr char kBabelPath[] = "/ajax/libs/babel-standalone/7.29.10/babel.min.js";

QString reactPreviewHtml(const BuildProject& project, const QString& languageCode, const QString& runtimeUrl);
QString vitePreviewHtml(const BuildProject& project, const QString& languageCode, const QString& runtimeUrl);
/// The root's index page (or a wrapper made for it) with the mount element,
/// the import map and Babel in the head, local module scripts removed, local
/// style sheets inlined and marked, and the files and runtime at the end.
QString enginePreviewHtml(const BuildProject& project, const ImportMap& importMap, const QString& languageCode,
                          const QString& mountId, const QString& runtimeUrl,
                          const std::optional<QString>& framework = std::nullopt);

/// React and React DOM, then every package of the project, with React left
/// external.
ImportMap reactImportMap(const BuildProject& project);
/// Vue or Svelte (after the stack), then the packages that files under the
/// root import, with the framework left external.
ImportMap viteImportMap(const BuildProject& project, ProjectStack stack);

/// The extensions of files whose imports count, by default.
QStringList defaultPackageExtensions();
/// The names declared in the root's package.json "dependencies", in file
/// order, then the bare names the files import, sorted; a name may repeat.
QStringList projectPackages(const BuildProject& project, const QStringList& extensions = defaultPackageExtensions(),
                            bool rootOnly = false);
/// The bare package names imported by files with those extensions, each once,
/// in the order first met; with a root, only files under it.
QStringList bareImports(const BuildProject& project, const QStringList& extensions,
                        const std::optional<QString>& root = std::nullopt);
/// `previewRootOf`, or the empty text.
QString reactPreviewRoot(const BuildProject& project);

/// The base URL without trailing slashes, then "/runtime/react-preview-v1.js".
QString reactRuntimeUrl(const QString& baseUrl);
/// The same with "/runtime/vite-preview-v1.js".
QString viteRuntimeUrl(const QString& baseUrl);

/// "<", ">" and "&" as "\u003c", "\u003e" and "\u0026": JSON that can never
/// close the script element holding it.
QString scriptSafe(const QString& json);
/// The value as JSON without white space, made script-safe.
QString scriptJson(const Json& value);

}  // namespace tavro
