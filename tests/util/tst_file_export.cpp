/*
 * Tests how files leave the application: titles become slugs, names are cleaned for the disk or
 * made visible for the screen, and bytes are written under a name that is still free. The tests
 * that write share one temporary directory, which is emptied before each test, so files pile up
 * within a test but not between them. The last tests cover the full path into the Downloads folder
 * and the on-screen rectangle of an item.
 */
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "util/file_export.h"
#include "util/file_export_io.h"
#include "util/shown_names.h"

using namespace tavro;

namespace {

// A file that can't be opened yields a marker instead of empty bytes, so a failed comparison tells
// a missing file from an empty one.
QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestFileExport : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Cleans the name, writes the file and returns just the file name that was used, which shows
  // whether a number was added.
  QString saved(const QString& name, const QByteArray& bytes = "data") {
    return QFileInfo(saveInto(dir_.path(), bytes, safeFileName(name))).fileName();
  }

 private slots:
  // Runs before every test and every data row. removeRecursively() deletes the directory itself as
  // well, so it has to be made again under the same path.
  void init() {
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
  }

  void slugs_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("slug");
    // A blank, dash and blank in a row shrink to one dash, and the closing mark leaves none at the
    // end.
    QTest::newRow("accents and punctuation") << "Café Crème — Été 2024!"
                                             << "cafe-creme-ete-2024";
    // When no usable letter or digit remains, a fixed name stands in, so a slug is not empty.
    QTest::newRow("only symbols") << "***"
                                  << "tavro-creation";
    QTest::newRow("Cyrillic only") << "Привет мир"
                                   << "tavro-creation";
    // Sharp s and the ligatures below have no accent to strip; each has to be spelled out as two
    // letters.
    QTest::newRow("sharp s") << "Straße"
                             << "strasse";
    QTest::newRow("ligatures") << "Œuvre Æther"
                               << "oeuvre-aether";
    QTest::newRow("empty") << ""
                           << "tavro-creation";
    // 47 letters, then a dash at the 48th place.
    QTest::newRow("dash at the cut") << QString(47, QLatin1Char('a')) + " bbbb" << QString(47, QLatin1Char('a'));
    // A slug is cut at 48 characters.
    QTest::newRow("long") << QString(60, QLatin1Char('x')) << QString(48, QLatin1Char('x'));
  }
  void slugs() {
    QFETCH(QString, title);
    QFETCH(QString, slug);
    QCOMPARE(fileSlug(title), slug);
  }

  void safeNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    // Everything up to the last separator goes, backslash or slash, and then the refused
    // characters are dropped from what is left.
    QTest::newRow("path and refused characters") << "C:\\Users\\me\\report?.pdf"
                                                 << "report.pdf";
    QTest::newRow("slashes") << "a/b/c<d>.txt"
                             << "cd.txt";
    QTest::newRow("dots and blanks at the edges") << "  ..notes..  "
                                                  << "notes";
    // Windows reserves device names even with an extension, so the prefix is needed here too.
    // Console.txt below merely starts like one and stays as it is.
    QTest::newRow("device with extension") << "con.txt"
                                           << "tavro-con.txt";
    QTest::newRow("device alone") << "COM1"
                                  << "tavro-COM1";
    QTest::newRow("superscript port") << "lpt\u00B2.log"
                                      << "tavro-lpt\u00B2.log";
    QTest::newRow("not a device") << "Console.txt"
                                  << "Console.txt";
    QTest::newRow("only dots") << "..."
                               << "tavro-file";
    QTest::newRow("empty") << ""
                           << "tavro-file";
    QTest::newRow("control characters") << "a\tb\nc.txt"
                                        << "abc.txt";
    // The override would show fdp.exe backwards, as if the name ended in pdf. Just the escape
    // character goes; the printable [31m after it stays.
    QTest::newRow("right-to-left override and escapes") << "invoice\u202Efdp.exe\x1b[31m\x07\r\nline2"
                                                          << "invoicefdp.exe[31mline2";
    QTest::newRow("isolates, marks and C1 controls") << "a\u2067b\u2069\u200Fc\u0085\u009Bd\u2028.txt"
                                                     << "abcd.txt";
    QTest::newRow("right-to-left letters are kept") << "\u062A\u0642\u0631\u064A\u0631.pdf"
                                                    << "\u062A\u0642\u0631\u064A\u0631.pdf";
    // The limit is 120 characters with the extension kept whole: 115 letters plus the five of
    // .json.
    QTest::newRow("long with an extension")
        << QString(195, QLatin1Char('n')) + ".json" << QString(115, QLatin1Char('n')) + ".json";
    // Cutting the stem to 115 leaves 110 letters and five dots, and those dots are trimmed as
    // well, so the result is shorter than the limit.
    QTest::newRow("long, dots before the extension")
        << QString(110, QLatin1Char('n')) + QString(90, QLatin1Char('.')) + ".json"
        << QString(110, QLatin1Char('n')) + ".json";
    // Twenty characters after the dot are too many for an extension. The name is cut as one piece
    // at 120, long before the dot at 179.
    QTest::newRow("long extension is no extension")
        << QString(179, QLatin1Char('n')) + "." + QString(20, QLatin1Char('e')) << QString(120, QLatin1Char('n'));
  }
  void safeNames() {
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(safeFileName(name), safe);
  }

  // The form a name takes on screen: nothing that hides or reorders it.
  void shownNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Quarterly report.docx"
                           << "Quarterly report.docx";
    // Unlike a saved name, a shown one replaces hidden characters instead of dropping them.
    // Controls below 0x20 become the picture at 0x2400 plus their code, so escape, 0x1B, turns
    // into U+241B; direction marks are written out as escapes.
    QTest::newRow("override, escape, bell, line break")
        << "invoice\u202Efdp.exe\x1b[31m\x07\r\nline2"
        << "invoice\\u202Efdp.exe\u241B[31m\u2407\u240D\u240Aline2";
    // Delete, 0x7F, lies outside that sum and has its own picture, U+2421.
    QTest::newRow("tab and delete") << "a\tb\x7F"
                                    << "a\u2409b\u2421";
    QTest::newRow("embeddings and isolates") << "\u202Ax\u202Cy\u2066z\u2069"
                                             << "\\u202Ax\\u202Cy\\u2066z\\u2069";
    QTest::newRow("marks, C1 and separators") << "\u200E\u200F\u061C\u0085\u2028\u2029"
                                              << "\\u200E\\u200F\\u061C\\u0085\\u2028\\u2029";
    QTest::newRow("right-to-left letters and emoji") << "\u062A\u0642\u0631\u064A\u0631 \U0001F600.pdf"
                                                     << "\u062A\u0642\u0631\u064A\u0631 \U0001F600.pdf";
  }
  void shownNames() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(shownName(name), shown);
    // What it shows is kept by a saved name, minus the hidden controls.
    QVERIFY(!safeFileName(name).contains(QChar(0x202E)));
  }

  void uniqueNames() {
    // The calls build on each other: each finds the files of those before it. Numbering starts at
    // 2, and the checks below show that the first file keeps its bytes.
    QCOMPARE(saved(QStringLiteral("report.pdf"), "1"), QStringLiteral("report.pdf"));
    QCOMPARE(saved(QStringLiteral("report.pdf"), "2"), QStringLiteral("report (2).pdf"));
    QCOMPARE(saved(QStringLiteral("report.pdf"), "3"), QStringLiteral("report (3).pdf"));
    QCOMPARE(contentOf(dir_.path() + QStringLiteral("/report.pdf")), QByteArray("1"));
    QCOMPARE(contentOf(dir_.path() + QStringLiteral("/report (3).pdf")), QByteArray("3"));
    QCOMPARE(saved(QStringLiteral("archive.tar.gz")), QStringLiteral("archive.tar.gz"));
    // The number goes before the last dot, so just gz counts as the extension.
    QCOMPARE(saved(QStringLiteral("archive.tar.gz")), QStringLiteral("archive.tar (2).gz"));
    // A name starting with its only dot has no extension (safe names never
    // start with a dot, but the numbering does not rely on it).
    saveInto(dir_.path(), "1", QStringLiteral(".env"));
    QCOMPARE(QFileInfo(saveInto(dir_.path(), "2", QStringLiteral(".env"))).fileName(), QStringLiteral(".env (2)"));
  }

  void aLinkAtTheNameIsNeverWrittenThrough() {
    const QString target = dir_.path() + QStringLiteral("/elsewhere.txt");
    // The link points to a file that does not exist. A check that follows links would call the
    // name free, and the write would then create the target; the name has to count as taken
    // instead.
    QVERIFY(QFile::link(target, dir_.path() + QStringLiteral("/notes.txt")));
    QCOMPARE(saved(QStringLiteral("notes.txt"), "mine"), QStringLiteral("notes (2).txt"));
    QVERIFY(!QFileInfo::exists(target));
  }

  void savedBytesAreExactAndThePathIsFull() {
    // The length is given because the bytes start with a null, where a plain C string would end.
    // The 9 takes in the null that closes the literal.
    const QByteArray bytes("\x00\x01\xff text", 9);
    // Neither folder exists yet, so saveInto() has to create both.
    const QString path = saveInto(dir_.path() + QStringLiteral("/new/folder"), bytes, QStringLiteral("b.bin"));
    QCOMPARE(path, QDir::toNativeSeparators(dir_.path() + QStringLiteral("/new/folder/b.bin")));
    QCOMPARE(contentOf(path), bytes);
  }

  void aFailedSaveSaysWhy() {
    // A plain file stands where a parent folder is needed, so the folder below it can't be made
    // and the save has to throw.
    const QString file = dir_.path() + QStringLiteral("/plain");
    QFile(file).open(QIODevice::WriteOnly);
    QVERIFY_THROWS_EXCEPTION(FileSaveError, saveInto(file + QStringLiteral("/sub"), "x", QStringLiteral("a.txt")));
  }

  void saveOrShareSavesIntoDownloads() {
    // Both variables are set before the folder is looked up, which keeps the test out of the
    // user's real Downloads and directory settings. They stay set for the rest of the process.
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/config")).toUtf8());
    QVERIFY(!shareSupported());
    const QString downloads = saveDirectory();
    QCOMPARE(downloads, dir_.path() + QStringLiteral("/Downloads"));
    // Saving is asynchronous; waitFor() runs the event loop until the result is there. The name
    // passes through the same cleaning, so a/report?.pdf ends up as report.pdf.
    const SaveResult result = QCoro::waitFor(fileSaver()(QByteArray("pdf"), QStringLiteral("a/report?.pdf"),
                                                         QStringLiteral("application/pdf"), std::nullopt));
    QCOMPARE(result, (SaveResult{SaveOutcome::saved, downloads + QStringLiteral("/report.pdf")}));
    QCOMPARE(contentOf(*result.path), QByteArray("pdf"));
  }

  void originOfAnItem() {
    QQuickWindow window;
    window.resize(200, 200);
    QQuickItem item(window.contentItem());
    // An item without a size has no origin, just like a null pointer, so this is checked before
    // the size is set.
    QCOMPARE(originOf(&item), std::nullopt);
    QCOMPARE(originOf(nullptr), std::nullopt);
    item.setPosition({10, 20});
    item.setSize({30, 40});
    window.setPosition(100, 50);
    const std::optional<QRectF> origin = originOf(&item);
    QVERIFY(origin);
    QCOMPARE(origin->size(), QSizeF(30, 40));
    // The corner is compared with the item's own mapping and not with fixed numbers, so the test
    // does not depend on where the platform puts the window.
    QCOMPARE(origin->topLeft(), item.mapToGlobal(QPointF(0, 0)));
  }
};

QTEST_MAIN(TestFileExport)
#include "tst_file_export.moc"
