/*
 * Settles on one stack for a project from its file names and manifests, and chooses the file that
 * represents it. Detection gathers extensions and dependency names first, then runs a chain of
 * tests in which the first hit wins. The choice of main file takes the stack from the project
 * instead of detecting it again, tries that stack's usual paths in order, and falls back to a
 * README and then to the first file in sorted order. Both rely on the preview root, the folder
 * whose index.html is found first.
 */
#include "models/project_stack.h"

#include <QSet>

#include "l10n/app_localizations.h"
#include "models/build_project.h"
#include "models/json.h"
#include "models/project_support.h"

namespace tavro {

using namespace project_support;

QString stackLabel(ProjectStack stack) { return AppLocalizations::of().creationStack(keyOf(stack)); }

QString underRoot(const QString& root, const QString& path) { return root.isEmpty() ? path : root + u'/' + path; }

// A hit at the top level returns an empty text, which is not the same as nothing. Callers must
// test the optional itself before they look at the text.
std::optional<QString> previewRootOf(const BuildProject& project) {
  if (project.contains(QStringLiteral("index.html"))) return kTop;
  for (const QString& root : kOtherRoots) {
    if (project.contains(underRoot(root, QStringLiteral("index.html")))) return root;
  }
  return std::nullopt;
}

// The tests go from the specific to the general, and moving one changes the result for mixed
// projects. A new stack belongs before any test that its projects would also pass.
ProjectStack detectStack(const BuildProject& project) {
  QSet<QString> extensions;
  bool blade = false;
  for (const ProjectFile& file : project.files()) {
    extensions.insert(lastExtension(file.path()));
    // lastExtension yields just "php" for "home.blade.php", so Blade templates need a flag of
    // their own.
    blade = blade || file.path().toLower().endsWith(QLatin1String(".blade.php"));
  }
  const auto has = [&project](const char* path) { return project.contains(QString::fromLatin1(path)); };
  const auto root = previewRootOf(project);

  // Two sets of dependencies are kept. This one covers the top level and the preview root; the
  // wider one below covers the other root folders whether or not they hold an index.html.
  QSet<QString> rootDeps = packageDependencies(project, kTop);
  // An empty root is the top level, which is already in the set.
  if (root && !root->isEmpty()) rootDeps.unite(packageDependencies(project, *root));
  QSet<QString> allDeps = packageDependencies(project, kTop);
  for (const QString& other : kOtherRoots) allDeps.unite(packageDependencies(project, other));
  const auto extension = [&extensions](const char* e) { return extensions.contains(QString::fromLatin1(e)); };
  const auto all = [&allDeps](const char* d) { return allDeps.contains(QString::fromLatin1(d)); };
  const auto rooted = [&rootDeps](const char* d) { return rootDeps.contains(QString::fromLatin1(d)); };

  if (has("pubspec.yaml")) return ProjectStack::flutter;
  if (has("artisan")) return ProjectStack::laravel;
  if (dependencies(project, QStringLiteral("composer.json"), {"require", "require-dev"})
          .contains(QStringLiteral("laravel/framework"))) {
    return ProjectStack::laravel;
  }
  // Must precede the plain PHP test, which a Laravel project would pass as well.
  if (has("routes/web.php") || blade) return ProjectStack::laravel;
  // One PHP file anywhere outranks the Python and JavaScript signs below, so a PHP backend with a
  // React frontend counts as php.
  if (extension("php")) return ProjectStack::php;
  if (extension("py") || has("requirements.txt") || has("pyproject.toml")) return ProjectStack::python;
  // Expo and Next.js projects depend on "react" too, so they are tested before it; in the same way
  // SvelteKit comes before Svelte.
  if (all("expo")) return ProjectStack::expo;
  if (all("next")) return ProjectStack::next;
  if (all("nuxt")) return ProjectStack::nuxt;
  if (all("@angular/core") || has("angular.json")) return ProjectStack::angular;
  if (all("astro") || extension("astro")) return ProjectStack::astro;
  if (all("@sveltejs/kit")) return ProjectStack::sveltekit;
  // A "react" entry in client/package.json counts only if client is the preview root, but a single
  // jsx or tsx file is enough without it.
  if (rooted("react") || extension("jsx") || extension("tsx")) return ProjectStack::react;
  if (rooted("vue") || extension("vue")) return ProjectStack::vue;
  if (rooted("svelte") || extension("svelte")) return ProjectStack::svelte;
  if (has("package.json")) return ProjectStack::node;
  // An index.html with none of the signs above is a plain web page.
  if (root) return ProjectStack::web;
  return ProjectStack::code;
}

std::optional<QString> stackMainFile(const BuildProject& project) {
  // The last fallback takes the first sorted file, which needs at least one to exist.
  if (project.isEmpty()) return std::nullopt;
  const QString root = previewRootOf(project).value_or(kTop);
  std::optional<QString> main;
  switch (project.stack()) {
    case ProjectStack::flutter:
      main = first(project, {"lib/main.dart"});
      break;
    case ProjectStack::laravel:
      main = first(project, {"routes/web.php", "resources/views/welcome.blade.php"});
      break;
    case ProjectStack::php:
      main = first(project, {"index.php", "public/index.php"});
      break;
    case ProjectStack::python:
      main = pythonMain(project);
      break;
    case ProjectStack::expo:
      main = first(project, {"app/index.tsx", "app/index.jsx", "app/_layout.tsx", "App.tsx", "App.js"});
      break;
    case ProjectStack::next:
      main = first(project, {"app/page.tsx", "app/page.jsx", "src/app/page.tsx", "pages/index.tsx", "pages/index.jsx"});
      break;
    case ProjectStack::nuxt:
      main = first(project, {"app.vue", "app/app.vue", "pages/index.vue", "app/pages/index.vue"});
      break;
    case ProjectStack::angular:
      main = first(project, {"src/app/app.component.ts", "src/app/app.ts", "src/main.ts"});
      break;
    case ProjectStack::astro:
      main = first(project, {"src/pages/index.astro"});
      break;
    case ProjectStack::sveltekit:
      main = first(project, {"src/routes/+page.svelte", "src/routes/+layout.svelte"});
      break;
    case ProjectStack::react:
      // Only the React, Vue and Svelte lookups are made under the preview root: with "client" the
      // first try is "client/src/App.jsx". If none is found, the project's own entry is used.
      main = first(project, {"src/App.jsx", "src/App.tsx", "src/App.js", "src/App.ts"}, root);
      if (!main) main = project.entry();
      break;
    case ProjectStack::vue:
      main = first(project, {"src/App.vue", "App.vue"}, root);
      if (!main) main = project.entry();
      break;
    case ProjectStack::svelte:
      main = first(project, {"src/App.svelte", "App.svelte"}, root);
      if (!main) main = project.entry();
      break;
    case ProjectStack::node:
      main = nodeMain(project);
      break;
    case ProjectStack::web:
      main = project.entry();
      break;
    case ProjectStack::code:
      main = first(project, {"main.go", "src/main.rs", "Program.cs", "src/main/java/Main.java", "Main.java", "main.c",
                             "main.cpp", "Sources/main.swift", "main.swift", "main.rb"});
      break;
  }
  // Reached by each stack whose usual files are absent, so a project that isn't empty always gets
  // some file.
  if (!main) main = first(project, {"README.md", "README"});
  if (!main) main = project.sorted().first().path();
  return main;
}

}  // namespace tavro
