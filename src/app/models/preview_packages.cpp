// Import maps of engine previews: the framework's fixed entries, then every
// package the project declares or imports, left for the ES-module CDN to
// resolve with the framework kept external so that one copy of it runs.
#include <QRegularExpression>
#include <algorithm>

#include "models/build_project.h"
#include "models/preview_engine.h"
#include "models/preview_markup.h"
#include "models/preview_origins.h"
#include "models/project_support.h"

namespace tavro {

namespace {

// Accepts "lodash", "react-dom/client" and "@scope/pkg/sub". Refuses relative and absolute paths,
// addresses, "node:fs" because of its scheme, and aliases such as "@/components", where no scope
// name follows the "@".
bool isBare(const QString& specifier) {
  static const QRegularExpression packageName(
      QStringLiteral(R"(^(?:@[a-z0-9][a-z0-9._~-]*/)?[a-z0-9][a-z0-9._~-]*(?:/[A-Za-z0-9._~@-]+)*$)"));
  return !specifier.startsWith(u'.') && !specifier.startsWith(u'/') && !preview::hasScheme(specifier) &&
         packageName.match(specifier).hasMatch();
}

// A project without a usable manifest, or whose "dependencies" is not an object, simply declares
// nothing. Keys that are not bare names are dropped, since they become map keys and parts of
// addresses.
QStringList declaredPackages(const BuildProject& project, const QString& root) {
  QStringList names;
  const auto manifest = project_support::jsonObject(project, underRoot(root, QStringLiteral("package.json")));
  if (!manifest) return names;
  const Json& dependencies = field(*manifest, "dependencies");
  if (!dependencies.is_object()) return names;
  for (const auto& item : dependencies.items()) {
    QString name = fromStd(item.key());
    if (isBare(name)) names.append(std::move(name));
  }
  return names;
}

// The package's address with the listed packages left for the import map.
void addPackages(ImportMap& map, const QStringList& names, const QString& external) {
  const QString& cdn = previewOrigins().moduleCdn;
  for (const QString& name : names) {
    // Entries already present win. This protects the framework's fixed addresses, which callers
    // must set first, and absorbs names that are both declared and imported.
    if (map.contains(name)) continue;
    QString address = cdn + u'/' + name;
    // With "react,react-dom" external, "zustand" maps to the CDN's
    // "/zustand?external=react,react-dom". A style sheet imports no framework, so its address
    // stays plain.
    if (!name.toLower().endsWith(QLatin1String(".css"))) address += QLatin1String("?external=") + external;
    map.set(name, address);
  }
}

}  // namespace

QStringList defaultPackageExtensions() {
  return {QStringLiteral("js"),  QStringLiteral("jsx"), QStringLiteral("ts"),
          QStringLiteral("tsx"), QStringLiteral("mjs"), QStringLiteral("cjs")};
}

QString reactPreviewRoot(const BuildProject& project) { return previewRootOf(project).value_or(QString()); }

QStringList bareImports(const BuildProject& project, const QStringList& extensions,
                        const std::optional<QString>& root) {
  // Matches from "x", import "x" and import("x"), with the same quote at both ends. This is a text
  // search, so an import inside a comment counts too.
  static const QRegularExpression importSpecifier(
      QStringLiteral(R"RE((?:\bfrom\s*|\bimport\s*\(?\s*)(['"])([^'"\n]+)\1)RE"));
  // The slash at the end keeps root "app" from taking in "app2/main.js". An absent or empty root
  // means no restriction.
  const QString prefix = root && !root->isEmpty() ? *root + u'/' : QString();
  QStringList names;
  for (const ProjectFile& file : project.files()) {
    if (!extensions.contains(lastExtension(file.path()))) continue;
    if (!prefix.isEmpty() && !file.path().startsWith(prefix)) continue;
    auto it = importSpecifier.globalMatch(file.content());
    while (it.hasNext()) {
      QString name = it.next().captured(2).trimmed();
      if (isBare(name) && !names.contains(name)) names.append(std::move(name));
    }
  }
  return names;
}

QStringList projectPackages(const BuildProject& project, const QStringList& extensions, bool rootOnly) {
  const QString root = reactPreviewRoot(project);
  // rootOnly narrows just the import scan; the manifest is read from the root either way. Sorting
  // makes the imported part independent of the order of the project's files.
  QStringList imported = bareImports(project, extensions, rootOnly ? std::optional(root) : std::nullopt);
  std::sort(imported.begin(), imported.end());
  return declaredPackages(project, root) + imported;
}

ImportMap reactImportMap(const BuildProject& project) {
  const QString react = previewOrigins().moduleCdn + QLatin1String("/react@") + QLatin1String(kReactVersion);
  const QString reactDom = previewOrigins().moduleCdn + QLatin1String("/react-dom@") + QLatin1String(kReactVersion);
  ImportMap map;
  map.set(QStringLiteral("react"), react);
  // In an import map a key ending in "/" matches by prefix, so "react/x" loads x from the same
  // fixed version. An exact or longer key takes precedence over it.
  map.set(QStringLiteral("react/"), react + u'/');
  map.set(QStringLiteral("react/jsx-runtime"), react + QLatin1String("/jsx-runtime"));
  map.set(QStringLiteral("react-dom"), reactDom);
  map.set(QStringLiteral("react-dom/"), reactDom + u'/');
  map.set(QStringLiteral("react-dom/client"), reactDom + QLatin1String("/client"));
  // Comes after the fixed entries so that a "react" declared in package.json does not replace the
  // version set above.
  addPackages(map, projectPackages(project), QStringLiteral("react,react-dom"));
  return map;
}

ImportMap viteImportMap(const BuildProject& project, ProjectStack stack) {
  // Any stack other than Svelte is treated as Vue.
  const bool svelte = stack == ProjectStack::svelte;
  const QString framework = svelte ? QStringLiteral("svelte") : QStringLiteral("vue");
  const QString address =
      previewOrigins().moduleCdn + u'/' + framework + u'@' + QLatin1String(svelte ? kSvelteVersion : kVueVersion);
  ImportMap map;
  map.set(framework, address);
  map.set(framework + u'/', address + u'/');
  // Component files are scanned as well, since their script blocks hold imports.
  QStringList names = projectPackages(project,
                                      {QStringLiteral("js"), QStringLiteral("ts"), QStringLiteral("mjs"),
                                       QStringLiteral("cjs"), QStringLiteral("vue"), QStringLiteral("svelte")},
                                      true);
  // Must happen before addPackages: a subpath such as "vue/x" would otherwise get an entry of its
  // own, which beats the prefix entry and bypasses the fixed version. Testing with the slash keeps
  // separate packages such as "vue-router".
  names.removeIf([&framework](const QString& name) { return name == framework || name.startsWith(framework + u'/'); });
  addPackages(map, names, framework);
  return map;
}

}  // namespace tavro
