// Names as the folder tools show and accept them: control characters escaped
// in listings and overviews, Windows device names ordinary where the platform
// does not reserve them.
#include <QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "workspace/workspace_fs_io.h"
#include "workspace/workspace_sandbox.h"
#include "workspace/workspace_tools.h"
#include "workspace_testing.h"

using namespace tavro;

namespace {
using test::writeFile;
}

// Each test writes oddly named files below a new root and compares the exact text the tools
// return, except the last one, which calls the path normalizer directly and needs no files.
class TestWorkspaceNames : public QObject {
  Q_OBJECT

  QTemporaryDir base_;
  QString root_;

  WorkspaceTools tools() const { return WorkspaceTools(IoWorkspaceFs::open(root_)); }

 private slots:
  void init() {
    QVERIFY(base_.isValid());
    root_ = base_.path() + QStringLiteral("/root");
    QDir(root_).removeRecursively();
    QDir().mkpath(root_);
  }

  void controlCharactersAreEscapedInListings() {
    // A name that would otherwise draw an invented entry of its own.
    writeFile(root_ + QStringLiteral("/a\n  .env  (9 B)\nb.txt"), "x");
    writeFile(root_ + QStringLiteral("/d\tir\r/x\x1b[2J\u0085\u2028.md"), "x");
    writeFile(root_ + QStringLiteral("/plain.txt"), "x");
    const QString listed = *tools().runBlocking(QStringLiteral("list_files"), Json::object()).output;
    // The folder comes before the files although "a" sorts before "d". The invented "(9 B)" stays
    // inside its own line, followed by the real size of 1 B.
    QCOMPARE(listed, QStringLiteral("d\\tir\\r/\n  x\\x1b[2J\\x85\\u2028.md  (1 B)\n"
                                    "a\\n  .env  (9 B)\\nb.txt  (1 B)\nplain.txt  (1 B)"));
    QCOMPARE(QCoro::waitFor(tools().filesHint()),
             QStringLiteral("d\\tir\\r/\n  x\\x1b[2J\\x85\\u2028.md\na\\n  .env  (9 B)\\nb.txt\nplain.txt"));
  }

  void deviceNamesAreOrdinaryOnThisPlatform() {
    writeFile(root_ + QStringLiteral("/src/aux.c"), "int aux;\n");
    writeFile(root_ + QStringLiteral("/con.h"), "x\n");
    const WorkspaceTools access = tools();
    // The output numbers the line and drops its final line break, which the 9 B in the listing
    // below still counts.
    QCOMPARE(access.runBlocking(QStringLiteral("read_file"), {{"path", "src/aux.c"}}),
             (WorkspaceToolResult{.output = QStringLiteral("1: int aux;"),
                                  .startLine = 1,
                                  .endLine = 1,
                                  .path = QStringLiteral("src/aux.c")}));
    QCOMPARE(*access.runBlocking(QStringLiteral("read_file"), {{"path", "con.h"}}).output, QStringLiteral("1: x"));
    QCOMPARE(*access.runBlocking(QStringLiteral("list_files"), {{"path", "src"}}).output,
             QStringLiteral("aux.c  (9 B)"));
  }

  void deviceNamesByPlatform_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("aux.c") << "src/aux.c";
    QTest::newRow("CON") << "CON";
    QTest::newRow("nul") << "nul";
    QTest::newRow("COM1.log") << "COM1.log";
  }
  // The same text must come back unchanged under the POSIX rules and be refused under the Windows
  // ones, so both sets are covered whatever system runs the test.
  void deviceNamesByPlatform() {
    QFETCH(QString, path);
    QCOMPARE(normalizeWorkspacePath(path, PathRules::posix).join(QLatin1Char('/')), path);
    QCOMPARE(test::refusal([&] { normalizeWorkspacePath(path, PathRules::windows); }),
             (std::pair{WorkspaceErrorKind::invalidPath, path}));
  }
};

QTEST_GUILESS_MAIN(TestWorkspaceNames)
#include "tst_workspace_names.moc"
