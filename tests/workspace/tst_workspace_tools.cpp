/*
 * Runs the tools list_files, read_file and search_files on real files in a temporary folder and
 * checks the exact text, counts, line ranges and French messages they return. Files go in through
 * put(), and run() opens the folder afresh and waits for the tool's coroutine, so calls share
 * nothing but the disk, which init() empties before each test. Many checks compare the whole
 * result, which also proves that the fields not named keep their defaults. The limits are tested
 * at their edges, in lines, bytes, hits and entries. The last tests call the helpers for cutting
 * and sizes directly and check the short file list that filesHint() gives.
 */
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "workspace/workspace_fs_io.h"
#include "workspace/workspace_tools.h"
#include "workspace_testing.h"

using namespace tavro;

namespace {

using test::writeFile;

QByteArray numberedLines(int count) {
  QByteArray text;
  for (int i = 1; i <= count; ++i) text += "line " + QByteArray::number(i) + '\n';
  return text;
}

}  // namespace

class TestWorkspaceTools : public QObject {
  Q_OBJECT

  QTemporaryDir base_;
  // The workspace itself, one level below base_, so that a test can place a file outside it.
  QString root_;

  QString at(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }
  // Paths are relative to the root and may name folders that do not exist yet; the tests count on
  // these being made.
  void put(const QString& relative, const QByteArray& bytes) const { writeFile(at(relative), bytes); }

  // Blocks until the coroutine is done. Without input the tool gets an empty object, which tests
  // what it does when each field is missing.
  WorkspaceToolResult run(const QString& name, const Json& input = Json::object()) const {
    const WorkspaceTools tools(IoWorkspaceFs::open(root_));
    return QCoro::waitFor(tools.run(name, input));
  }
  QString hint() const { return QCoro::waitFor(WorkspaceTools(IoWorkspaceFs::open(root_)).filesHint()); }

 private slots:
  void init() {
    QVERIFY(base_.isValid());
    root_ = base_.path() + QStringLiteral("/root");
    QDir(root_).removeRecursively();
    QDir().mkpath(root_);
  }

  void unknownTool() {
    QCOMPARE(run(QStringLiteral("delete_all")),
             (WorkspaceToolResult{.error = QStringLiteral("outil inconnu : delete_all")}));
  }

  // Folders come before files, their content is indented by two spaces, and the folder counts as
  // an entry, which makes three. 1234 / 1024 is 1.205, shown as 1.2 KB.
  void listRootWithSizes() {
    put(QStringLiteral("src/app.ts"), QByteArray(1234, 'x'));
    put(QStringLiteral("README.md"), QByteArray(845, 'x'));
    const WorkspaceToolResult result = run(QStringLiteral("list_files"));
    QCOMPARE(result, (WorkspaceToolResult{.output = QStringLiteral("src/\n  app.ts  (1.2 KB)\nREADME.md  (845 B)"),
                                          .count = 3,
                                          .path = QStringLiteral(".")}));
  }

  // Each level of the tree a/b/c/d/e/f.txt holds one entry, so the number of lines equals the
  // depth used. Values are held to 1 to 4, and a number given as text is accepted.
  void listDepth_data() {
    QTest::addColumn<QString>("depth");  // JSON
    QTest::addColumn<int>("lines");
    QTest::newRow("default is 2") << "null" << 2;
    QTest::newRow("0 counts as 1") << "0" << 1;
    QTest::newRow("9 counts as 4") << "9" << 4;
    QTest::newRow("the text 3") << "\"3\"" << 3;
  }
  void listDepth() {
    QFETCH(QString, depth);
    QFETCH(int, lines);
    put(QStringLiteral("a/b/c/d/e/f.txt"), "x");
    Json input = {{"path", "."}};
    // For "null" the key is left out altogether, so that row tests the default and not a JSON
    // null.
    if (depth != u"null") input["depth"] = Json::parse(depth.toStdString());
    QCOMPARE(run(QStringLiteral("list_files"), input).count, lines);
  }

  void listRefusals() {
    put(QStringLiteral("a.txt"), "x");
    // The folder has to exist, so that the refusal below is for being ignored and not for being
    // missing.
    QDir().mkpath(at(QStringLiteral(".git")));
    QCOMPARE(run(QStringLiteral("list_files"), {{"path", "a.txt"}}),
             (WorkspaceToolResult{.error = QStringLiteral("ce n'est pas un dossier : a.txt"),
                                  .path = QStringLiteral("a.txt")}));
    QCOMPARE(run(QStringLiteral("list_files"), {{"path", ".git"}}).error, QStringLiteral("dossier ignoré : .git"));
    // Nothing exists at this path either, yet the answer is that it lies outside, not that it was
    // not found.
    QCOMPARE(run(QStringLiteral("list_files"), {{"path", "../x"}}).error,
             QStringLiteral("chemin hors du dossier de travail : ../x"));
    QCOMPARE(run(QStringLiteral("list_files"), {{"path", "nope"}}).error, QStringLiteral("introuvable : nope"));
  }

  void listStopsAt2000() {
    // Numbers are padded to four digits, so the order by name is the order by number and entry
    // 2000 is f1999.txt.
    for (int i = 0; i < 2500; ++i) put(QStringLiteral("many/f%1.txt").arg(i, 4, 10, QLatin1Char('0')), "");
    const WorkspaceToolResult result = run(QStringLiteral("list_files"), {{"path", "many"}});
    // The closing marker line is not counted.
    QCOMPARE(result.count, 2000);
    QVERIFY(result.output->endsWith(QStringLiteral("f1999.txt  (0 B)\n[… 2000 premières entrées]")));
  }

  // The names are matched without regard to case, and .gitignore is not taken for .git. All the
  // files hold the word searched for, so one that was opened by mistake would show up as a hit.
  void ignoredAndProtectedNeverShow() {
    put(QStringLiteral("NODE_MODULES/x.js"), "needle");
    put(QStringLiteral("Pods/y.txt"), "needle");
    put(QStringLiteral(".Env"), "needle");
    put(QStringLiteral("key.PEM"), "needle");
    put(QStringLiteral(".gitignore"), "needle");
    put(QStringLiteral("ok.txt"), "needle");
    QCOMPARE(*run(QStringLiteral("list_files")).output, QStringLiteral(".gitignore  (6 B)\nok.txt  (6 B)"));
    QCOMPARE(hint(), QStringLiteral(".gitignore\nok.txt"));
    QCOMPARE(*run(QStringLiteral("search_files"), {{"query", "needle"}}).output,
             QStringLiteral(".gitignore:1: needle\nok.txt:1: needle"));
  }

  void readRanges_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("from line 2") << R"({"path":"t.txt","start_line":2})" << "2: b\n3: c" << 2 << 3;
    QTest::newRow("end below start") << R"({"path":"t.txt","start_line":2,"end_line":1})" << "2: b\n3: c" << 2 << 3;
    QTest::newRow("end beyond the file") << R"({"path":"t.txt","end_line":9})" << "1: a\n2: b\n3: c" << 1 << 3;
    QTest::newRow("one line, numbers as text") << R"({"path":"t.txt","start_line":"2","end_line":"2.0"})"
                                               << "2: b" << 2 << 2;
    QTest::newRow("start below 1") << R"({"path":"./t.txt","start_line":-4,"end_line":1})" << "1: a" << 1 << 1;
  }
  void readRanges() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(int, start);
    QFETCH(int, end);
    put(QStringLiteral("t.txt"), "a\r\nb\nc\n");
    const WorkspaceToolResult result = run(QStringLiteral("read_file"), Json::parse(input.toStdString()));
    QCOMPARE(result, (WorkspaceToolResult{.output = output,
                                          .startLine = start,
                                          .endLine = end,
                                          .path = QStringLiteral("t.txt")}));
  }

  void readErrors() {
    put(QStringLiteral("t.txt"), "a\nb\nc");
    // The length is given because the literal would otherwise end at its NUL, and the file would
    // be plain text.
    put(QStringLiteral("bin.dat"), QByteArray("abc\0def", 7));
    put(QStringLiteral("empty.txt"), "");
    put(QStringLiteral(".env"), "K=V");
    QCOMPARE(run(QStringLiteral("read_file"), {{"path", "t.txt"}, {"start_line", 4}}),
             (WorkspaceToolResult{.error = QStringLiteral("start_line au-delà de la fin du fichier (3 lignes)"),
                                  .path = QStringLiteral("t.txt")}));
    QCOMPARE(run(QStringLiteral("read_file"), {{"path", "bin.dat"}}).error, QStringLiteral("fichier binaire"));
    // An empty file is no error: the output is there but empty, and no line range is set.
    QCOMPARE(run(QStringLiteral("read_file"), {{"path", "empty.txt"}}),
             (WorkspaceToolResult{.output = QString(), .path = QStringLiteral("empty.txt")}));
    // Without a path the tool takes the root, which is a folder.
    QCOMPARE(run(QStringLiteral("read_file")),
             (WorkspaceToolResult{.error = QStringLiteral("ce n'est pas un fichier : ."), .path = QStringLiteral(".")}));
    QCOMPARE(run(QStringLiteral("read_file"), {{"path", ".env"}}),
             (WorkspaceToolResult{.error = QStringLiteral("fichier protégé : non lu"), .path = QStringLiteral(".env")}));
  }

  // The link is inside the root and its target is beside it, so the refusal has to come from where
  // the link leads. The message names the link and not the target.
  void readLinkOutside() {
    writeFile(base_.path() + QStringLiteral("/secret.txt"), "SECRET");
    QVERIFY(QFile::link(base_.path() + QStringLiteral("/secret.txt"), at(QStringLiteral("link.txt"))));
    QCOMPARE(run(QStringLiteral("read_file"), {{"path", "link.txt"}}),
             (WorkspaceToolResult{.error = QStringLiteral("chemin hors du dossier de travail : link.txt"),
                                  .path = QStringLiteral("link.txt")}));
  }

  void readShowsAtMost2000Lines() {
    // About 49,000 bytes, far below the byte limit, so it is the limit of 2,000 lines that cuts
    // here. The marker can name the full 5,000.
    put(QStringLiteral("long.txt"), numberedLines(5000));
    const WorkspaceToolResult result = run(QStringLiteral("read_file"), {{"path", "long.txt"}});
    QVERIFY(result.output->startsWith(QStringLiteral("1: line 1\n2: line 2\n")));
    QVERIFY(result.output->endsWith(QStringLiteral("\n2000: line 2000\n[… tronqué : lignes 1-2000 sur 5000]")));
    QCOMPARE(result.startLine, 1);
    QCOMPARE(result.endLine, 2000);
  }

  void readOverTheLimitSaysMoreThan() {
    // 300,000 bytes in lines of 100: the first 204,800 bytes hold 2048 whole lines.
    QByteArray text;
    for (int i = 0; i < 3000; ++i) text += QByteArray(99, 'a' + i % 26) + '\n';
    put(QStringLiteral("big.txt"), text);
    const WorkspaceToolResult result = run(QStringLiteral("read_file"), {{"path", "big.txt"}, {"start_line", 1900}});
    QVERIFY2(result.output->endsWith(QStringLiteral("[… tronqué : lignes 1900-2048 sur plus de 2048]")),
             qPrintable(result.output->right(80)));
    QCOMPARE(result.endLine, 2048);
  }

  void readCutsALineTooLongToShow() {
    const QByteArray first = QByteArray(204670, 'a') + "ééééé" + QByteArray(20, 'b');
    put(QStringLiteral("wide.txt"), first + "\nsecond\n");
    const WorkspaceToolResult result = run(QStringLiteral("read_file"), {{"path", "wide.txt"}});
    const QString expected = QStringLiteral("1: ") + QString(204670, QLatin1Char('a')) + QStringLiteral("ééé") +
                             QStringLiteral("\n[… tronqué : lignes 1-1 sur 2]");
    // A wrong length fails here with two numbers, before the long texts are compared.
    QCOMPARE(result.output->size(), expected.size());
    QCOMPARE(*result.output, expected);
    QCOMPARE(result.endLine, 1);
  }

  void searchIgnoresCaseAndNamesPathsFromTheRoot() {
    put(QStringLiteral("docs/a.md"), "one Foo\nnothing\n  two FOO  \n");
    put(QStringLiteral("docs/b.txt"), "foo");
    put(QStringLiteral("top.md"), "foo");
    // 500 characters on one line, shown as the first 300, "foo" and 297 times "x", and the
    // ellipsis.
    put(QStringLiteral("docs/wide.md"), "foo" + QByteArray(497, 'x'));
    const WorkspaceToolResult result = run(QStringLiteral("search_files"), {{"query", "Foo"}, {"path", "docs"}});
    // Paths start at the root even though the search starts in docs, and top.md, outside that
    // folder, is not searched. The second hit of a.md is trimmed and keeps its line number 3.
    QCOMPARE(*result.output, QStringLiteral("docs/a.md:1: one Foo\ndocs/a.md:3: two FOO\ndocs/b.txt:1: foo\n"
                                            "docs/wide.md:1: foo") +
                                 QString(297, QLatin1Char('x')) + QStringLiteral("…"));
    QCOMPARE(result.count, 4);
    QCOMPARE(result.path, QStringLiteral("docs"));
  }

  void searchGlobs_data() {
    QTest::addColumn<QString>("glob");
    QTest::addColumn<QString>("output");
    QTest::newRow("name pattern") << "*.md" << "a.MD:1: x\ndocs/b.md:1: x\ndocs/sub/c.md:1: x";
    QTest::newRow("path pattern") << "docs/*.md" << "docs/b.md:1: x";
    QTest::newRow("blank counts as none") << "  " << "a.MD:1: x\nz.txt:1: x\ndocs/b.md:1: x\ndocs/sub/c.md:1: x";
  }
  void searchGlobs() {
    QFETCH(QString, glob);
    QFETCH(QString, output);
    put(QStringLiteral("a.MD"), "x");
    put(QStringLiteral("z.txt"), "x");
    put(QStringLiteral("docs/b.md"), "x");
    put(QStringLiteral("docs/sub/c.md"), "x");
    QCOMPARE(*run(QStringLiteral("search_files"), {{"query", "x"}, {"glob", glob.toStdString()}}).output, output);
  }

  // The marker means that there was more. Exactly 200 matches must not show it, so reaching the
  // limit is not enough to add it.
  void searchHitLimit_data() {
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("hits");
    QTest::addColumn<bool>("marker");
    QTest::newRow("exactly 200") << 200 << 200 << false;
    QTest::newRow("201") << 201 << 200 << true;
  }
  void searchHitLimit() {
    QFETCH(int, matches);
    QFETCH(int, hits);
    QFETCH(bool, marker);
    put(QStringLiteral("a.txt"), QByteArray("hit\n").repeated(150));
    // The first file gives 150 hits and this one 50 or 51, so the limit has to hold across files
    // and not per file.
    put(QStringLiteral("b.txt"), QByteArray("hit\n").repeated(matches - 150));
    const WorkspaceToolResult result = run(QStringLiteral("search_files"), {{"query", "hit"}});
    QCOMPARE(result.count, hits);
    QCOMPARE(result.output->endsWith(QStringLiteral("\n[… 200 premiers résultats]")), marker);
  }

  void searchSkipsFilesAbove1MiB() {
    // "needle" is 6 bytes, so this file is exactly 1,048,576 bytes and still searched, and the
    // next is one byte more and skipped.
    put(QStringLiteral("exact.txt"), "needle" + QByteArray(1048576 - 6, 'x'));
    put(QStringLiteral("over.txt"), "needle" + QByteArray(1048577 - 6, 'x'));
    put(QStringLiteral("bin.dat"), QByteArray("needle\0", 7));
    // The part before the first colon is the path of the first hit. The count of 1 below then
    // shows that neither of the other files gave one.
    QCOMPARE(run(QStringLiteral("search_files"), {{"query", "needle"}}).output->section(':', 0, 0),
             QStringLiteral("exact.txt"));
    QCOMPARE(run(QStringLiteral("search_files"), {{"query", "needle"}}).count, 1);
  }

  void searchNeedsAQuery() {
    QCOMPARE(run(QStringLiteral("search_files"), {{"query", "  "}}),
             (WorkspaceToolResult{.error = QStringLiteral("query est vide")}));
  }

  // The links make a/f.txt reachable as again/f.txt, as self/a/f.txt and, without end, through
  // a/up/a. The search must finish and report the file once, under the path that uses no link.
  void searchThroughALinkLoopReportsEachFileOnce() {
    put(QStringLiteral("a/f.txt"), "needle");
    QVERIFY(QFile::link(QStringLiteral(".."), at(QStringLiteral("a/up"))));
    QVERIFY(QFile::link(QStringLiteral("."), at(QStringLiteral("self"))));
    QVERIFY(QFile::link(QStringLiteral("a"), at(QStringLiteral("again"))));
    const WorkspaceToolResult result = run(QStringLiteral("search_files"), {{"query", "needle"}});
    QCOMPARE(result.count, 1);
    QCOMPARE(*result.output, QStringLiteral("a/f.txt:1: needle"));
  }

  void outputIsCutToTheByteCap() {
    // The text is cut to 204,736 bytes, which is 64 below 204,800, and the marker takes 25, so the
    // whole stays under the cap. The count is kept, although part of the output is gone.
    const WorkspaceToolResult flat = boundToolResult({.output = QString(300000, QLatin1Char('a')), .count = 7});
    QCOMPARE(*flat.output, QString(204736, QLatin1Char('a')) + QStringLiteral("\n[… tronqué à 200 Ko]"));
    QCOMPARE(flat.output->toUtf8().size(), 204736 + 25);
    QCOMPARE(flat.count, 7);
    // The cut would fall among the "b", so it moves back to the line break and the whole second
    // line goes.
    QString lines = QString(100000, QLatin1Char('a')) + QLatin1Char('\n') + QString(200000, QLatin1Char('b'));
    QCOMPARE(*boundToolResult({.output = lines}).output,
             QString(100000, QLatin1Char('a')) + QStringLiteral("\n[… tronqué à 200 Ko]"));
    // An error is cut to 2,000 characters without a marker, and loses its count but keeps its
    // path.
    const WorkspaceToolResult error =
        boundToolResult({.error = QString(5000, QLatin1Char('e')), .count = 2, .path = QStringLiteral("p")});
    QCOMPARE(error, (WorkspaceToolResult{.error = QString(2000, QLatin1Char('e')), .path = QStringLiteral("p")}));
  }

  // The limit is in UTF-8 bytes. "aéb" is 1 + 2 + 1, so 2 bytes would split the "é" and leave "a".
  // A cut text goes back to its last line break, as 7 bytes of "ab\ncd\nef" give "ab\ncd". A break
  // at the very start does not count, since nothing would be left.
  void cutToBytesKeepsCharactersWhole() {
    QCOMPARE(WorkspaceTools::cutToBytes(QStringLiteral("aéb"), 2), QStringLiteral("a"));
    QCOMPARE(WorkspaceTools::cutToBytes(QStringLiteral("aéb"), 3), QStringLiteral("aé"));
    QCOMPARE(WorkspaceTools::cutToBytes(QStringLiteral("\nabc"), 3), QStringLiteral("\nab"));
    QCOMPARE(WorkspaceTools::cutToBytes(QStringLiteral("ab\ncd\nef"), 7), QStringLiteral("ab\ncd"));
    QCOMPARE(WorkspaceTools::cutToBytes(QStringLiteral("short"), 9), QStringLiteral("short"));
  }

  // The unit is chosen from the bytes before rounding: 1048575 is below 1 MiB and so reads 1024.0
  // KB, not 1.0 MB. MB is the largest unit, so 5 GB reads 5120.0 MB.
  void sizes_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0 B";
    QTest::newRow("1023") << qint64(1023) << "1023 B";
    QTest::newRow("1024") << qint64(1024) << "1.0 KB";
    QTest::newRow("1234") << qint64(1234) << "1.2 KB";
    QTest::newRow("1048575") << qint64(1048575) << "1024.0 KB";
    QTest::newRow("1048576") << qint64(1048576) << "1.0 MB";
    QTest::newRow("5 GB") << qint64(5) * 1024 * 1024 * 1024 << "5120.0 MB";
  }
  void sizes() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatWorkspaceSize(bytes), text);
  }

  void hintOfEmptyOrMissingFolders() {
    QCOMPARE(hint(), QString());
    // Opened while the folder still exists and used after it is gone, so a folder that vanishes
    // gives an empty hint and no failure.
    const auto fs = IoWorkspaceFs::open(root_);
    QDir(root_).removeRecursively();
    QCOMPARE(QCoro::waitFor(WorkspaceTools(fs).filesHint()), QString());
  }

  void hintFallsBackToOneLevel() {
    // 30 folders with 10 files of long names: depth 2 is far above 4000 characters.
    for (int d = 0; d < 30; ++d) {
      for (int f = 0; f < 10; ++f) {
        put(QStringLiteral("dir%1/a-rather-long-file-name-number-%2.txt").arg(d, 2, 10, QLatin1Char('0')).arg(f), "");
      }
    }
    // The file names alone come to 300 times 36 = 10,800 characters, so the hint lists the top
    // level: 30 folders, with no sign that more lies below.
    QStringList expected;
    for (int d = 0; d < 30; ++d) expected << QStringLiteral("dir%1/").arg(d, 2, 10, QLatin1Char('0'));
    QCOMPARE(hint(), expected.join('\n'));
  }

  void hintStopsAt400Entries() {
    // 400 names of four characters and a break are 2,000 characters, well within 4,000, so it is
    // the number of entries that ends the list. An ellipsis on its own line marks the rest.
    for (int i = 0; i < 450; ++i) put(QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0')), "");
    const QString text = hint();
    QVERIFY(text.size() <= 4000);
    QVERIFY(text.endsWith(QStringLiteral("f399\n…")));
  }
};

QTEST_GUILESS_MAIN(TestWorkspaceTools)
#include "tst_workspace_tools.moc"
