/*
 * Checks what is worked out from a project's files: its stack, its main file, the commands to run
 * it, its title and the label of a stack. Each row describes a project as short strings, which the
 * local projectOf turns into a BuildProject. Most stack rows pit two signs against each other,
 * such as a manifest against a source file, and so pin down which one wins. The main file and the
 * commands are compared separately because they can name different files.
 */
#include <QTest>

#include "l10n/l10n.h"
#include "models/build_project.h"
#include "models/project_stack.h"

using tavro::BuildProject;
using tavro::ProjectStack;

// The stack column stores the enum in a QVariant, which needs this declaration. The macro must
// stand outside any namespace.
Q_DECLARE_METATYPE(tavro::ProjectStack)

namespace {

/// Entries "path" (content "x") or "path::content".
BuildProject projectOf(const QStringList& entries) {
  QList<tavro::ProjectFile> files;
  for (const QString& entry : entries) {
    // Splits at the first "::", so content may contain the mark again. For "package.json::{}" the
    // cut is 12 and the content starts at 14, giving "{}".
    const qsizetype cut = entry.indexOf(QLatin1String("::"));
    files.append(cut < 0 ? tavro::ProjectFile(entry, "x") : tavro::ProjectFile(entry.left(cut), entry.mid(cut + 2)));
  }
  return BuildProject(files);
}

}  // namespace

// Each table slot ending in _data feeds the test slot of the same name, one run per row.
class TestProjectStack : public QObject {
  Q_OBJECT

 private slots:
  void stacks_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<ProjectStack>("stack");
    QTest::addColumn<QString>("mainFile");
    QTest::addColumn<QStringList>("commands");
    // Expected for the npm-based front-end stacks unless package.json has a start script and no
    // dev script.
    const QStringList npmDev{"npm install", "npm run dev"};

    QTest::newRow("plain page") << QStringList{"index.html", "style.css", "app.js"} << ProjectStack::web << "index.html"
                                << QStringList{"npx serve ."};
    // widget.jsx changes the stack but not the main file, which remains the page.
    QTest::newRow("a jsx file makes it react") << QStringList{"index.html", "style.css", "app.js", "widget.jsx"}
                                               << ProjectStack::react << "index.html" << npmDev;
    // The "package.json::{}" entry would make a node project by itself, so the row shows that
    // pubspec.yaml outranks it.
    QTest::newRow("flutter wins over package.json")
        << QStringList{"pubspec.yaml", "package.json::{}", "lib/main.dart"} << ProjectStack::flutter << "lib/main.dart"
        << QStringList{"flutter create .", "flutter pub get", "flutter run"};
    QTest::newRow("python wins over package.json") << QStringList{"package.json::{}", "app.py"} << ProjectStack::python
                                                   << "app.py" << QStringList{"python app.py"};
    // The manifest and App.jsx are found under frontend, and the Go file beside that folder does
    // not change the result.
    QTest::newRow("react under frontend")
        << QStringList{"frontend/index.html", R"(frontend/package.json::{"dependencies":{"react":"18"}})",
                       "frontend/src/App.jsx", "server/main.go"}
        << ProjectStack::react << "frontend/src/App.jsx" << npmDev;
    // Both dependencies are listed and next wins. Only a start script exists, so "npm start"
    // replaces "npm run dev".
    QTest::newRow("next before react")
        << QStringList{R"(package.json::{"dependencies":{"react":"18","next":"14"},"scripts":{"start":"next start"}})",
                       "app/page.tsx"}
        << ProjectStack::next << "app/page.tsx" << QStringList{"npm install", "npm start"};
    QTest::newRow("go") << QStringList{"main.go"} << ProjectStack::code << "main.go" << QStringList{"go run ."};
    // With nothing to run, the command list is empty, yet the project still has a main file.
    QTest::newRow("notes only") << QStringList{"notes.md"} << ProjectStack::code << "notes.md" << QStringList{};
    QTest::newRow("node with a dev script")
        << QStringList{R"(package.json::{"scripts":{"dev":"node --watch index.js"}})", "index.js"} << ProjectStack::node
        << "index.js" << npmDev;
    QTest::newRow("node without scripts runs its server file")
        << QStringList{"package.json::{}", "server.js"} << ProjectStack::node << "server.js"
        << QStringList{"npm install", "node server.js"};
    // "./src/boot.js" loses its "./" and wins over index.js. The start value 7 is not a string and
    // does not count as a script, so the file is run directly.
    QTest::newRow("node main from package.json")
        << QStringList{R"(package.json::{"main":"./src/boot.js","scripts":{"start":7}})", "src/boot.js", "index.js"}
        << ProjectStack::node << "src/boot.js" << QStringList{"npm install", "node src/boot.js"};
    // "../x.js" leaves the project, so the choice falls back to app.js.
    QTest::newRow("node main that escapes is ignored")
        << QStringList{R"(package.json::{"main":"../x.js"})", "app.js"} << ProjectStack::node << "app.js"
        << QStringList{"npm install", "node app.js"};
    // The presence of package.json is enough even when it does not parse. No script file exists,
    // so the command falls back to index.js while the main file is the README.
    QTest::newRow("malformed package.json still makes node")
        << QStringList{"package.json::{oops", "README.md"} << ProjectStack::node << "README.md"
        << QStringList{"npm install", "node index.js"};
    // The server needs -t public because index.php lies in that folder. In the next row a
    // top-level index.php takes precedence and the option goes away.
    QTest::newRow("php under public") << QStringList{"public/index.php"} << ProjectStack::php << "public/index.php"
                                      << QStringList{"php -S localhost:8000 -t public"};
    QTest::newRow("php with composer") << QStringList{"composer.json::{}", "index.php", "public/index.php"}
                                       << ProjectStack::php << "index.php"
                                       << QStringList{"composer install", "php -S localhost:8000"};
    // The dependency counts under require-dev too.
    QTest::newRow("laravel by composer") << QStringList{R"(composer.json::{"require-dev":{"laravel/framework":"^11"}})",
                                                        "app/Models/User.php"}
                                         << ProjectStack::laravel << "app/Models/User.php"
                                         << QStringList{"composer install",
                                                        "cp .env.example .env && php artisan key:generate",
                                                        "php artisan migrate", "php artisan serve"};
    // The view's ending matches in any letter case. The commands are the same as in the row above
    // although no composer.json is present.
    QTest::newRow("laravel by blade view")
        << QStringList{"resources/views/welcome.Blade.PHP"} << ProjectStack::laravel
        << "resources/views/welcome.Blade.PHP"
        << QStringList{"composer install", "cp .env.example .env && php artisan key:generate", "php artisan migrate",
                       "php artisan serve"};
    // app.py is preferred to manage.py, so the command runs it as a plain script without
    // runserver.
    QTest::newRow("django") << QStringList{"requirements.txt", "manage.py", "app.py"} << ProjectStack::python
                            << "app.py" << QStringList{"pip install -r requirements.txt", "python app.py"};
    QTest::newRow("manage.py runs the server")
        << QStringList{"requirements.txt", "manage.py", "shop/views.py"} << ProjectStack::python << "manage.py"
        << QStringList{"pip install -r requirements.txt", "python manage.py runserver"};
    // Folders sort before files, so pkg/a/b.py comes ahead of pkg/tool.py.
    QTest::newRow("pyproject with a nested module")
        << QStringList{"pyproject.toml", "pkg/tool.py", "pkg/a/b.py"} << ProjectStack::python << "pkg/a/b.py"
        << QStringList{"pip install .", "python pkg/a/b.py"};
    QTest::newRow("a top-level python file comes first")
        << QStringList{"pkg/a.py", "tool.py"} << ProjectStack::python << "tool.py" << QStringList{"python tool.py"};
    // The main file must exist in the project and is the manifest here, while the command falls
    // back to the name main.py.
    QTest::newRow("pyproject without python files")
        << QStringList{"pyproject.toml"} << ProjectStack::python << "pyproject.toml"
        << QStringList{"pip install .", "python main.py"};
    // Without the "./" prefix, python would read the name as command-line switches.
    QTest::newRow("a file name that reads as an option")
        << QStringList{"-rf.py"} << ProjectStack::python << "-rf.py" << QStringList{"python ./-rf.py"};
    QTest::newRow("vue") << QStringList{"index.html", "App.vue"} << ProjectStack::vue << "App.vue" << npmDev;
    QTest::newRow("svelte by dependency, start script")
        << QStringList{R"(package.json::{"devDependencies":{"svelte":"4"},"scripts":{"start":"x"}})", "index.html"}
        << ProjectStack::svelte << "index.html" << QStringList{"npm install", "npm start"};
    // The top-level index.html makes the top folder the root, so the manifest in client is not
    // consulted and neither svelte nor npm appears.
    QTest::newRow("svelte dependency only under another root counts for no root")
        << QStringList{R"(client/package.json::{"dependencies":{"svelte":"4"}})", "index.html"} << ProjectStack::web
        << "index.html" << QStringList{"npx serve ."};
    // Unlike svelte in the row above, expo counts even though its manifest lies in a folder other
    // than that of App.tsx.
    QTest::newRow("expo under any root") << QStringList{R"(web/package.json::{"dependencies":{"expo":"50"}})",
                                                        "App.tsx"}
                                         << ProjectStack::expo << "App.tsx" << npmDev;
    // An app.vue file alone could also suggest vue; the nuxt dependency decides.
    QTest::newRow("nuxt") << QStringList{R"(package.json::{"dependencies":{"nuxt":"3"}})", "app.vue"}
                          << ProjectStack::nuxt << "app.vue" << npmDev;
    // angular.json has the placeholder content "x", so its name alone is the sign.
    QTest::newRow("angular by its file") << QStringList{"angular.json", "src/main.ts"} << ProjectStack::angular
                                         << "src/main.ts" << npmDev;
    QTest::newRow("astro by extension") << QStringList{"src/pages/index.astro"} << ProjectStack::astro
                                        << "src/pages/index.astro" << npmDev;
    // Both svelte packages are listed, and the kit has to win over plain svelte.
    QTest::newRow("sveltekit") << QStringList{R"(package.json::{"devDependencies":{"@sveltejs/kit":"2","svelte":"4"}})",
                                              "src/routes/+page.svelte"}
                               << ProjectStack::sveltekit << "src/routes/+page.svelte" << npmDev;
    QTest::newRow("rust") << QStringList{"Cargo.toml", "src/main.rs"} << ProjectStack::code << "src/main.rs"
                          << QStringList{"cargo run"};
    QTest::newRow("dotnet") << QStringList{"App.csproj", "Program.cs"} << ProjectStack::code << "Program.cs"
                            << QStringList{"dotnet run"};
    // The wrapper in the project is run instead of an installed gradle. Neither it nor the build
    // script is taken as main file, which leaves README.
    QTest::newRow("gradle wrapper") << QStringList{"gradlew", "build.gradle", "README"} << ProjectStack::code
                                    << "README" << QStringList{"./gradlew run"};
    // The main file is lib/x.rb, as folders sort first, while the command names app.rb.
    QTest::newRow("ruby") << QStringList{"Gemfile", "lib/x.rb", "app.rb"} << ProjectStack::code << "lib/x.rb"
                          << QStringList{"bundle install", "ruby app.rb"};
    QTest::newRow("java") << QStringList{"src/Main.java"} << ProjectStack::code << "src/Main.java"
                          << QStringList{"java src/Main.java"};
  }

  void stacks() {
    QFETCH(QStringList, files);
    QFETCH(ProjectStack, stack);
    QFETCH(QString, mainFile);
    QFETCH(QStringList, commands);
    const BuildProject project = projectOf(files);
    QCOMPARE(project.stack(), stack);
    // A missing main file would compare as an empty string.
    QCOMPARE(project.mainFile().value_or(QString()), mainFile);
    QCOMPARE(tavro::runCommands(project), commands);
  }

  void titles_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("title");
    // The line before the heading is skipped. Emphasis, backticks and the closing ## are stripped
    // from the title.
    QTest::newRow("bold level-one heading")
        << QStringList{"README.md::Intro\n# **Todo** `List` ##\ntext"} << "Todo List";
    // "@acme/my_cool-app" loses its scope, then "_" and "-" become blanks and the first letter is
    // raised, giving "My cool app".
    QTest::newRow("level-two heading is not used, package name is")
        << QStringList{"README.md::## Notes", R"(package.json::{"name":"@acme/my_cool-app"})"} << "My cool app";
    // Fifty letters are cut to 40 and an ellipsis is added, so the result has 41 characters.
    QTest::newRow("long heading clipped")
        << QStringList{"README::# " + QString(50, u'x')} << QString(40, u'x') + QChar(0x2026);
    // The name is found by its key, not by its position in the file.
    QTest::newRow("pubspec name") << QStringList{"pubspec.yaml::description: x\nname: todo_app\n"} << "Todo app";
    QTest::newRow("composer name") << QStringList{R"(composer.json::{"name":"vendor/my_app"})"} << "My app";
    // Blanks, "-" and "_" all act as separators, so nothing is left and the title is empty.
    QTest::newRow("empty name") << QStringList{R"(package.json::{"name":" -_ "})"} << "";
    QTest::newRow("nothing") << QStringList{"main.go"} << "";
  }

  void titles() {
    QFETCH(QStringList, files);
    QFETCH(QString, title);
    QCOMPARE(tavro::projectTitle(projectOf(files)), title);
  }

  void labels() {
    // Sets English before the labels are read, since stackLabel takes no language argument.
    tavro::L10n scope(QStringLiteral("en"));
    QCOMPARE(tavro::stackLabel(ProjectStack::next), QStringLiteral("Next.js"));
    QCOMPARE(tavro::stackLabel(ProjectStack::code), QStringLiteral("Code"));
    // An empty root adds no slash; "/index.html" would be an absolute path.
    QCOMPARE(tavro::underRoot("", "index.html"), QStringLiteral("index.html"));
    QCOMPARE(tavro::underRoot("web", "index.html"), QStringLiteral("web/index.html"));
  }
};

// Supplies main() without a GUI. The .moc include below holds the meta-object code of the test
// class and must follow its definition.
QTEST_GUILESS_MAIN(TestProjectStack)
#include "tst_project_stack.moc"
