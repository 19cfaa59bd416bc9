// Titles and run commands of projects (declared in project_stack.h).
#include <QRegularExpression>

#include "models/build_project.h"
#include "models/project_stack.h"
#include "models/project_support.h"
#include "models/title_clip.h"

namespace tavro {

using namespace project_support;

namespace {

// "README.md" is preferred, and the plain "README" is read only when the first is absent. A README
// without a matching heading gives an empty text, which sends projectTitle on to the package
// names.
QString readmeTitle(const BuildProject& project) {
  const ProjectFile* readme = project.file(QStringLiteral("README.md"));
  if (!readme) readme = project.file(QStringLiteral("README"));
  if (!readme) return {};
  // Blanks must follow the single "#", so "## Usage" does not match. The lazy group leaves closing
  // marks out: "# Title ##" captures "Title".
  static const QRegularExpression heading(
      QStringLiteral(R"(^#\s+(.+?)\s*#*\s*$)"),
      QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption);
  // Drops Markdown emphasis, code and bracket characters, turning "**My** `app`" into "My app".
  static const QRegularExpression marks(QStringLiteral(R"([*_`\[\]])"));
  const auto match = heading.match(readme->content());
  if (!match.hasMatch()) return {};
  return clipTitle(match.captured(1).remove(marks).trimmed());
}

// Nothing means that the caller may try the next manifest. A name made only of blanks passes the
// emptiness test, which runs before trimming, and comes back as an empty text.
std::optional<QString> packageName(const BuildProject& project, const QString& path) {
  const auto object = jsonObject(project, path);
  if (!object) return std::nullopt;
  const Json& name = field(*object, "name");
  if (!name.is_string() || name.get_ref<const std::string&>().empty()) return std::nullopt;
  return fromStd(name.get_ref<const std::string&>()).trimmed();
}

std::optional<QString> pubspecName(const BuildProject& project) {
  const ProjectFile* pubspec = project.file(QStringLiteral("pubspec.yaml"));
  if (!pubspec) return std::nullopt;
  // A line match, not a YAML parse: the key must start its line, and a quoted name or a trailing
  // comment prevents a match.
  static const QRegularExpression name(QStringLiteral(R"(^name:\s*([A-Za-z0-9_]+)\s*$)"),
                                       QRegularExpression::MultilineOption);
  const auto match = name.match(pubspec->content());
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

/// A file argument that starts with "-" would read as an option.
QString fileArgument(const QString& path) { return path.startsWith(u'-') ? QStringLiteral("./") + path : path; }

/// Scripts of the top-level package.json whose value is a text.
bool hasScript(const std::optional<Json>& package, std::string_view name) {
  if (!package) return false;
  const Json& scripts = field(*package, "scripts");
  return scripts.is_object() && field(scripts, name).is_string();
}

// The first match decides, so the order of the tests is the priority between languages. An empty
// list means that no command is known for these files.
QStringList codeCommands(const BuildProject& project) {
  const auto has = [&project](const char* path) { return project.contains(QString::fromLatin1(path)); };
  bool go = false;
  bool csproj = false;
  for (const ProjectFile& file : project.files()) {
    // A Go file or a C# project file counts at any depth, unlike the manifests below, which are
    // looked up at the top level.
    go = go || lastExtension(file.path()) == u"go";
    csproj = csproj || file.path().endsWith(QLatin1String(".csproj"));
  }
  if (has("go.mod") || go) return {QStringLiteral("go run .")};
  if (has("Cargo.toml")) return {QStringLiteral("cargo run")};
  if (csproj) return {QStringLiteral("dotnet run")};
  if (has("Package.swift")) return {QStringLiteral("swift run")};
  if (has("gradlew")) return {QStringLiteral("./gradlew run")};
  if (has("build.gradle") || has("build.gradle.kts")) return {QStringLiteral("gradle run")};
  if (has("pom.xml")) return {QStringLiteral("mvn package")};
  if (has("Makefile")) return {QStringLiteral("make")};
  if (const auto ruby = firstWithExtension(project, QStringLiteral("rb"))) {
    QStringList out;
    // Gems are installed before the script that may need them.
    if (has("Gemfile")) out << QStringLiteral("bundle install");
    return out << QStringLiteral("ruby ") + fileArgument(*ruby);
  }
  if (const auto java = firstWithExtension(project, QStringLiteral("java"))) {
    return {QStringLiteral("java ") + fileArgument(*java)};
  }
  return {};
}

}  // namespace

// A README heading is used as clipped, while a package name is reshaped into words first. The
// first manifest that yields a name wins: pubspec.yaml, package.json, then composer.json.
QString projectTitle(const BuildProject& project) {
  if (QString title = readmeTitle(project); !title.isEmpty()) return title;
  auto name = pubspecName(project);
  if (!name) name = packageName(project, QStringLiteral("package.json"));
  if (!name) name = packageName(project, QStringLiteral("composer.json"));
  if (!name || name->isEmpty()) return {};
  static const QRegularExpression separators(QStringLiteral("[_-]+"));
  // Keeps what follows the last slash, which removes an npm scope or a Composer vendor:
  // "@acme/my-cool_app" becomes "my cool app", later "My cool app". Without a slash the index is
  // -1, so the whole name is kept.
  QString title = name->mid(name->lastIndexOf(u'/') + 1).replace(separators, QStringLiteral(" ")).trimmed();
  // A name of separators only, such as "--", is blank by now.
  if (title.isEmpty()) return {};
  return title.left(1).toUpper() + title.mid(1);
}

// Stacks with commands of their own return from inside the switch; the JavaScript frameworks break
// out of it and share the npm commands at the end.
QStringList runCommands(const BuildProject& project) {
  const auto has = [&project](const char* path) { return project.contains(QString::fromLatin1(path)); };
  const auto package = jsonObject(project, QStringLiteral("package.json"));
  const ProjectStack stack = project.stack();
  switch (stack) {
    case ProjectStack::flutter:
      return {QStringLiteral("flutter create ."), QStringLiteral("flutter pub get"), QStringLiteral("flutter run")};
    case ProjectStack::laravel:
      // The order is needed: artisan comes with the Composer packages, and key:generate writes its
      // key into the .env file copied just before.
      return {QStringLiteral("composer install"), QStringLiteral("cp .env.example .env && php artisan key:generate"),
              QStringLiteral("php artisan migrate"), QStringLiteral("php artisan serve")};
    case ProjectStack::php: {
      QStringList out;
      if (has("composer.json")) out << QStringLiteral("composer install");
      // With an index.php in both places, or in neither, the server starts at the top level.
      const bool publicOnly = has("public/index.php") && !has("index.php");
      return out << (publicOnly ? QStringLiteral("php -S localhost:8000 -t public")
                                : QStringLiteral("php -S localhost:8000"));
    }
    case ProjectStack::python: {
      QStringList out;
      // Only one install command is given; requirements.txt wins when both files exist.
      if (has("requirements.txt")) {
        out << QStringLiteral("pip install -r requirements.txt");
      } else if (has("pyproject.toml")) {
        out << QStringLiteral("pip install .");
      }
      const auto main = pythonMain(project);
      // Django's manage.py needs a subcommand to start the server. pythonMain prefers main.py and
      // app.py, so this applies only when neither is at the top level.
      if (main == QLatin1String("manage.py")) return out << QStringLiteral("python manage.py runserver");
      return out << QStringLiteral("python ") + fileArgument(main.value_or(QStringLiteral("main.py")));
    }
    case ProjectStack::node: {
      QStringList out{QStringLiteral("npm install")};
      if (hasScript(package, "start")) return out << QStringLiteral("npm start");
      if (hasScript(package, "dev")) return out << QStringLiteral("npm run dev");
      // Without a start or dev script the main file is run directly, "index.js" being the name
      // used when nodeMain finds none.
      return out << QStringLiteral("node ") + fileArgument(nodeMain(project).value_or(QStringLiteral("index.js")));
    }
    case ProjectStack::web:
      return {QStringLiteral("npx serve .")};
    case ProjectStack::code:
      return codeCommands(project);
    // Named one by one instead of under a default, so that a compiler can warn when a new stack is
    // not handled.
    case ProjectStack::react:
    case ProjectStack::vue:
    case ProjectStack::svelte:
    case ProjectStack::expo:
    case ProjectStack::next:
    case ProjectStack::nuxt:
    case ProjectStack::angular:
    case ProjectStack::astro:
    case ProjectStack::sveltekit:
      break;
  }
  QStringList out{QStringLiteral("npm install")};
  // The reverse of the node case: "dev" is preferred here and "start" is used only when it is the
  // sole one of the two. With neither, the dev command is still listed.
  if (!hasScript(package, "dev") && hasScript(package, "start")) return out << QStringLiteral("npm start");
  return out << QStringLiteral("npm run dev");
}

}  // namespace tavro
