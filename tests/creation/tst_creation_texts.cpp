// The text, icon and layout rules of creations: titles and summaries, build
// durations and status lines, file icons, stack names and run titles, file
// sizes, the side panel's width and the file tree's rows.

#include <QTest>

#include "chat/creation_texts.h"
#include "creation/creation_views.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "creation/project_tree_model.h"

using namespace tavro;

// Lets the two enums travel through QVariant as columns of test data. The macro belongs outside
// any namespace, hence the full type names.
Q_DECLARE_METATYPE(tavro::FileIconKind)
Q_DECLARE_METATYPE(tavro::CreationKind)

namespace {

// Keeps the files in the order given, which lets treeOrderFoldersFirst() hand them over unsorted.
BuildProject projectOf(const QList<std::pair<QString, QString>>& files) {
  QList<ProjectFile> list;
  for (const auto& [path, content] : files) list.append(ProjectFile(path, content));
  return BuildProject(list);
}

// The defaults describe a finished first version of a site with no recorded changes, so a test
// names just what it varies. An empty title makes creationTitle() fall back on the kind.
Creation creationOf(BuildProject project, CreationKind kind = CreationKind::site, bool live = false,
                    QList<FileChange> changes = {}, int version = 1, QString title = QStringLiteral("Salon")) {
  return Creation(Creation::Data{.title = std::move(title),
                                 .kind = kind,
                                 .live = live,
                                 .changes = std::move(changes),
                                 .messageId = QStringLiteral("m1"),
                                 .messageKey = QStringLiteral("k1"),
                                 .project = std::move(project),
                                 .version = version});
}

// The line count is given as a number, without any content behind it, so totals can be checked
// apart from the project's files.
FileChange change(const QString& path, FileChangeKind kind, int lines, bool writing = false) {
  return FileChange({.path = path, .kind = kind, .lines = lines, .writing = writing});
}

}  // namespace

class TestCreationTexts : public QObject {
  Q_OBJECT

  L10n l10nHost{QStringLiteral("en")};
  // The reference belongs to l10nHost and is valid as long as the test object.
  const AppLocalizations& l10n() const { return *l10nHost.l10n(); }

 private slots:
  void buildDuration_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    // Zero would round to 0 seconds; the shortest duration shown is one second.
    QTest::newRow("zero is one second") << qint64(0) << "1s";
    QTest::newRow("1499 rounds down") << qint64(1499) << "1s";
    QTest::newRow("1500 rounds half up") << qint64(1500) << "2s";
    QTest::newRow("59499") << qint64(59499) << "59s";
    // Rounding comes before the split into minutes: 59.5 s becomes 60 s and then 1m 0s, so "60s"
    // does not appear.
    QTest::newRow("59500 is a minute") << qint64(59500) << "1m 0s";
    // 125 s is 2 × 60 + 5.
    QTest::newRow("125000") << qint64(125000) << "2m 5s";
  }
  void buildDuration() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(formatBuildDuration(l10n(), ms), text);
  }

  void fileIcons_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<FileIconKind>("kind");
    // Known by its whole name, as it has no extension to go by.
    QTest::newRow("Dockerfile") << "Dockerfile" << FileIconKind::terminal;
    // The folder is cut off first, so the name alone decides.
    QTest::newRow("gradlew in a folder") << "android/gradlew" << FileIconKind::terminal;
    QTest::newRow("main.py") << "main.py" << FileIconKind::code;
    QTest::newRow("photo.png") << "photo.png" << FileIconKind::generic;
    // No extension and no known name gives the generic icon, in contrast to README below.
    QTest::newRow("no extension") << "notes" << FileIconKind::generic;
    QTest::newRow(".env") << ".env" << FileIconKind::document;
    QTest::newRow("README") << "README" << FileIconKind::document;
    QTest::newRow("page.htm") << "site/page.htm" << FileIconKind::markup;
    QTest::newRow("App.jsx") << "src/App.jsx" << FileIconKind::script;
    // Upper and lower case make no difference to the extension.
    QTest::newRow("upper-case extension") << "STYLE.CSS" << FileIconKind::stylesheet;
    QTest::newRow("pubspec.yaml") << "pubspec.yaml" << FileIconKind::settings;
    QTest::newRow("go.sum") << "go.sum" << FileIconKind::lock;
    // Dart has an icon of its own, apart from the plain code icon that main.py gets.
    QTest::newRow("lib/main.dart") << "lib/main.dart" << FileIconKind::mobileBird;
  }
  void fileIcons() {
    QFETCH(QString, path);
    QFETCH(FileIconKind, kind);
    QCOMPARE(fileTypeIcon(path), kind);
  }

  void titleAndMeta() {
    const BuildProject site = projectOf({{"index.html", "<h1>a</h1>\n<p>b</p>"}});
    // With an empty title the text comes from the kind: "Project" for a project, "Web page" for an
    // app.
    QCOMPARE(creationTitle(l10n(), creationOf(site, CreationKind::project, false, {}, 1, QString())), "Project");
    QCOMPARE(creationTitle(l10n(), creationOf(site, CreationKind::app, false, {}, 1, QString())), "Web page");
    // A count passed in wins over the project's own: the file has 2 lines, yet 148 is shown. The
    // next check gets the same text from an empty project.
    QCOMPARE(creationMeta(l10n(), creationOf(site), 148), QString("Website · 148 lines of code"));
    QCOMPARE(creationMeta(l10n(), creationOf(BuildProject::empty()), 148), QString("Website · 148 lines of code"));
    // Without a count the lines of the files are used: one line break in index.html makes 2 lines.
    QCOMPARE(creationMeta(l10n(), creationOf(site, CreationKind::app)), QString("Web app · 2 lines of code"));
    QCOMPARE(creationMeta(l10n(), creationOf(site, CreationKind::site, false, {}, 1), 1),
             QString("Website · 1 line of code"));
    // While written, only the lines of the files the reply writes count, deletions left out.
    const Creation writing = creationOf(site, CreationKind::site, true,
                                        {change("index.html", FileChangeKind::added, 1, true),
                                         change("old.css", FileChangeKind::deleted, 40)});
    // 1 line from index.html; the 40 of the deleted old.css would have made it 41.
    QCOMPARE(creationMeta(l10n(), writing), QString("Tavro is writing the code… 1 line"));
  }

  void statusLabels_data() {
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("version");
    QTest::addColumn<CreationKind>("kind");
    QTest::addColumn<QString>("label");
    // From the second version on, the label speaks of changes and the kind no longer matters. The
    // last row shows the same for a finished creation.
    QTest::newRow("second version writing") << true << 2 << CreationKind::site << "Applying your changes…";
    QTest::newRow("site writing") << true << 1 << CreationKind::site << "Creating your site…";
    QTest::newRow("app writing") << true << 1 << CreationKind::app << "Creating your app…";
    QTest::newRow("project ready") << false << 1 << CreationKind::project << "Your project is ready";
    QTest::newRow("changes applied") << false << 3 << CreationKind::app << "Changes applied";
  }
  void statusLabels() {
    QFETCH(bool, live);
    QFETCH(int, version);
    QFETCH(CreationKind, kind);
    QFETCH(QString, label);
    QCOMPARE(buildStatusLabel(l10n(), creationOf(BuildProject::single(), kind, live, {}, version)), label);
  }

  void filesLabels() {
    const BuildProject p = BuildProject::single();
    const FileChange a = change("a.js", FileChangeKind::added, 3);
    const FileChange b = change("b.js", FileChangeKind::added, 3);
    const FileChange gone = change("c.js", FileChangeKind::deleted, 3);
    // "Created" needs every change to be an addition. One deletion among them turns the text into
    // "edited", still counting both files, and deletions alone have their own wording.
    QCOMPARE(buildFilesLabel(l10n(), creationOf(p, CreationKind::site, false, {a, b})), "2 files created");
    QCOMPARE(buildFilesLabel(l10n(), creationOf(p, CreationKind::site, false, {a, gone})), "2 files edited");
    QCOMPARE(buildFilesLabel(l10n(), creationOf(p, CreationKind::site, false, {gone})), "1 file deleted");
    // While the reply is being written all changes count, the deleted file included: 2 + 1 = 3.
    QCOMPARE(buildFilesLabel(l10n(), creationOf(p, CreationKind::site, true, {a, b, gone})), "Writing 3 files…");
    // No changes at all falls under "created", with a count of 0.
    QCOMPARE(buildFilesLabel(l10n(), creationOf(p)), "0 files created");
  }

  void stacksAndRunTitles() {
    QCOMPARE(stackName(l10n(), ProjectStack::code), "Code");
    QCOMPARE(stackName(l10n(), ProjectStack::next), "Next.js");
    QCOMPARE(runTitle(l10n(), ProjectStack::code), "This project runs on your computer");
    QCOMPARE(runTitle(l10n(), ProjectStack::flutter), "This Flutter app runs on a phone or a computer");
    QCOMPARE(runTitle(l10n(), ProjectStack::laravel), "This Laravel project runs on a server");
    QCOMPARE(runTitle(l10n(), ProjectStack::python), "This Python project runs on your computer");
    // The browser preview covers Svelte but not SvelteKit, so the two must not be treated as one
    // stack.
    QVERIFY(browserPreviewed(ProjectStack::svelte));
    QVERIFY(!browserPreviewed(ProjectStack::sveltekit));
  }

  void fileSizes() {
    // Kilobytes are rounded up and start at 1, so an empty file still shows a size. In the next
    // check 1025 bytes is just over 1 KB and becomes 2.
    QCOMPARE(formatFileSize(l10n(), 0, "en"), "1 KB");
    QCOMPARE(formatFileSize(l10n(), 1025, "en"), "2 KB");
    // One byte below a megabyte. Rounding up would give 1,024 KB, so the value is held at 1,023
    // until the unit changes to MB.
    QCOMPARE(formatFileSize(l10n(), 1048575, "en"), "1,023 KB");
    // 1.5 × 1,048,576 bytes. One decimal is shown here, while the whole 20 MB below has none.
    QCOMPARE(formatFileSize(l10n(), 1572864, "en"), "1.5 MB");
    QCOMPARE(formatFileSize(l10n(), 20 * 1048576, "en"), "20 MB");
  }

  void panelWidth_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("width");
    QTest::newRow("even share") << 1000.0 << 0.5 << 500.0;
    // 20 % of 1000 would be 200, so the floor of 35 % lifts it to 350.
    QTest::newRow("35 % floor") << 1000.0 << 0.2 << 350.0;
    // 900 is asked for and 70 % would allow 700, but the chat's share is tighter: 1000 − 380 − 9 =
    // 611, so 9 more is kept free besides the 380.
    QTest::newRow("chat keeps 380") << 1000.0 << 0.9 << 611.0;
    // Here 2000 − 389 = 1611 leaves room enough, so the 70 % ceiling of 1400 is the limit that
    // holds.
    QTest::newRow("70 % ceiling") << 2000.0 << 0.9 << 1400.0;
    // The chat's share leaves 500 − 389 = 111, less than the floor of 175. The floor is kept, and
    // the chat gets less than its 380.
    QTest::newRow("floor wins when they cross") << 500.0 << 0.9 << 175.0;
  }
  void panelWidth() {
    QFETCH(double, total);
    QFETCH(double, fraction);
    QFETCH(double, width);
    // QCOMPARE allows a tiny difference between doubles, so products such as 0.35 × 1000 need not
    // be exact to the last bit.
    QCOMPARE(creationPanelWidth(total, fraction), width);
  }

  void publishButtonSizes() {
    // Both sides of each limit: 480 and 640 already belong to the larger size.
    QCOMPARE(CreationViews::panelPublishSize(479), CreationViews::PublishButtonSize::Icon);
    QCOMPARE(CreationViews::panelPublishSize(480), CreationViews::PublishButtonSize::Compact);
    QCOMPARE(CreationViews::panelPublishSize(639), CreationViews::PublishButtonSize::Compact);
    QCOMPARE(CreationViews::panelPublishSize(640), CreationViews::PublishButtonSize::Regular);
    // The page has a function of its own for this; 359 is checked on the icon side.
    QCOMPARE(CreationViews::pagePublishSize(359), CreationViews::PublishButtonSize::Icon);
  }

  void codeGutters() {
    // Empty text still has a first line to number, and a line break at the end opens one more.
    QCOMPARE(CreationViews::gutterNumbers(QString()), "1");
    QCOMPARE(CreationViews::gutterNumbers("a\n"), "1\n2");
    QStringList lines;
    // 500 lines are more than the live view keeps. It shows the last 120, so it starts at 500 −
    // 120 + 1 = 381.
    for (int n = 1; n <= 500; ++n) lines << QStringLiteral("line %1").arg(n);
    const QString text = lines.join('\n');
    QCOMPARE(CreationViews::liveTail(text).split('\n').first(), "line 381");
    // The numbers are those of the whole file, not counted from 1 within the tail, so they stay
    // beside the right lines.
    QCOMPARE(CreationViews::liveGutter(text).split('\n').first(), "381");
    QCOMPARE(CreationViews::liveGutter(text).split('\n').last(), "500");
  }

  void treeOrderFoldersFirst() {
    // Given out of order on purpose: b before a, and the folder's files before those of the root.
    const BuildProject project = projectOf({{"src/b.ts", "b"}, {"src/a.ts", "a"}, {"README.md", "r"}, {"index.html", "i"}});
    QStringList names;
    QList<int> depths;
    for (const ProjectTreeRow& row : projectTreeRows(project, {}, "src/a.ts", QString(), false)) {
      names << row.name;
      depths << row.depth;
    }
    // Folders come first, then names regardless of case: by character code README.md would stand
    // before index.html.
    QCOMPARE(names, QStringList({"src", "a.ts", "b.ts", "index.html", "README.md"}));
    // The depth is the number of folders above a row: 0 for src and the root files, 1 for the two
    // files in src.
    QCOMPARE(depths, QList<int>({0, 1, 1, 0, 0}));
  }

  void treeCollapsedFolderHidesItsFiles() {
    const BuildProject project = projectOf({{"src/lib/x.ts", "x"}, {"src/a.ts", "a"}, {"web/b.css", "b"}});
    // "src" is the one closed folder. Its subfolder src/lib is hidden with it, although it is not
    // named in the set.
    const QList<ProjectTreeRow> rows = projectTreeRows(project, {"src"}, QString(), QString(), true);
    QStringList paths;
    for (const ProjectTreeRow& row : rows) paths << row.path;
    // The closed folder's row once, nothing under it; other folders untouched.
    QCOMPARE(paths, QStringList({"src", "web", "web/b.css"}));
    QVERIFY(rows.first().collapsed);
    // The file holds a single byte, which rounds up to 1 KB.
    QCOMPARE(rows.last().size, "1 KB");
  }
};

// Runs with a core application and no GUI, so tests added here cannot make windows or other GUI
// objects.
QTEST_GUILESS_MAIN(TestCreationTexts)
#include "tst_creation_texts.moc"
