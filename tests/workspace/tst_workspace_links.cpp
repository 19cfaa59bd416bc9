// Links that stay inside the folder but lead to ignored or protected entries,
// and writes through linked folders: every tool, write, apply and undo refuses
// or hides them, and nothing under .git, .env or node_modules changes.
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "util/preferences.h"
#include "workspace/workspace_controller.h"
#include "workspace/workspace_fs_io.h"
#include "workspace/workspace_tools.h"
#include "workspace_testing.h"

using namespace tavro;
using Kind = WorkspaceErrorKind;

// Lets the enum travel through QVariant, which addColumn and QFETCH need to carry a kind in a data
// table.
Q_DECLARE_METATYPE(tavro::WorkspaceErrorKind)

namespace {

using test::readFile;
using test::refusal;
using test::writeFile;

// The three forbidden files, like src/app.ts, contain the word "secret", so a search for it that
// reached one of them would show an extra hit.
const QByteArray kEnv = "TOKEN=secret\n";
const QByteArray kGitConfig = "[remote] secret\n";
const QByteArray kModule = "secret module\n";

// Id and content are fixed, and the content is set even for a deletion. The text differs from
// every fixture file's, so a write that got through a link would show up in verifyUntouched().
WorkspaceChange change(const QString& path, WorkspaceChangeAction action) {
  return WorkspaceChange({.id = QStringLiteral("c"), .path = path, .action = action, .content = "written secret"});
}

}  // namespace

// Before each test or data row, init() rebuilds the folder with real entries and links to them.
// Tests then go through one of three layers, the tools, the controller or the file access, and
// most finish by comparing the real entries with what init() wrote.
class TestWorkspaceLinks : public QObject {
  Q_OBJECT

  QTemporaryDir base_;
  // A subfolder of base_, so init() can delete and rebuild it while the temporary directory lasts
  // as long as the test object.
  QString root_;
  std::unique_ptr<MemoryPreferences> prefs_;
  std::unique_ptr<WorkspaceController> controller_;

  QString at(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
  // The target is stored as given, so a relative one resolves from the folder that holds the link,
  // here root_. The parameter hides the method of the same name, hence this->at.
  void link(const QString& target, const QString& at) const { QVERIFY(QFile::link(target, this->at(at))); }
  std::shared_ptr<IoWorkspaceFs> fs() const { return IoWorkspaceFs::open(root_); }
  WorkspaceToolResult run(const QString& tool, const Json& input) const {
    // The temporary WorkspaceTools lives until the full expression ends, so it outlasts the
    // coroutine that waitFor drives to completion.
    return QCoro::waitFor(WorkspaceTools(fs()).run(tool, input));
  }

  // What nothing may change, and no file beside what the fixture made.
  void verifyUntouched() const {
    // Reads go to the real paths, not through the links, so a change is seen whichever link it
    // came by.
    QCOMPARE(readFile(at(QStringLiteral(".env"))), kEnv);
    QCOMPARE(readFile(at(QStringLiteral(".git/config"))), kGitConfig);
    QCOMPARE(readFile(at(QStringLiteral("node_modules/pkg/index.js"))), kModule);
    QCOMPARE(readFile(at(QStringLiteral("src/app.ts"))), QByteArray("secret ok\n"));
    // Without QDir::Hidden, a leftover whose name starts with a dot would be missed on Unix.
    QCOMPARE(QDir(at(QStringLiteral(".git"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"config"});
    // A write to linked-dir/new.ts that followed the link would appear here as a second entry.
    QCOMPARE(QDir(at(QStringLiteral("src"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"app.ts"});
  }

 private slots:
  void init() {
    QVERIFY(base_.isValid());
    root_ = base_.path() + QStringLiteral("/project");
    QDir(root_).removeRecursively();
    writeFile(at(QStringLiteral(".env")), kEnv);
    writeFile(at(QStringLiteral(".git/config")), kGitConfig);
    writeFile(at(QStringLiteral("node_modules/pkg/index.js")), kModule);
    writeFile(at(QStringLiteral("src/app.ts")), "secret ok\n");
    // The link names match no ignored or protected name, so a check on the written path alone
    // would let them pass; the refusals depend on where the link leads.
    link(QStringLiteral(".env"), QStringLiteral("l_env"));
    link(QStringLiteral(".git"), QStringLiteral("l_git"));
    link(QStringLiteral("node_modules"), QStringLiteral("l_nm"));
    link(QStringLiteral(".env"), QStringLiteral("notes.txt"));  // as a cloned repository may hold it
    link(QStringLiteral(".git/config"), QStringLiteral("cfg"));
    // Leads to the same folder as l_git but through an absolute target, which covers the other way
    // a link can be stored.
    link(root_ + QStringLiteral("/.git"), QStringLiteral("abs_git"));
    // The one link to a permitted folder: reading through it works, while writing and deleting
    // through it are refused.
    link(QStringLiteral("src"), QStringLiteral("linked-dir"));
    // A new controller for each row keeps undo records from carrying over, since the rows reuse
    // the id m/p/c.
    prefs_ = std::make_unique<MemoryPreferences>();
    controller_ = std::make_unique<WorkspaceController>(*prefs_);
  }

  // The error and path columns name the path as it was asked for, for example l_git/config, and
  // not the .git/config it leads to.
  void toolsRefuseWhatALinkLeadsTo_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("path");
    // The message for a protected file holds no path, unlike the one for an ignored folder, so in
    // these rows only the path field tells which entry was refused.
    const QString protectedText = QStringLiteral("fichier protégé : non lu");
    QTest::newRow("read a link to .env") << "read_file"
                                         << R"({"path":"l_env"})" << protectedText << "l_env";
    QTest::newRow("read a committed link to .env") << "read_file"
                                                   << R"({"path":"notes.txt"})" << protectedText << "notes.txt";
    QTest::newRow("read through a link to .git") << "read_file"
                                                 << R"({"path":"l_git/config"})"
                                                 << "dossier ignoré : l_git/config"
                                                 << "l_git/config";
    QTest::newRow("read through an absolute link") << "read_file"
                                                   << R"({"path":"abs_git/config"})"
                                                   << "dossier ignoré : abs_git/config"
                                                   << "abs_git/config";
    // The link is a file in the root, yet the refusal is for an ignored folder, because the
    // folders of the target count too.
    QTest::newRow("read a link into .git") << "read_file"
                                           << R"({"path":"cfg"})"
                                           << "dossier ignoré : cfg"
                                           << "cfg";
    QTest::newRow("read through a link to node_modules") << "read_file"
                                                         << R"({"path":"l_nm/pkg/index.js"})"
                                                         << "dossier ignoré : l_nm/pkg/index.js"
                                                         << "l_nm/pkg/index.js";
    QTest::newRow("list a link to .git") << "list_files"
                                         << R"({"path":"l_git"})"
                                         << "dossier ignoré : l_git"
                                         << "l_git";
    QTest::newRow("list a link to node_modules") << "list_files"
                                                 << R"({"path":"l_nm/pkg"})"
                                                 << "dossier ignoré : l_nm/pkg"
                                                 << "l_nm/pkg";
    QTest::newRow("search a link to .git") << "search_files"
                                           << R"({"query":"secret","path":"l_git"})"
                                           << "dossier ignoré : l_git"
                                           << "l_git";
    QTest::newRow("search a link to node_modules") << "search_files"
                                                   << R"({"query":"secret","path":"l_nm"})"
                                                   << "dossier ignoré : l_nm"
                                                   << "l_nm";
  }
  void toolsRefuseWhatALinkLeadsTo() {
    QFETCH(QString, tool);
    QFETCH(QString, input);
    QFETCH(QString, error);
    QFETCH(QString, path);
    // The whole result is compared, so the fields not named here must keep their defaults: a
    // refusal carries no output beside its error.
    QCOMPARE(run(tool, Json::parse(input.toStdString())), (WorkspaceToolResult{.error = error, .path = path}));
  }

  void listingsOverviewAndSearchHideThem() {
    // Depth 4 would reach node_modules/pkg/index.js if it were not hidden. The real folder and its
    // link are both listed, and "secret ok" with its line break gives the 10 B.
    QCOMPARE(*run(QStringLiteral("list_files"), {{"depth", 4}}).output,
             QStringLiteral("linked-dir/\n  app.ts  (10 B)\nsrc/\n  app.ts  (10 B)"));
    // Shows the same tree as the listing, but without sizes.
    QCOMPARE(QCoro::waitFor(WorkspaceTools(fs()).filesHint()), QStringLiteral("linked-dir/\n  app.ts\nsrc/\n  app.ts"));
    // The same real folder is searched once, by the first name met.
    QCOMPARE(*run(QStringLiteral("search_files"), {{"query", "secret"}}).output,
             QStringLiteral("linked-dir/app.ts:1: secret ok"));
  }

  // Changes are refused by the first check that meets the link: the rules for
  // what it leads to, else the link on the way.
  void changesThroughLinksAreRefused_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("deletion");
    QTest::addColumn<WorkspaceErrorKind>("kind");
    // The target's rules come first: l_git/config leads into .git and is ignored. linked-dir leads
    // to src, which no rule forbids, so there the link itself is the reason and the kind is
    // outside, whether the file exists (app.ts) or not (new.ts).
    const QList<std::pair<QString, Kind>> paths = {
        {"l_git/config", Kind::ignored},      {"l_env", Kind::protectedFile},
        {"notes.txt", Kind::protectedFile},   {"cfg", Kind::ignored},
        {"l_nm/pkg/index.js", Kind::ignored}, {"abs_git/config", Kind::ignored},
        {"linked-dir/app.ts", Kind::outside}, {"linked-dir/new.ts", Kind::outside}};
    // Each path gives two rows, one update and one deletion, and both must be refused for the same
    // reason.
    for (const auto& [path, kind] : paths) {
      QTest::newRow(qPrintable(path + QStringLiteral(" written"))) << path << false << kind;
      QTest::newRow(qPrintable(path + QStringLiteral(" deleted"))) << path << true << kind;
    }
  }
  void changesThroughLinksAreRefused() {
    QFETCH(QString, path);
    QFETCH(bool, deletion);
    QFETCH(WorkspaceErrorKind, kind);
    const WorkspaceChange edit =
        change(path, deletion ? WorkspaceChangeAction::delete_ : WorkspaceChangeAction::update);
    // refusal() gives back the kind and the path of the exception, or an empty optional when
    // nothing was refused, which the next check catches before the value is used.
    const auto refused = refusal([&] { test::await(controller_->apply(fs(), edit, QStringLiteral("m/p/c"))); });
    QVERIFY(refused.has_value());
    QCOMPARE(refused->first, kind);
    // A refused change must leave no undo record, or a later undo could act on a file that was
    // never written.
    QVERIFY(!controller_->canUndo(QStringLiteral("m/p/c")));
    verifyUntouched();
  }

  // A folder swapped for a link after the apply: the undo follows it nowhere.
  void undoThroughALinkSwappedInIsRefused_data() {
    // Decides what the undo has to do: remove the file the change created, or write the earlier
    // content back.
    QTest::addColumn<bool>("existed");
    QTest::addColumn<QString>("target");
    QTest::addColumn<WorkspaceErrorKind>("kind");
    QTest::newRow("creation undone, link to .git") << false << ".git" << Kind::ignored;
    QTest::newRow("update undone, link to .git") << true << ".git" << Kind::ignored;
    QTest::newRow("creation undone, link to a folder") << false << "other" << Kind::outside;
    QTest::newRow("update undone, link to a folder") << true << "other" << Kind::outside;
  }
  void undoThroughALinkSwappedInIsRefused() {
    QFETCH(bool, existed);
    QFETCH(QString, target);
    QFETCH(WorkspaceErrorKind, kind);
    // The folder the link leads to holds what the change wrote, so only the link stops the undo.
    writeFile(at(QStringLiteral("other/config")), "written secret");
    if (existed) writeFile(at(QStringLiteral("d/config")), "before");
    // The update action serves both cases: without an earlier d/config it creates the file.
    test::await(controller_->apply(fs(), change(QStringLiteral("d/config"), WorkspaceChangeAction::update),
                                   QStringLiteral("m/p/c")));
    // Proves that the apply took place; otherwise a refused undo would say nothing about the link.
    QCOMPARE(readFile(at(QStringLiteral("d/config"))), QByteArray("written secret"));
    // The real folder has to go first, because the link takes its name.
    QVERIFY(QDir(at(QStringLiteral("d"))).removeRecursively());
    // With .git as target, d/config now resolves to .git/config and is ignored. With other, it
    // resolves to a permitted file, so the link on the way is what gets refused, as outside.
    link(target, QStringLiteral("d"));
    const auto refused = refusal([&] { test::await(controller_->undo(QStringLiteral("m/p/c"))); });
    QVERIFY(refused.has_value());
    QCOMPARE(refused->first, kind);
    // An undone creation that followed the link would have deleted this file, and an undone update
    // would have written "before" into it.
    QCOMPARE(readFile(at(QStringLiteral("other/config"))), QByteArray("written secret"));
    verifyUntouched();
  }

  // The layer below the controller knows only the link rule: l_git/config is outside here, where
  // the controller calls it ignored.
  void fileAccessRefusesLinkedParentsForWritesAndDeletes() {
    const auto access = fs();
    QCOMPARE(refusal([&] {
               access->write({"linked-dir", "app.ts"}, "x");
             }),
             (std::pair{Kind::outside, QStringLiteral("linked-dir")}));
    QCOMPARE(refusal([&] {
               access->remove({"linked-dir", "app.ts"});
             }),
             (std::pair{Kind::outside, QStringLiteral("linked-dir")}));
    QCOMPARE(refusal([&] {
               access->write({"l_git", "config"}, "x");
             }),
             (std::pair{Kind::outside, QStringLiteral("l_git")}));
    // The reported path is the whole parent folder, l_nm/pkg, even though the link is l_nm, one
    // level higher.
    QCOMPARE(refusal([&] {
               access->write({"l_nm", "pkg", "new.js"}, "x");
             }),
             (std::pair{Kind::outside, QStringLiteral("l_nm/pkg")}));
    verifyUntouched();
    // A parent that is no link stays writable. This comes after verifyUntouched(), which would
    // reject the new entry in src.
    access->write({"src", "new.ts"}, "fine");
    QCOMPARE(readFile(at(QStringLiteral("src/new.ts"))), QByteArray("fine"));
  }
};

QTEST_GUILESS_MAIN(TestWorkspaceLinks)
#include "tst_workspace_links.moc"
