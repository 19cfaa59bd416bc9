/*
 * Exercises a WorkspaceController on real folders under one temporary directory, with in-memory
 * preferences and an injected folder picker in place of a dialog. Tests link folders by
 * conversation key, then read the status, the change signals and the stored JSON map of key to
 * path; a second controller on the same preferences plays a restart. Changes go through apply()
 * and undo(), which share a backup under a change key, and the bytes on disk show the outcome.
 * Each test begins with an empty project folder, new preferences and a new controller, so no link
 * or backup carries over.
 */
#include <QCoroTask>
#include <QCoroTimer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "util/preferences.h"
#include "workspace/workspace_controller.h"
#include "workspace/workspace_fs_io.h"
#include "workspace/workspace_picker.h"
#include "workspace/workspace_testing.h"

using namespace tavro;
using tavro::test::readFile;
using tavro::test::writeFile;
using Kind = WorkspaceErrorKind;
using Status = WorkspaceController::FolderStatus;

Q_DECLARE_METATYPE(tavro::WorkspaceController::FolderStatus)

namespace {

// Runs the event loop until the task ends and passes its exception on, so the helpers below read
// like plain calls. It takes an rvalue: a task held in a variable has to be moved in and is spent
// afterwards.
template <typename T>
T wait(QCoro::Task<T>&& task) {
  return test::await(std::move(task));
}

// The id is the same for all changes, since the tests tell applied changes apart by the key handed
// to apply(), not by the id.
WorkspaceChange change(const QString& path, WorkspaceChangeAction action, const QString& content) {
  return WorkspaceChange({.id = QStringLiteral("c"), .path = path, .action = action, .content = content});
}

// The kind an awaited operation throws, or nothing.
template <typename F>
std::optional<Kind> thrownKind(F&& call) {
  // Only a WorkspaceException becomes a kind. Other exceptions pass through to the calling test,
  // so an unexpected failure is not mistaken for a refusal.
  try {
    call();
  } catch (const WorkspaceException& error) {
    return error.kind();
  }
  return std::nullopt;
}

// A file access whose writes wait until the test opens the gate.
class GatedFs : public WorkspaceFs {
 public:
  explicit GatedFs(WorkspaceFsPtr inner) : inner_(std::move(inner)) {}
  // Starts with no permits, so a write blocks its thread until the test releases one. It is
  // mutable because write() is const in the interface.
  mutable QSemaphore open;
  QString root() const override { return inner_->root(); }
  QString name() const override { return inner_->name(); }
  bool checkAccess() const override { return inner_->checkAccess(); }
  std::optional<WorkspaceEntry> stat(const WorkspacePath& path) const override { return inner_->stat(path); }
  QList<WorkspaceEntry> list(const WorkspacePath& path) const override { return inner_->list(path); }
  QByteArray read(const WorkspacePath& path, std::optional<qint64> maxBytes) const override {
    return inner_->read(path, maxBytes);
  }
  void write(const WorkspacePath& path, const QByteArray& bytes) const override {
    // Blocks the whole thread, not just a coroutine. The test releases the gate from its own
    // thread, so the controller has to write on another one, or the test would hang here.
    open.acquire();
    inner_->write(path, bytes);
  }
  void remove(const WorkspacePath& path) const override { inner_->remove(path); }
  QString directoryIdentity(const WorkspacePath& path) const override { return inner_->directoryIdentity(path); }

 private:
  WorkspaceFsPtr inner_;
};

}  // namespace

class TestWorkspaceController : public QObject {
  Q_OBJECT

  QTemporaryDir base_;
  // Set again by init() to the "project" folder inside base_. Helpers take paths relative to it.
  QString root_;
  /// What the injected picker answers: a folder path, or nothing (cancel).
  std::optional<QString> pickAnswer_;
  // The start path of each picker call in order, or nothing where the controller had none to
  // suggest. Cleared before each test.
  QList<std::optional<QString>> pickStarts_;
  // Outlives single controllers within a test: a second WorkspaceController built on the same
  // object sees what the first one stored.
  std::unique_ptr<MemoryPreferences> prefs_;
  std::unique_ptr<WorkspaceController> controller_;

  QString at(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
  std::optional<WorkspaceFolder> pick(const QString& key) { return wait(controller_->pick(key)); }
  QString remembered() const { return prefs_->getString(WorkspaceController::preferenceKey).value_or("<none>"); }
  // Opens the folder directly, without the controller. Since apply() and readCurrent() are handed
  // this access, tests of changes need no picked folder first.
  WorkspaceFsPtr fs() const { return IoWorkspaceFs::open(root_); }
  // Uses the update action even when the file does not exist yet, so the same helper covers
  // creation. The default key is shared with applyDelete() and undo(), which lets tests chain the
  // three without naming it.
  void apply(const QString& path, const QString& content, const QString& key = QStringLiteral("m/p/c")) {
    wait(controller_->apply(fs(), change(path, WorkspaceChangeAction::update, content), key));
  }
  void applyDelete(const QString& path, const QString& key = QStringLiteral("m/p/c")) {
    wait(controller_->apply(fs(), change(path, WorkspaceChangeAction::delete_, {}), key));
  }
  // False means that there was no backup to restore. A file that changed since the apply gives an
  // exception instead.
  bool undo(const QString& key = QStringLiteral("m/p/c")) { return wait(controller_->undo(key)); }
  // Dumps the body to compact text, so comparisons cover the order of the keys as well as their
  // values.
  QString body(const QString& key) {
    const std::optional<Json> json = wait(controller_->requestBody(key));
    return json ? QString::fromStdString(json->dump()) : QStringLiteral("<none>");
  }

 private slots:
  void initTestCase() {
    // The picker is a global hook, so one assignment serves all tests. It reads pickAnswer_ when
    // called, which lets a test change the answer after init(), and an empty pointer stands for a
    // cancelled dialog.
    workspaceFolderPicker() = [this](std::optional<QString> start) -> QCoro::Task<WorkspaceFsPtr> {
      pickStarts_.append(start);
      if (!pickAnswer_) co_return WorkspaceFsPtr();
      co_return IoWorkspaceFs::open(*pickAnswer_);
    };
  }

  // Runs before each test and each data row. The temporary directory is shared by all of them, so
  // the project folder is deleted and made anew here.
  void init() {
    QVERIFY(base_.isValid());
    root_ = base_.path() + QStringLiteral("/project");
    QDir(root_).removeRecursively();
    QDir().mkpath(root_);
    pickAnswer_ = root_;
    pickStarts_.clear();
    prefs_ = std::make_unique<MemoryPreferences>();
    controller_ = std::make_unique<WorkspaceController>(*prefs_);
  }

  // Covers JSON that is not an object, text that does not parse, and an object whose value is not
  // a path. The last row is well-formed but so deep that handling it by plain recursion could
  // exhaust the stack.
  void unreadablePreferencesRestoreNothing_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("array") << "[]";
    QTest::newRow("not JSON") << "{oops";
    QTest::newRow("text") << "\"c1\"";
    QTest::newRow("nested 100,000 deep") << R"({"c1":)" + QString(100'000, u'[') + QString(100'000, u']') + u'}';
  }
  void unreadablePreferencesRestoreNothing() {
    QFETCH(QString, stored);
    prefs_->setString(WorkspaceController::preferenceKey, stored);
    wait(controller_->restore(QStringLiteral("c1")));
    QCOMPARE(controller_->folderStatus(QStringLiteral("c1")), Status::none);
    // A later pick must still work and must replace the bad text with a valid map holding just
    // this folder, not try to extend what was there.
    QVERIFY(pick(QStringLiteral("c1")));
    QCOMPARE(remembered(), QString::fromStdString(Json({{"c1", root_.toStdString()}}).dump()));
  }

  void pickRemembersAndARestartRestores() {
    QSignalSpy changes(controller_.get(), &WorkspaceController::changed);
    const std::optional<WorkspaceFolder> folder = pick(QStringLiteral("c1"));
    QVERIFY(folder && folder->hasAccess());
    QCOMPARE(folder->name, QStringLiteral("project"));
    QCOMPARE(folder->path, root_);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(remembered(), QStringLiteral("{\"c1\":\"%1\"}").arg(root_));

    // Stands for the next start of the application: it shares only the preferences with the first
    // controller, so the link can come from nowhere else.
    WorkspaceController restarted(*prefs_);
    QSignalSpy restoredChanges(&restarted, &WorkspaceController::changed);
    wait(restarted.restore(QStringLiteral("c1")));
    QCOMPARE(restarted.folderStatus(QStringLiteral("c1")), Status::linked);
    QCOMPARE(restarted.folderFor(QStringLiteral("c1"))->path, root_);
    QCOMPARE(restoredChanges.size(), 1);
    // Restoring a key that is already linked does nothing, so views get no second signal.
    wait(restarted.restore(QStringLiteral("c1")));
    QCOMPARE(restoredChanges.size(), 1);
  }

  // Neither the draft nor "__other" reaches the preferences, so the exclusion is wider than
  // draftKey alone. Closing the draft writes nothing either, hence a write count of 0 after three
  // picks and a close.
  void theDraftIsNeverWritten() {
    QVERIFY(pick(WorkspaceController::draftKey));
    QVERIFY(pick(QStringLiteral("__other")));
    controller_->close(WorkspaceController::draftKey);
    QVERIFY(pick(WorkspaceController::draftKey));
    QCOMPARE(prefs_->writeCount(WorkspaceController::preferenceKey), 0);

    // Hands the draft's link to a real conversation, and only now is the path stored. The draft
    // ends up without a folder.
    controller_->move(QStringLiteral("c9"));
    QCOMPARE(controller_->folderStatus(WorkspaceController::draftKey), Status::none);
    QCOMPARE(controller_->folderStatus(QStringLiteral("c9")), Status::linked);
    QCOMPARE(remembered(), QStringLiteral("{\"c9\":\"%1\"}").arg(root_));
    // Opening the new conversation does not relink from the preferences.
    QSignalSpy changes(controller_.get(), &WorkspaceController::changed);
    wait(controller_->restore(QStringLiteral("c9")));
    QCOMPARE(changes.size(), 0);
    controller_->move(QStringLiteral("c10"));  // no draft folder any more
    QCOMPARE(controller_->folderStatus(QStringLiteral("c10")), Status::none);
  }

  // The stored path outlives the folder. Restoring then gives a link with a name, taken from the
  // path, but no access, so the user can be told which folder was lost.
  void aLostFolderStaysLinkedWithoutAccess() {
    QVERIFY(pick(QStringLiteral("c1")));
    QDir(root_).removeRecursively();
    WorkspaceController restarted(*prefs_);
    wait(restarted.restore(QStringLiteral("c1")));
    QCOMPARE(restarted.folderStatus(QStringLiteral("c1")), Status::accessLost);
    QCOMPARE(restarted.folderFor(QStringLiteral("c1"))->name, QStringLiteral("project"));
    QDir().mkpath(root_);
    // Bringing the folder back is not enough: the key already has a link, so restore() leaves it
    // as it is. Only a new pick, further down, gives access again.
    wait(restarted.restore(QStringLiteral("c1")));
    QCOMPARE(restarted.folderStatus(QStringLiteral("c1")), Status::accessLost);
    // Without access, tools and the request body behave as if no folder were linked at all.
    QCOMPARE(wait(restarted.runTool(QStringLiteral("c1"), QStringLiteral("list_files"), Json::object())).error,
             QStringLiteral("aucun dossier de travail ouvert"));
    QVERIFY(!wait(restarted.requestBody(QStringLiteral("c1"))));
    QVERIFY(wait(restarted.pick(QStringLiteral("c1"))));
    QCOMPARE(pickStarts_.last(), root_);  // the picker opens where the folder was
    QCOMPARE(restarted.folderStatus(QStringLiteral("c1")), Status::linked);
  }

  void cancellingKeepsTheLink() {
    QVERIFY(pick(QStringLiteral("c1")));
    pickAnswer_.reset();
    // The result is empty although "c1" still has its folder: it reports this pick, not the
    // current link.
    QCOMPARE(pick(QStringLiteral("c1")).has_value(), false);
    QCOMPARE(controller_->folderStatus(QStringLiteral("c1")), Status::linked);
  }

  void closeForgetsTheRememberedPath() {
    QVERIFY(pick(QStringLiteral("c1")));
    QVERIFY(pick(QStringLiteral("c2")));
    QSignalSpy changes(controller_.get(), &WorkspaceController::changed);
    controller_->close(QStringLiteral("c1"));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(remembered(), QStringLiteral("{\"c2\":\"%1\"}").arg(root_));
    WorkspaceController other(*prefs_);
    // Forgetting works on the stored map and not only on links held in memory, so a controller
    // that never restored "c2" can still remove it.
    other.close(QStringLiteral("c2"));  // no folder linked here, still forgotten
    QCOMPARE(remembered(), QStringLiteral("{}"));
  }

  void requestBodyDescribesTheFolder() {
    const QString longName = QString(150, QLatin1Char('n'));
    const QString folder = base_.path() + QLatin1Char('/') + longName;
    QDir().mkpath(folder);
    pickAnswer_ = folder;
    QVERIFY(pick(QStringLiteral("c1")));
    // The 150-character name is cut to its first 100. The folder is still empty, so files_hint is
    // left out rather than sent as an empty text.
    QCOMPARE(body(QStringLiteral("c1")), QStringLiteral("{\"name\":\"%1\"}").arg(QString(100, 'n')));
    writeFile(folder + QStringLiteral("/src/app.ts"), "x");
    writeFile(folder + QStringLiteral("/README.md"), "x");
    // Directories end in a slash and come before files, and their content is indented by two
    // spaces. That is why src/ precedes README.md, although R sorts before s.
    QCOMPARE(body(QStringLiteral("c1")), QStringLiteral("{\"name\":\"%1\",\"files_hint\":\"src/\\n  app.ts\\nREADME.md\"}")
                                             .arg(QString(100, 'n')));
    QCOMPARE(body(QStringLiteral("c2")), QStringLiteral("<none>"));
    // This folder lies beside root_, where init() does not clean up.
    QDir(folder).removeRecursively();
  }

  void toolRunsNeedAFolder() {
    writeFile(at(QStringLiteral("a.txt")), "x");
    // The missing folder comes back as an error in the result and not as an exception, so a tool
    // call has an answer either way.
    QCOMPARE(wait(controller_->runTool(QStringLiteral("c1"), QStringLiteral("list_files"), Json::object())),
             (WorkspaceToolResult{.error = QStringLiteral("aucun dossier de travail ouvert")}));
    QVERIFY(pick(QStringLiteral("c1")));
    QCOMPARE(wait(controller_->runTool(QStringLiteral("c1"), QStringLiteral("list_files"), Json::object())).output,
             QStringLiteral("a.txt  (1 B)"));
  }

  // Crosses whether the file existed with whether it is deleted. Undo has to bring back the bytes
  // in the first two rows and the file's absence in the last two.
  void applyThenUndoRestoresTheBytes_data() {
    QTest::addColumn<bool>("existed");
    QTest::addColumn<bool>("deletion");
    QTest::newRow("update") << true << false;
    QTest::newRow("delete") << true << true;
    QTest::newRow("create") << false << false;
    QTest::newRow("delete of a missing file") << false << true;
  }
  void applyThenUndoRestoresTheBytes() {
    QFETCH(bool, existed);
    QFETCH(bool, deletion);
    // The length is explicit because the first byte is zero, and 14 counts the literal's closing
    // zero byte too. Several bytes are not valid UTF-8, so a backup kept as text would not give
    // them back.
    const QByteArray original("\x00\xff\xfe binary\r\n\x80", 14);
    const QString path = at(QStringLiteral("dir/file.bin"));
    if (existed) writeFile(path, original);
    if (deletion) {
      applyDelete(QStringLiteral("dir/file.bin"));
      QVERIFY(!QFileInfo::exists(path));
    } else {
      // The backslash path must reach the same file as dir/file.bin, which the next line reads.
      apply(QStringLiteral("dir\\file.bin"), QStringLiteral("new é"));
      QCOMPARE(readFile(path), QByteArray("new é"));
    }
    QVERIFY(controller_->canUndo(QStringLiteral("m/p/c")));
    QVERIFY(undo());
    QCOMPARE(readFile(path), existed ? original : QByteArray("<missing>"));
    // A successful undo uses up the backup, so a second one finds nothing and returns false.
    QVERIFY(!controller_->canUndo(QStringLiteral("m/p/c")));
    QCOMPARE(undo(), false);
  }

  void aFileAboveTheLimitCannotBeUndone() {
    const QString path = at(QStringLiteral("big.bin"));
    writeFile(path, "small");
    apply(QStringLiteral("big.bin"), QStringLiteral("first"));
    QVERIFY(controller_->canUndo(QStringLiteral("m/p/c")));
    // Replaces the file with 9 MiB, which is above the backup limit. The second apply still
    // writes, but keeps no backup and also drops the one from the first apply; otherwise undo
    // would bring back "small" in place of the large file.
    writeFile(path, QByteArray(9 * 1024 * 1024, 'x'));
    apply(QStringLiteral("big.bin"), QStringLiteral("second"));
    QCOMPARE(readFile(path), QByteArray("second"));
    QVERIFY(!controller_->canUndo(QStringLiteral("m/p/c")));
    // The limit is inclusive: a file of exactly backupLimit bytes is still backed up.
    writeFile(path, QByteArray(WorkspaceController::backupLimit, 'y'));
    apply(QStringLiteral("big.bin"), QStringLiteral("third"), QStringLiteral("m/p/exact"));
    QVERIFY(controller_->canUndo(QStringLiteral("m/p/exact")));
  }

  void applyingTwiceKeepsTheLatestBackup() {
    writeFile(at(QStringLiteral("a.txt")), "v0");
    apply(QStringLiteral("a.txt"), QStringLiteral("v1"));
    // The file changes between two applies under one key. The second apply backs up "v2" over
    // "v0", so undo returns what was there just before the latest apply.
    writeFile(at(QStringLiteral("a.txt")), "v2");
    apply(QStringLiteral("a.txt"), QStringLiteral("v1"));
    QVERIFY(undo());
    QCOMPARE(readFile(at(QStringLiteral("a.txt"))), QByteArray("v2"));
  }

  void undoAfterAnEditRefusesAndKeepsIt() {
    writeFile(at(QStringLiteral("a.txt")), "original");
    apply(QStringLiteral("a.txt"), QStringLiteral("applied"));
    writeFile(at(QStringLiteral("a.txt")), "edited by hand");
    // Undo compares the file with what apply left. Here "edited by hand" is not "applied", so it
    // refuses, and it keeps the backup in case the user reverts the edit.
    QCOMPARE(thrownKind([&] { undo(); }), Kind::changedSince);
    QCOMPARE(readFile(at(QStringLiteral("a.txt"))), QByteArray("edited by hand"));
    QVERIFY(controller_->canUndo(QStringLiteral("m/p/c")));

    // The same rule for a deletion: the file is expected to be absent, so one made since then must
    // not be removed or overwritten.
    applyDelete(QStringLiteral("b.txt"), QStringLiteral("m/p/d"));
    writeFile(at(QStringLiteral("b.txt")), "made again");
    QCOMPARE(thrownKind([&] { undo(QStringLiteral("m/p/d")); }), Kind::changedSince);
    QCOMPARE(readFile(at(QStringLiteral("b.txt"))), QByteArray("made again"));
  }

  void aChangeBeingAppliedIsRefusedASecondTime() {
    writeFile(at(QStringLiteral("a.txt")), "original");
    const auto gated = std::make_shared<GatedFs>(fs());
    const WorkspaceChange edit = change(QStringLiteral("a.txt"), WorkspaceChangeAction::update, QStringLiteral("new"));
    // The task starts at once and runs to its first suspension, so the key is already busy when
    // the call returns, while the write waits at the gate.
    QCoro::Task<void> first = controller_->apply(gated, edit, QStringLiteral("m/p/c"));
    QVERIFY(controller_->isBusy(QStringLiteral("m/p/c")));
    QCOMPARE(thrownKind([&] { wait(controller_->apply(gated, edit, QStringLiteral("m/p/c"))); }), Kind::busy);
    QCOMPARE(thrownKind([&] { wait(controller_->undo(QStringLiteral("m/p/c"))); }), std::nullopt);  // no backup yet
    gated->open.release(2);  // the apply, then the undo
    wait(std::move(first));
    QVERIFY(!controller_->isBusy(QStringLiteral("m/p/c")));
    QVERIFY(undo());
    QCOMPARE(readFile(at(QStringLiteral("a.txt"))), QByteArray("original"));
  }

  void applyRefusals_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<WorkspaceErrorKind>("kind");
    QTest::newRow("the folder itself") << "" << Kind::notFile;
    QTest::newRow("dot") << "." << Kind::notFile;
    QTest::newRow("a directory") << "src" << Kind::notFile;
    QTest::newRow("protected") << "config/.env" << Kind::protectedFile;
    QTest::newRow("ignored") << "node_modules/x.js" << Kind::ignored;
    QTest::newRow("outside") << "../x.txt" << Kind::outside;
    QTest::newRow("invalid") << "x/a:b" << Kind::invalidPath;
  }
  // The refusals must come before anything touches the disk: no backup is kept, and the final
  // listing shows only src, so not even a parent such as config/ was created.
  void applyRefusals() {
    QFETCH(QString, path);
    QFETCH(WorkspaceErrorKind, kind);
    QDir().mkpath(at(QStringLiteral("src")));
    try {
      apply(path, QStringLiteral("x"));
      QFAIL("applied");
    } catch (const WorkspaceException& error) {
      QCOMPARE(error.kind(), kind);
      // The error carries the path as it was proposed, so "." stays "." and the empty path stays
      // empty, instead of a normalised form.
      if (kind == Kind::notFile) QCOMPARE(error.path(), path);  // as proposed
    }
    QVERIFY(!controller_->canUndo(QStringLiteral("m/p/c")));
    QCOMPARE(QDir(root_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"src"});
  }

  // A missing file gives nothing, so the diff can treat it as new. Bytes that are not UTF-8 become
  // U+FFFD (0xE9 in "caf\xe9"), while a zero byte marks the file as binary and is refused.
  void readCurrentForTheDiff() {
    writeFile(at(QStringLiteral("bin.dat")), QByteArray("ab\0c", 4));
    writeFile(at(QStringLiteral("latin1.txt")), "caf\xe9");
    QCOMPARE(wait(controller_->readCurrent(fs(), QStringLiteral("missing.txt"))), std::nullopt);
    QCOMPARE(*wait(controller_->readCurrent(fs(), QStringLiteral("latin1.txt"))), QStringLiteral("caf\uFFFD"));
    QCOMPARE(thrownKind([&] { wait(controller_->readCurrent(fs(), QStringLiteral("bin.dat"))); }), Kind::binary);
    QCOMPARE(thrownKind([&] { wait(controller_->readCurrent(fs(), QString())); }), Kind::notFile);
  }

  void forgetAllDropsEverything() {
    QVERIFY(pick(QStringLiteral("c1")));
    apply(QStringLiteral("a.txt"), QStringLiteral("x"));
    QSignalSpy changes(controller_.get(), &WorkspaceController::changed);
    controller_->forgetAll();
    QCOMPARE(changes.size(), 1);
    // The key itself is removed, unlike close(), which leaves an empty map behind.
    QVERIFY(!prefs_->contains(WorkspaceController::preferenceKey));
    QVERIFY(!controller_->canUndo(QStringLiteral("m/p/c")));
    QCOMPARE(controller_->folderStatus(QStringLiteral("c1")), Status::none);
    // The controller stays usable afterwards, in contrast to dispose().
    QVERIFY(pick(QStringLiteral("c1")));
  }

  void aDisposedControllerLinksNothing() {
    QVERIFY(pick(QStringLiteral("c1")));
    const WorkspaceFolderRestorer original = workspaceFolderRestorer();
    // A reopening that is still under way when the chat state ends.
    workspaceFolderRestorer() = [original](QString path) -> QCoro::Task<WorkspaceFsPtr> {
      const std::chrono::milliseconds pause(20);
      // Suspends the reopening, so restore() hands control back unfinished and dispose() runs
      // before the folder arrives.
      co_await QCoro::sleepFor(pause);
      QCoro::Task<WorkspaceFsPtr> reopening = original(path);
      co_return co_await std::move(reopening);
    };
    WorkspaceController restarted(*prefs_);
    QSignalSpy changes(&restarted, &WorkspaceController::changed);
    QCoro::Task<void> restoring = restarted.restore(QStringLiteral("c1"));
    restarted.dispose();
    wait(std::move(restoring));
    // Put back after the wait, because the resumed coroutine still reads the lambda's captures,
    // and before the checks, because a failing one returns at once and would leave the slow
    // restorer to later tests.
    workspaceFolderRestorer() = original;
    QCOMPARE(restarted.folderStatus(QStringLiteral("c1")), Status::none);
    // After dispose() a pick links nothing and sends no signal, even though the picker would
    // answer with a folder.
    QCOMPARE(wait(restarted.pick(QStringLiteral("c2"))).has_value(), false);
    QCOMPARE(changes.size(), 0);
  }

  void changeKeys() {
    // The parts are joined by slashes as they are: the slash inside "p/2" is not escaped.
    QCOMPARE(WorkspaceController::changeKey(QStringLiteral("m1"), QStringLiteral("p/2"), QStringLiteral("c3")),
             QStringLiteral("m1/p/2/c3"));
  }
};

QTEST_GUILESS_MAIN(TestWorkspaceController)
#include "tst_workspace_controller.moc"
