/*
 * Runs IoWorkspaceFs against real folders, links, pipes and permissions in a temporary directory.
 * Before each test, init() rebuilds the same small tree: the opened folder, and next to it two
 * folders whose files must stay out of reach. Calls expected to fail go through refusal(), which
 * gives back the error kind and the path it names, so both are checked. Reads may follow links
 * that end inside the folder, while writes and removals refuse links even there. The last test
 * swaps a folder and a link from a second thread while reading and writing.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <thread>

#include "workspace/workspace_fs_io.h"
#include "workspace_testing.h"

using namespace tavro;
using Kind = WorkspaceErrorKind;

namespace {

using test::readFile;
using test::refusal;
using test::writeFile;

// A relative target is resolved from the folder the link lies in. A failure here marks the test as
// failed but returns from this helper alone.
void link(const QString& target, const QString& at) { QVERIFY(QFile::link(target, at)); }

QStringList temporaryFiles(const QString& directory) {
  // A temporary file may have a name starting with a dot, which a listing skips unless Hidden is
  // asked for.
  return QDir(directory).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

class TestWorkspaceFs : public QObject {
  Q_OBJECT

  QTemporaryDir base_;
  // A folder below base_ rather than base_ itself, which leaves room for neighbours that count as
  // outside.
  QString root_;
  std::shared_ptr<IoWorkspaceFs> fs_;

  QString at(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }

 private slots:
  void init() {
    QVERIFY(base_.isValid());
    // base_ lives as long as the test object, so what an earlier test left has to be cleared by
    // hand. This removes the folder itself too, hence the mkpath() after it.
    QDir(base_.path()).removeRecursively();
    QDir().mkpath(base_.path());
    root_ = base_.path() + QStringLiteral("/root");
    QDir().mkpath(root_);
    writeFile(at(QStringLiteral("a.txt")), "abc");
    writeFile(at(QStringLiteral("src/main.cpp")), "int main() {}\n");
    writeFile(base_.path() + QStringLiteral("/outside/secret.txt"), "SECRET");
    // The name root2 begins with root, so a check that merely compared path prefixes would take
    // this file for one inside.
    writeFile(base_.path() + QStringLiteral("/root2/secret.txt"), "SIBLING");
    fs_ = IoWorkspaceFs::open(root_);
  }

  void openRefusesFilesAndMissingFolders() {
    const QString file = at(QStringLiteral("a.txt"));
    // Errors from open() name the full path; those from the other calls name the path relative to
    // the opened folder, with "." for the folder itself.
    QCOMPARE(refusal([&] { IoWorkspaceFs::open(file); }), (std::pair{Kind::notFound, file}));
    const QString missing = base_.path() + QStringLiteral("/nope");
    QCOMPARE(refusal([&] { IoWorkspaceFs::open(missing); }), (std::pair{Kind::notFound, missing}));
  }

  void openThroughALink() {
    const QString alias = base_.path() + QStringLiteral("/alias");
    link(root_, alias);
    const auto fs = IoWorkspaceFs::open(alias);
    QCOMPARE(fs->root(), alias);
    QCOMPARE(fs->realRoot(), QFileInfo(root_).canonicalFilePath());
    QCOMPARE(fs->name(), QStringLiteral("alias"));
    QCOMPARE(fs->read({"a.txt"}), QByteArray("abc"));
  }

  void statFollowsLinksInsideOnly() {
    link(QStringLiteral("gone"), at(QStringLiteral("dangling")));
    link(base_.path() + QStringLiteral("/outside/secret.txt"), at(QStringLiteral("out")));
    link(QStringLiteral("a.txt"), at(QStringLiteral("in")));
    // A link to nothing counts as absent, while one to an existing file outside is an error.
    QCOMPARE(fs_->stat({"dangling"}), std::nullopt);
    QCOMPARE(refusal([&] { fs_->stat({"out"}); }), (std::pair{Kind::outside, QStringLiteral("out")}));
    QCOMPARE(fs_->stat({"in"}), (WorkspaceEntry{QStringLiteral("in"), false, 3}));
    QCOMPARE(fs_->stat({}), (WorkspaceEntry{QStringLiteral("root"), true, 0}));
    QCOMPARE(fs_->stat({"missing", "x"}), std::nullopt);
    QCOMPARE(fs_->stat({"a.txt", "x"}), std::nullopt);
  }

  void listLeavesOutLinksThatLeave() {
    link(base_.path() + QStringLiteral("/outside"), at(QStringLiteral("outdir")));
    link(QStringLiteral("src"), at(QStringLiteral("srclink")));
    writeFile(at(QStringLiteral(".hidden")), "h");
    QList<WorkspaceEntry> entries = fs_->list({});
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    const QList<WorkspaceEntry> expected = {{".hidden", false, 1},
                                            {"a.txt", false, 3},
                                            {"src", true, 0},
                                            {"srclink", true, 0}};
    QCOMPARE(entries, expected);
    QCOMPARE(refusal([&] { fs_->list({"nope"}); }), (std::pair{Kind::notFound, QStringLiteral("nope")}));
    QCOMPARE(refusal([&] { fs_->list({"a.txt"}); }), (std::pair{Kind::notDirectory, QStringLiteral("a.txt")}));
    QCOMPARE(refusal([&] { fs_->list({"outdir"}); }), (std::pair{Kind::outside, QStringLiteral("outdir")}));
  }

  void readRefusesWhatLeavesTheFolder() {
    link(base_.path() + QStringLiteral("/outside/secret.txt"), at(QStringLiteral("out.txt")));
    link(QStringLiteral("../root2/secret.txt"), at(QStringLiteral("sibling.txt")));
    link(base_.path() + QStringLiteral("/root2"), at(QStringLiteral("sib")));
    QCOMPARE(refusal([&] { fs_->read({"out.txt"}); }), (std::pair{Kind::outside, QStringLiteral("out.txt")}));
    QCOMPARE(refusal([&] { fs_->read({"sibling.txt"}); }), (std::pair{Kind::outside, QStringLiteral("sibling.txt")}));
    // A read names the whole path asked for; a write through the same link names just sib, the
    // part that stopped it.
    QCOMPARE(refusal([&] { fs_->read({"sib", "secret.txt"}); }),
             (std::pair{Kind::outside, QStringLiteral("sib/secret.txt")}));
  }

  void linksThatComeBackInsideAreFollowed() {
    // The path steps out to the parent and back in: where a link ends decides, not whether it
    // contains "..".
    link(QStringLiteral("../root/a.txt"), at(QStringLiteral("roundabout.txt")));
    link(at(QStringLiteral("src")), at(QStringLiteral("absolute")));
    link(QStringLiteral("loop2"), at(QStringLiteral("loop1")));
    link(QStringLiteral("loop1"), at(QStringLiteral("loop2")));
    QCOMPARE(fs_->read({"roundabout.txt"}), QByteArray("abc"));
    QCOMPARE(fs_->read({"absolute", "main.cpp"}), QByteArray("int main() {}\n"));
    // loop1 and loop2 point at each other, so following them reaches no file; that too counts as
    // absent.
    QCOMPARE(fs_->stat({"loop1"}), std::nullopt);
    QCOMPARE(fs_->directoryIdentity({"absolute"}), fs_->directoryIdentity({"src"}));
    QVERIFY(fs_->directoryIdentity({"src"}) != fs_->directoryIdentity({}));
  }

  void readKinds() {
    QCOMPARE(refusal([&] { fs_->read({}); }), (std::pair{Kind::notFile, QStringLiteral(".")}));
    QCOMPARE(refusal([&] { fs_->read({"src"}); }), (std::pair{Kind::notFile, QStringLiteral("src")}));
    QCOMPARE(refusal([&] { fs_->read({"nope.txt"}); }), (std::pair{Kind::notFound, QStringLiteral("nope.txt")}));
    QCOMPARE(fs_->read({"a.txt"}, 10), QByteArray("abc"));
    QCOMPARE(fs_->read({"a.txt"}, 2), QByteArray("ab"));
    QCOMPARE(fs_->read({"src", "main.cpp"}), QByteArray("int main() {}\n"));
  }

  void readOfAPipeDoesNotHang() {
    QCOMPARE(::mkfifo(QFile::encodeName(at(QStringLiteral("pipe"))).constData(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain
    // blocking open would hang the test.
    QCOMPARE(refusal([&] { fs_->read({"pipe"}); }), (std::pair{Kind::notFile, QStringLiteral("pipe")}));
  }

  void writeCreatesParentsAndLeavesNoTemporaryFile() {
    fs_->write({"new", "deep", "f.txt"}, "hello");
    QCOMPARE(readFile(at(QStringLiteral("new/deep/f.txt"))), QByteArray("hello"));
    QVERIFY(temporaryFiles(at(QStringLiteral("new/deep"))).isEmpty());
  }

  void writeReplacesAndKeepsPermissions() {
    const QString path = at(QStringLiteral("run.sh"));
    writeFile(path, "old");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0750), 0);
    // The length is given because the content holds a zero byte, at which a plain C string would
    // end: 3 + 1 + 5 = 9.
    fs_->write({"run.sh"}, QByteArray("new\0bytes", 9));
    QCOMPARE(readFile(path), QByteArray("new\0bytes", 9));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0750);
    QVERIFY(temporaryFiles(root_).isEmpty());
  }

  void writeRefusals() {
    link(base_.path() + QStringLiteral("/outside/secret.txt"), at(QStringLiteral("out.txt")));
    link(QStringLiteral("a.txt"), at(QStringLiteral("in.txt")));
    link(base_.path() + QStringLiteral("/outside"), at(QStringLiteral("outdir")));
    link(base_.path() + QStringLiteral("/root2"), at(QStringLiteral("sib")));
    QCOMPARE(refusal([&] { fs_->write({}, "x"); }), (std::pair{Kind::notFile, QStringLiteral(".")}));
    QCOMPARE(refusal([&] { fs_->write({"out.txt"}, "x"); }), (std::pair{Kind::outside, QStringLiteral("out.txt")}));
    QCOMPARE(refusal([&] { fs_->write({"in.txt"}, "x"); }), (std::pair{Kind::outside, QStringLiteral("in.txt")}));
    QCOMPARE(refusal([&] { fs_->write({"outdir", "new.txt"}, "x"); }),
             (std::pair{Kind::outside, QStringLiteral("outdir")}));
    QCOMPARE(refusal([&] { fs_->write({"sib", "secret.txt"}, "x"); }),
             (std::pair{Kind::outside, QStringLiteral("sib")}));
    // a.txt is a file, so no folder can be made below it; the error names that part, not the whole
    // path.
    QCOMPARE(refusal([&] { fs_->write({"a.txt", "b", "c.txt"}, "x"); }),
             (std::pair{Kind::notDirectory, QStringLiteral("a.txt")}));
    QCOMPARE(refusal([&] { fs_->write({"src"}, "x"); }), (std::pair{Kind::notFile, QStringLiteral("src")}));
    QCOMPARE(readFile(base_.path() + QStringLiteral("/outside/secret.txt")), QByteArray("SECRET"));
    QCOMPARE(readFile(base_.path() + QStringLiteral("/root2/secret.txt")), QByteArray("SIBLING"));
    QVERIFY(!QFileInfo::exists(base_.path() + QStringLiteral("/outside/new.txt")));
    QCOMPARE(readFile(at(QStringLiteral("a.txt"))), QByteArray("abc"));
  }

  void writeThroughALinkedFolderInsideIsRefused() {
    link(QStringLiteral("src"), at(QStringLiteral("srclink")));
    QCOMPARE(refusal([&] { fs_->write({"srclink", "b.cpp"}, "b"); }),
             (std::pair{Kind::outside, QStringLiteral("srclink")}));
    QVERIFY(!QFileInfo::exists(at(QStringLiteral("src/b.cpp"))));
  }

  void failedWriteLeavesNoTemporaryFileAndTheTarget() {
    // A file size limit makes the write itself fail after the temporary file exists.
    struct rlimit previous {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = 1000;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto result = refusal([&] { fs_->write({"a.txt"}, QByteArray(5000, 'x')); });
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Limit and handler go back before the first comparison, as a failing one returns from the
    // test at once.
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(result, (std::pair{Kind::io, QStringLiteral("a.txt")}));
    QCOMPARE(readFile(at(QStringLiteral("a.txt"))), QByteArray("abc"));
    QVERIFY2(temporaryFiles(root_).isEmpty(), qPrintable(temporaryFiles(root_).join(',')));
  }

  void removeKinds() {
    link(QStringLiteral("a.txt"), at(QStringLiteral("in.txt")));
    fs_->remove({"nope.txt"});
    fs_->remove({"nope", "x.txt"});
    QCOMPARE(refusal([&] { fs_->remove({}); }), (std::pair{Kind::notFile, QStringLiteral(".")}));
    QCOMPARE(refusal([&] { fs_->remove({"src"}); }), (std::pair{Kind::notFile, QStringLiteral("src")}));
    QCOMPARE(refusal([&] { fs_->remove({"in.txt"}); }), (std::pair{Kind::outside, QStringLiteral("in.txt")}));
    fs_->remove({"a.txt"});
    QVERIFY(!QFileInfo::exists(at(QStringLiteral("a.txt"))));
  }

  void checkAccessFollowsTheFolder() {
    QVERIFY(fs_->checkAccess());
    QVERIFY(QDir(root_).rename(root_, root_ + QStringLiteral("-moved")));
    QVERIFY(!fs_->checkAccess());
    // The file still exists under the new name, but fs_ does not follow the move and finds
    // nothing.
    QCOMPARE(refusal([&] { fs_->read({"a.txt"}); }), (std::pair{Kind::notFound, QStringLiteral("a.txt")}));
  }

  void permissionDenied() {
    if (::geteuid() == 0) QSKIP("permissions do not bind the superuser");
    const QString locked = at(QStringLiteral("locked"));
    QDir().mkpath(locked);
    QCOMPARE(::chmod(QFile::encodeName(locked).constData(), 0), 0);
    const auto result = refusal([&] { fs_->list({"locked"}); });
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    // Compared after the mode is back, so that a failure here does not leave behind a folder the
    // next init() cannot clear.
    QCOMPARE(result, (std::pair{Kind::permission, QStringLiteral("locked")}));
  }

  // A folder swapped for a link to the outside between the check and the use
  // must never let a read or a write through to the outside.
  void linkSwappedAfterTheCheckCannotLeave() {
    writeFile(at(QStringLiteral("d/f.txt")), "inside");
    writeFile(base_.path() + QStringLiteral("/outside/f.txt"), "SECRET");
    link(base_.path() + QStringLiteral("/outside"), at(QStringLiteral("swap")));
    const QByteArray d = QFile::encodeName(at(QStringLiteral("d")));
    const QByteArray swap = QFile::encodeName(at(QStringLiteral("swap")));
    std::atomic<bool> stop = false;
    // RENAME_EXCHANGE swaps the two names in one step, so d exists at every moment, now as the
    // folder, now as the link to the outside.
    std::thread swapper([&] {
      while (!stop) ::renameat2(AT_FDCWD, d.constData(), AT_FDCWD, swap.constData(), RENAME_EXCHANGE);
    });
    int leaks = 0;
    for (int i = 0; i < 3000; ++i) {
      // Refusals are expected whenever the link is in place; what counts is what gets through.
      try {
        if (fs_->read({"d", "f.txt"}) == "SECRET") ++leaks;
        // A write that slipped out would replace SECRET with inside, which the last comparison
        // would show.
        fs_->write({"d", "f.txt"}, "inside");
      } catch (const WorkspaceException&) {
      }
    }
    // The thread has to be joined before a comparison can return: it uses locals by reference, and
    // destroying a std::thread that is still joinable ends the program.
    stop = true;
    swapper.join();
    QCOMPARE(leaks, 0);
    QCOMPARE(readFile(base_.path() + QStringLiteral("/outside/f.txt")), QByteArray("SECRET"));
  }
};

QTEST_GUILESS_MAIN(TestWorkspaceFs)
#include "tst_workspace_fs.moc"
