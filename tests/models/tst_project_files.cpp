/*
 * Checks the rules for files in a project: which paths normalizeProjectPath accepts, which
 * language a path implies, how bytes and lines are counted, and how paths sort. On top of these it
 * tests BuildProject, which merges duplicate paths, offers a sorted view and JSON, and picks an
 * entry page. Table-driven tests take their rows from the slot of the same name ending in _data.
 * The path order matters beyond sorting, since the entry page falls back to the first HTML file in
 * that order.
 */
#include <QTest>
#include <algorithm>

#include "models/build_project.h"
#include "models/project_paths.h"

using tavro::BuildProject;
using tavro::ProjectFile;

class TestProjectFiles : public QObject {
  Q_OBJECT

 private slots:
  void paths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("accepted");  // empty: refused
    const QString refused;
    QTest::newRow("leading ./") << "./src/app.js"
                                << "src/app.js";
    // Outer blanks are trimmed and each leading "./" is dropped, while a blank inside a name is
    // refused further down.
    QTest::newRow("repeated ./ and blanks") << "  ././a.css "
                                            << "a.css";
    QTest::newRow("absolute") << "/index.html" << refused;
    QTest::newRow("empty segment") << "src//a.js" << refused;
    QTest::newRow("trailing slash") << "src/" << refused;
    QTest::newRow("parent") << "src/../a.js" << refused;
    // A "." is dropped at the start but never resolved further in, so this path is refused rather
    // than shortened to src/a.js.
    QTest::newRow("current inside") << "src/./a.js" << refused;
    QTest::newRow("backslash") << "src\\a.js" << refused;
    QTest::newRow("space") << "my file.js" << refused;
    QTest::newRow("non-ASCII letter") << QString("caf\u00e9.js") << refused;
    QTest::newRow("dependency folder") << "node_modules/x/index.js" << refused;
    QTest::newRow("build output") << "dist/app.js" << refused;
    QTest::newRow("excluded name as the last segment") << "vendor" << refused;
    QTest::newRow("hidden folder") << ".github/workflows/ci.yml" << refused;
    QTest::newRow("allowed dot file") << ".env.example"
                                      << ".env.example";
    QTest::newRow("allowed dot file in a folder") << "public/.htaccess"
                                                  << "public/.htaccess";
    QTest::newRow("secret dot file") << ".env" << refused;
    QTest::newRow("bare name") << "Makefile"
                               << "Makefile";
    QTest::newRow("bare gradle wrapper") << "gradlew"
                                         << "gradlew";
    // Names without an extension must match exactly, unlike extensions, where App.JSX passes.
    QTest::newRow("bare names are case-sensitive") << "makefile" << refused;
    QTest::newRow("lock extension") << "Cargo.lock"
                                    << "Cargo.lock";
    // The .lock extension is accepted for Cargo.lock, so this file is refused by its full name.
    QTest::newRow("package lock") << "yarn.lock" << refused;
    QTest::newRow("npm lock") << "package-lock.json" << refused;
    QTest::newRow("case kept") << "App.JSX"
                               << "App.JSX";
    QTest::newRow("unknown extension") << "photo.png" << refused;
    QTest::newRow("dot at the end") << "a." << refused;
    QTest::newRow("option-like name") << "-rf.py"
                                      << "-rf.py";
    // 196 letters plus the four characters of ".txt" make exactly 200, the longest path accepted.
    QTest::newRow("200 characters") << QString(196, u'a') + ".txt" << QString(196, u'a') + ".txt";
    QTest::newRow("201 characters") << QString(197, u'a') + ".txt" << refused;
    // Nine folders and the file name make 10 segments, the deepest path accepted.
    QTest::newRow("10 segments") << QString("a/").repeated(9) + "b.js" << QString("a/").repeated(9) + "b.js";
    QTest::newRow("11 segments") << QString("a/").repeated(10) + "b.js" << refused;
    QTest::newRow("only ./") << "./" << refused;
  }

  void paths() {
    QFETCH(QString, path);
    QFETCH(QString, accepted);
    const auto result = tavro::normalizeProjectPath(path);
    // A refused path yields an empty optional, which value_or turns into the empty string the
    // table uses for refusals.
    QCOMPARE(result.value_or(QString()), accepted);
  }

  void languages_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("language");
    QTest::newRow("htm") << "a/page.HTM"
                         << "html";
    QTest::newRow("jsx") << "App.JSX"
                         << "js";
    QTest::newRow("mjs") << "x.mjs"
                         << "js";
    QTest::newRow("markdown") << "notes.markdown"
                              << "md";
    QTest::newRow("ts") << "src/main.ts"
                        << "ts";
    QTest::newRow("no extension") << "Makefile"
                                  << "";
    // The dot in the folder name is ignored, and a dot that opens the file name does not start an
    // extension.
    QTest::newRow("leading dot only") << "dir.x/.gitignore"
                                      << "";
  }

  void languages() {
    QFETCH(QString, path);
    QFETCH(QString, language);
    QCOMPARE(tavro::fileLangOf(path), language);
    // A file built without an explicit language must derive the same tag as fileLangOf.
    QCOMPARE(ProjectFile(path, "").language(), language);
  }

  // Lines are the newlines plus one, except that empty text has none; "one\n" therefore counts as
  // 2.
  void counts() {
    QCOMPARE(tavro::countLines(u""), 0);
    QCOMPARE(tavro::countLines(u"one"), 1);
    QCOMPARE(tavro::countLines(u"one\n"), 2);
    const ProjectFile file("a.txt", QString("\u00e9\u20ac\U0001F600a\n") + QChar(0xD800));
    // UTF-8 sizes in order: é 2, € 3, the emoji 4, "a" 1, newline 1, and 3 for the unpaired
    // surrogate, 14 in total.
    QCOMPARE(file.bytes(), 2 + 3 + 4 + 1 + 1 + 3);
    QCOMPARE(file.lines(), 2);
  }

  void order() {
    QStringList paths{"b.js", "a/z.js", "A/b.css", "src/x/y.js", "src/a.js", "_x.js"};
    std::sort(paths.begin(), paths.end(),
              [](const QString& a, const QString& b) { return tavro::compareProjectPaths(a, b) < 0; });
    // Folders precede files at every level, so src/x/y.js comes before src/a.js. Case is ignored
    // by folding to lower case: "_" sorts before "b" but would follow "B".
    QCOMPARE(paths, (QStringList{"A/b.css", "a/z.js", "src/x/y.js", "src/a.js", "_x.js", "b.js"}));
    // A result of 0 means equal in order, not the same path, so it cannot serve as a test for
    // duplicates.
    QCOMPARE(tavro::compareProjectPaths(u"A.js", u"a.js"), 0);
    QVERIFY(tavro::compareProjectPaths(u"a.js", u"a.jsx") < 0);
  }

  void project() {
    QList<ProjectFile> files{{"b.js", "let b;"}, {"a/x.js", "let a;"}, {"b.js", "let c;"}};
    const BuildProject project(files);
    files.append(ProjectFile("late.js", ""));
    // A duplicate keeps the place of its first occurrence and the content of its last. The file
    // appended to the list afterwards does not reach the project.
    QCOMPARE(project.paths(), (QStringList{"b.js", "a/x.js"}));
    QCOMPARE(project.file("b.js")->content(), QStringLiteral("let c;"));
    QCOMPARE(project.sorted().first().path(), QStringLiteral("a/x.js"));
    QCOMPARE(project.filesJson(), QStringLiteral(R"({"a/x.js":"let a;","b.js":"let c;"})"));
    // Compares addresses, not text: a copy must hand out the very same JSON string as its source.
    QVERIFY(&project.filesJson() == &BuildProject(project).filesJson());
    QCOMPARE(project.lines(), 2);
    // The two remaining files hold six bytes and one line each, since the replaced "let b;" no
    // longer counts.
    QCOMPARE(project.bytes(), 12);
    QVERIFY(!project.entry());
    // The list now includes late.js, so a project built from it differs.
    QVERIFY(!(project == BuildProject(files)));

    QVERIFY(BuildProject() == BuildProject::empty());
    QVERIFY(BuildProject::empty().isEmpty());
    QCOMPARE(BuildProject::single().paths(), QStringList{"index.html"});
    QCOMPARE(BuildProject::single().files().first().language(), QStringLiteral("html"));
  }

  void entry_data() {
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("entry");
    QTest::newRow("top level index") << QStringList{"about.html", "index.html"} << "index.html";
    QTest::newRow("preview root") << QStringList{"frontend/index.html", "a.html"} << "frontend/index.html";
    // Folders come first, so pages/b.htm beats A.html although "A" sorts before "p".
    QTest::newRow("first html in path order") << QStringList{"z.html", "pages/b.htm", "A.html"} << "pages/b.htm";
    QTest::newRow("none") << QStringList{"a.css"} << "";
  }

  void entry() {
    QFETCH(QStringList, paths);
    QFETCH(QString, entry);
    QList<ProjectFile> files;
    for (const QString& path : paths) files.append(ProjectFile(path, "x"));
    const BuildProject project(files);
    QCOMPARE(project.entry().value_or(QString()), entry);
    // entryFile must return null exactly when no entry exists.
    QCOMPARE(project.entryFile() != nullptr, !entry.isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestProjectFiles)
#include "tst_project_files.moc"
