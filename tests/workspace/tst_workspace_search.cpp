// search_files beyond the tool tests: the byte searches (ASCII letters folded
// in place, other text folded as it is decoded) find exactly what
// lower-casing the decoded text finds, and a file that grows
// after the listing is read no further than the size limit plus one byte.
#include <fcntl.h>
#include <stdio.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <random>
#include <thread>

#include "workspace/ascii_search.h"
#include "workspace/workspace_fs_io.h"
#include "workspace/workspace_tools.h"
#include "workspace_testing.h"

using namespace tavro;

namespace {

using test::writeFile;

// The search of one file as defined: decode, split, lower-case each line.
QString expectedHits(const QString& path, const QByteArray& bytes, const QString& query) {
  const QString text = QString::fromUtf8(bytes);
  QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  QStringList hits;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    // A single CR before the break belongs to the line end and cannot be matched. One inside the
    // line stays, so "b\r" finds "ab\rx" but not "ab\r\n".
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // The match is made on the line before trimming, and a line gives one hit however many times
    // the query occurs in it.
    if (!line.toLower().contains(query.toLower())) continue;
    QString shown = line.trimmed();
    // The cut counts UTF-16 units after trimming, not bytes, and the ellipsis comes on top of the
    // 300.
    if (shown.size() > 300) shown = shown.left(300) + QStringLiteral("…");
    hits << path + QLatin1Char(':') + QString::number(i + 1) + QStringLiteral(": ") + shown;
  }
  return hits.join(QLatin1Char('\n'));
}

// Bytes this process has read so far, or -1 where the system does not say.
qint64 bytesRead() {
  // The Linux count "rchar" grows with what read calls return, also when it comes from the page
  // cache, so a difference of two calls shows how much was read in between. Reading this file adds
  // a little to the count itself.
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n')) {
    if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
  }
  return -1;
}

// A file access whose walks replace one file with a large one right after
// listing a directory.
class GrowingFs final : public WorkspaceFs {
 public:
  // Takes over the real file access and the absolute path of the file to grow. Apart from
  // openDirectory, each call goes straight to the real one.
  GrowingFs(WorkspaceFsPtr inner, QString grown) : inner_(std::move(inner)), grown_(std::move(grown)) {}
  QString root() const override { return inner_->root(); }
  QString name() const override { return inner_->name(); }
  PathRules pathRules() const override { return inner_->pathRules(); }
  bool checkAccess() const override { return inner_->checkAccess(); }
  std::optional<WorkspaceEntry> stat(const WorkspacePath& path) const override { return inner_->stat(path); }
  QList<WorkspaceEntry> list(const WorkspacePath& path) const override { return inner_->list(path); }
  QByteArray read(const WorkspacePath& path, std::optional<qint64> maxBytes) const override {
    return inner_->read(path, maxBytes);
  }
  void write(const WorkspacePath& path, const QByteArray& bytes) const override { inner_->write(path, bytes); }
  void remove(const WorkspacePath& path) const override { inner_->remove(path); }
  QString directoryIdentity(const WorkspacePath& path) const override { return inner_->directoryIdentity(path); }
  // Wraps the directory opened here, which is how the walk gets the listing that triggers the
  // growth.
  std::unique_ptr<WorkspaceDirectory> openDirectory(const WorkspacePath& path) const override {
    return std::make_unique<Directory>(inner_->openDirectory(path), grown_);
  }

 private:
  class Directory final : public WorkspaceDirectory {
   public:
    Directory(std::unique_ptr<WorkspaceDirectory> inner, QString grown)
        : inner_(std::move(inner)), grown_(std::move(grown)) {}
    QString identity() const override { return inner_->identity(); }
    // The order matters: the listing is taken while the file is still small and handed back after
    // it has grown. Growing it first would let the caller see the large file in the listing, and
    // the read limit would no longer be what is tested.
    QList<Entry> entries() const override {
      QList<Entry> entries = inner_->entries();
      // Seven bytes of "needle\n" and then 50 MiB of filler. The match comes first, so a reader
      // that stopped at the limit and still searched what it had would report a hit.
      writeFile(grown_, "needle\n" + QByteArray(50 * 1024 * 1024, 'x'));
      return entries;
    }
    // Subdirectories come back unwrapped, so listing them does not rewrite the file again.
    std::unique_ptr<WorkspaceDirectory> open(const QString& name) const override { return inner_->open(name); }
    std::optional<QByteArray> readFile(const QString& name, qint64 maxBytes) const override {
      return inner_->readFile(name, maxBytes);
    }

   private:
    std::unique_ptr<WorkspaceDirectory> inner_;
    QString grown_;
  };

  WorkspaceFsPtr inner_;
  QString grown_;
};

}  // namespace

// Most slots write f.txt, run the tool through search() and compare its text with what
// expectedHits() works out from the same bytes. Qt Test runs each private slot as a test and feeds
// it the rows of the slot with the same name plus "_data".
class TestWorkspaceSearch : public QObject {
  Q_OBJECT

  QTemporaryDir base_;
  // One level below base_, so a test can put files beside the root that are outside the workspace
  // yet vanish with the temporary directory.
  QString root_;

  // Opens the root afresh for each search. The query must not be blank: the tool then answers with
  // an error and no output, and there is nothing to dereference here.
  QString search(const QString& query) const {
    const WorkspaceTools tools(IoWorkspaceFs::open(root_));
    return *tools.runBlocking(QStringLiteral("search_files"), {{"query", query.toStdString()}}).output;
  }

 private slots:
  // Runs before each test and each data row, so f.txt or links of an earlier row cannot add hits
  // to a later one.
  void init() {
    QVERIFY(base_.isValid());
    root_ = base_.path() + QStringLiteral("/root");
    QDir(root_).removeRecursively();
    QDir().mkpath(root_);
  }

  // Text is given as raw UTF-8 bytes. Some literals are split, as in "\x9F" "e", because a hex
  // escape takes in all hex digits that follow it.
  void findsWhatTheLowerCasedTextHolds_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("query");
    QTest::newRow("dotted capital I lowers to i") << QByteArray("\xC4\xB0stanbul\nplain\n") << "i";
    // The capital lowers to "i" plus a combining dot above (U+0307). The dot stands between "i"
    // and "s", so "istanbul" is not found, while the "i" of the row before is.
    QTest::newRow("dotted capital I, whole word") << QByteArray("\xC4\xB0STANBUL\n") << "istanbul";
    QTest::newRow("Kelvin sign lowers to k") << QByteArray("5 \xE2\x84\xAA\nok\n") << "k";
    QTest::newRow("accented query, accented text") << QByteArray("caf\xC3\xA9\nCAF\xC3\x89\ncafe\n") << "\u00C9";
    // Folding changes case and leaves accents alone, so this expects no hit.
    QTest::newRow("accented query, ASCII text") << QByteArray("cafe\nCAFE\n") << "caf\u00E9";
    QTest::newRow("ASCII query far from an accent")
        << QByteArray("Needle here\n") + QByteArray(5000, 'x') + "\n\xC3\xA9 needle\n"
        << "NEEDLE";
    // Decoding drops a byte-order mark at the very start, so the first hit shows "foo" without it.
    QTest::newRow("byte-order mark first") << QByteArray(
                                                  "\xEF\xBB\xBF"
                                                  "foo\nfoo\n")
                                           << "foo";
    QTest::newRow("malformed bytes around") << QByteArray("\xC3x foo \xE2\x84\nfoo\xFF\n") << "foo";
    QTest::newRow("windows line ends") << QByteArray("ab\r\nAB\r\nab") << "b";
    QTest::newRow("line end is not in the line") << QByteArray("ab\r\nab\rx\n") << "b\r";
    // Lines are searched one at a time, so a query holding a break matches nothing, though the
    // bytes occur in the file.
    QTest::newRow("a break in the query") << QByteArray("a\nb\n") << "a\nb";
    QTest::newRow("the last line without a break") << QByteArray("x\n\n  the end  ") << "END";
    QTest::newRow("one line, many matches") << QByteArray("foo foo FOO\nbar\nfoo\n") << "foo";
    // Trimming comes before the cut: the three leading spaces do not count, and the hit shows 300
    // times "y" and the ellipsis.
    QTest::newRow("long line") << QByteArray("   ") + QByteArray(400, 'y') + " hit\n"
                               << "y";
    // The line has 400 characters in 600 bytes. Cut by characters it shows 200 "a" and 100 "é",
    // which is 500 bytes; a cut by bytes would show fewer.
    QTest::newRow("long accented line") << QByteArray(200, 'a') + QByteArray("\xC3\xA9").repeated(200) << "\u00E9";
    QTest::newRow("spaces trimmed") << QByteArray("\t\x0b hit \x0c\n") << "hit";
    QTest::newRow("Kelvin sign, ASCII query in a longer word")
        << QByteArray("MAR\xE2\x84\xAA" "ER\nmarker\n\xC3\xA9") << "marker";
    QTest::newRow("dotted capital I in the middle") << QByteArray("x\xC4\xB0y\nXIY\n") << "xi";
    QTest::newRow("dotted capital I as the query") << QByteArray("\xC4\xB0\ni\xCC\x87\ni\n") << "\u0130";
    // Lower-casing turns the capital sharp s into the small one and never into "ss", so neither
    // line is a hit.
    QTest::newRow("sharp s, capital sharp s") << QByteArray(
                                                     "Stra\xC3\x9F"
                                                     "e\nSTRA\xE1\xBA\x9E"
                                                     "E\n")
                                              << "STRASSE";
    QTest::newRow("capital sharp s lowers to sharp s") << QByteArray(
                                                              "STRA\xE1\xBA\x9E"
                                                              "E\n")
                                                       << "stra\u00DFe";
    QTest::newRow("Greek sigma, final and not") << QByteArray("\xCE\xA3\xCE\xBF\xCF\x82\n\xCF\x83\n") << "\u03C3";
    QTest::newRow("Cyrillic") << QByteArray("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n")
                              << "\u043F\u0440\u0438";
    QTest::newRow("Arabic, no case") << QByteArray("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 x\n")
                                     << "\u0645\u0631\u062D\u0628\u0627";
    QTest::newRow("CJK") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E ABC\n") << "\u65E5\u672C\u8A9E abc";
    // These are four bytes in UTF-8 and a surrogate pair in a QString, and the capital U+10400
    // lowers to U+10428.
    QTest::newRow("beyond the basic plane, with case")
        << QByteArray("\xF0\x90\x90\x80\n\xF0\x90\x90\xA8\n") << QString::fromUcs4(U"\U00010428");
    QTest::newRow("malformed bytes, accented query")
        << QByteArray("\xC3\xA9\xC3\n\xC3\x89\xE2\x82t\n\xED\xA0\x80\xC3\xA9\n\xF4\x90\x80\x80\xC3\x89") << "\u00E9";
    QTest::newRow("replacement character as the query") << QByteArray("a\xFF" "b\n\xEF\xBF\xBD\nc\xC0\x80\n") << "\uFFFD";
    QTest::newRow("overlong and surrogate forms")
        << QByteArray("\xC1\xA9x\n\xE0\x80\xAFx\n\xED\xB0\x80x\n\xF0\x80\x80\xAFx\n") << "\uFFFDx";
    QTest::newRow("a sequence cut by a line break") << QByteArray("\xE6\x97\n\xA5\xE6\x97\xA5\n") << "\u65E5";
    // Both letters of the query can come from other bytes: the sharp s from its capital, the "k"
    // from "K" or the Kelvin sign. So no byte of the query has to be in a matching line.
    QTest::newRow("no piece of the query keeps its bytes") << QByteArray(
                                                                  "x\nSTRA\xE1\xBA\x9E"
                                                                  "K\nstra\xC3\x9F\xE2\x84\xAA\n")
                                                           << "\u00DFk";
    QTest::newRow("byte-order mark first, accented query") << QByteArray("\xEF\xBB\xBF\xC3\x89t\xC3\xA9\n\xC3\xA9")
                                                          << "\u00E9t\u00E9";
    QTest::newRow("byte-order mark further on is text")
        << QByteArray("a\n\xEF\xBB\xBF\xC3\xA9\n") << "\uFEFF\u00E9";
    QTest::newRow("a place that looks like the query, lines without it")
        << QByteArray("\xD0\x80\xD0\x90\n\xD1\x80\xD0\xB0 \xD0\xA0\xD0\x90\n\xD0\xA0\xD1\x90\n") << "\u0440\u0430";
    // The last line ends in a CR with no break after it, and that CR is dropped too, so no line
    // holds the query.
    QTest::newRow("accented query across a CR LF") << QByteArray("\xC3\xA9\r\n\xC3\xA9\r") << "\u00E9\r";
  }
  void findsWhatTheLowerCasedTextHolds() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, query);
    writeFile(root_ + QStringLiteral("/f.txt"), bytes);
    QCOMPARE(search(query), expectedHits(QStringLiteral("f.txt"), bytes, query));
  }

  // Every character, and malformed bytes anywhere, fold as decoding and
  // lower-casing the text does.
  void foldingMatchesQtLowerCasing() {
    // All code points but NUL and the surrogates, which UTF-8 cannot encode, go into one buffer.
    // Where the lower case has another length, the rest of the output shifts, so a wrong length
    // shows as well. U+FEFF is not first and so stays text.
    QByteArray all;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      all += QString::fromUcs4(&c, 1).toUtf8();
    }
    QByteArray folded;
    appendFoldedUtf8(all, folded);
    QCOMPARE(folded, QString::fromUtf8(all).toLower().toUtf8());

    std::mt19937 random(7);
    // Lone lead and continuation bytes are pieces of their own, so joining them makes both broken
    // and whole sequences: C3 then A9 is "é", and E2, 84, AA is the Kelvin sign. The run of ten
    // letters is longer than one 8-byte step of the folding.
    const QList<QByteArray> pieces = {"a",
                                      "Z",
                                      "\n",
                                      "\r",
                                      "\xC3",
                                      "\xA9",
                                      "\x80",
                                      "\xBF",
                                      "\xE2",
                                      "\x84",
                                      "\xAA",
                                      "\xC4\xB0",
                                      "\xF0\x90\x90\x80",
                                      "\xF4",
                                      "\x90",
                                      "\xED\xA0",
                                      "\xC0",
                                      "\xFF",
                                      "\xE6\x97\xA5",
                                      "\xC3\x89",
                                      "ABCDEFGHIJ",
                                      "\xCE\xA3",
                                      "\xEF\xBB\xBF"};
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    for (int round = 0; round < 2000; ++round) {
      QByteArray bytes;
      // Lengths run from 0 to 39 pieces, 50 rounds of each, so empty input is folded too.
      const int n = round % 40;
      for (int i = 0; i < n; ++i) bytes += pieces[pick(random)];
      // The function appends, so the result of the round before must go first.
      folded.clear();
      appendFoldedUtf8(bytes, folded);
      QCOMPARE(folded, QString::fromUtf8(bytes).toLower().toUtf8());
    }
  }

  // Random files of mixed, malformed and upper-case text, queries cut from
  // their own lower-cased or upper-cased text at any place.
  void findsWhatTheLowerCasedTextHoldsInRandomText() {
    std::mt19937 random(11);
    // None of the pieces is a byte-order mark. A file of just that would decode to nothing, and
    // the range for the start of the query, 0 to size - 1, would be invalid.
    const QList<QByteArray> pieces = {"a",
                                      "k",
                                      "I",
                                      "Z",
                                      " ",
                                      "\n",
                                      "\r\n",
                                      "\xC3\xA9",
                                      "\xC3\x89",
                                      "\xC4\xB0",
                                      "\xE2\x84\xAA",
                                      "\xE6\x97\xA5",
                                      "\xFF",
                                      "\xC3",
                                      "\xF0\x90\x90\x80",
                                      "\xD9\x85",
                                      "STRASSE",
                                      "word"};
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    for (int round = 0; round < 300; ++round) {
      QByteArray bytes;
      // At least one piece, for the same reason: the text must not be empty.
      const int n = 1 + round % 60;
      for (int i = 0; i < n; ++i) bytes += pieces[pick(random)];
      const QString text = QString::fromUtf8(bytes);
      std::uniform_int_distribution<qsizetype> from(0, text.size() - 1);
      const qsizetype at = from(random);
      // One to four UTF-16 units, fewer where the text ends. The cut may fall inside a surrogate
      // pair or take in a line break.
      QString query = text.mid(at, 1 + round % 4);
      if (round % 3 == 1) query = query.toUpper();
      // A query reaches the tool as UTF-8: half a surrogate pair cannot.
      if (query.trimmed().isEmpty() || QString::fromUtf8(query.toUtf8()) != query) continue;
      writeFile(root_ + QStringLiteral("/f.txt"), bytes);
      const QString expected = expectedHits(QStringLiteral("f.txt"), bytes, query);
      // The hex of the file and the query in the message are enough to replay a failing round.
      QVERIFY2(search(query) == expected, qPrintable(QString::fromLatin1(bytes.toHex()) + u' ' + query));
    }
  }

  // Many lines of cased and uncased scripts, characters whose lower case
  // has another length, and look-alike byte pairs (Cyrillic "р" and "Р" differ
  // in their first byte), searched for pieces of themselves in any case.
  void findsWhatTheLowerCasedTextHoldsInManyScripts() {
    std::mt19937 random(23);
    const QList<QByteArray> pieces = {" ",
                                      "\n",
                                      "\r\n",
                                      "a",
                                      "K",
                                      "i",
                                      "\xC3\xA9",              // é
                                      "\xC3\x89",              // É
                                      "\xC3\x9F",              // ß
                                      "\xE1\xBA\x9E",          // ẞ
                                      "\xD1\x80",              // р
                                      "\xD0\xA0",              // Р
                                      "\xD0\x80",              // Ѐ
                                      "\xD1\x90",              // ѐ
                                      "\xCF\x83",              // σ
                                      "\xCF\x82",              // ς
                                      "\xCE\xA3",              // Σ
                                      "\xE2\x84\xA6",          // Ohm sign
                                      "\xCF\x89",              // ω
                                      "\xC7\x84",              // DŽ
                                      "\xC7\x85",              // Dž
                                      "\xC7\x86",              // dž
                                      "\xC8\xBA",              // Ⱥ, lowers to three bytes
                                      "\xE2\xB1\xA5",          // ⱥ
                                      "\xC4\xB0",              // İ
                                      "\xCC\x87",              // combining dot above
                                      "\xD9\x85",              // Arabic
                                      "\xE6\x97\xA5",          // CJK
                                      "\xF0\x90\x90\x80",      // Deseret capital
                                      "\xF0\x90\x90\xA8",      // and small
                                      "\xEF\xBF\xBD",
                                      "\xFF",
                                      "\xD1"};
    std::uniform_int_distribution<int> pick(0, int(pieces.size()) - 1);
    // Counts the rounds that were not skipped, so the test can tell that it searched enough.
    int searched = 0;
    for (int round = 0; round < 400; ++round) {
      QByteArray bytes;
      const int n = 1 + round % 90;
      for (int i = 0; i < n; ++i) bytes += pieces[pick(random)];
      const QString text = QString::fromUtf8(bytes);
      std::uniform_int_distribution<qsizetype> from(0, text.size() - 1);
      QString query = text.mid(from(random), 1 + round % 5);
      // By turns the query stays as cut, is upper-cased or is lower-cased. Upper-casing can change
      // its letters, as a sharp s becomes "SS", so a query need not be found; expectedHits()
      // decides.
      if (round % 3 == 1) query = query.toUpper();
      if (round % 3 == 2) query = query.toLower();
      if (query.trimmed().isEmpty() || QString::fromUtf8(query.toUtf8()) != query) continue;
      writeFile(root_ + QStringLiteral("/f.txt"), bytes);
      const QString expected = expectedHits(QStringLiteral("f.txt"), bytes, query);
      QVERIFY2(search(query) == expected, qPrintable(QString::fromLatin1(bytes.toHex()) + u' ' + query));
      ++searched;
    }
    // Queries that are blank or hold half a surrogate pair are skipped. At least 301 of the 400
    // rounds must remain, or a change to the pieces could empty the test unnoticed.
    QVERIFY(searched > 300);
  }

  // Matches at every place against the 8-byte steps of the folding, in text
  // with and without other characters around.
  void findsAtEveryOffset() {
    for (const QByteArray& filler : {QByteArray("x"), QByteArray("\xC3\xA9")}) {
      // With the one-byte filler, offsets 0 to 23 cover each place within an 8-byte step three
      // times. The two-byte filler starts the match at bytes 0, 2, 4 and so on.
      for (int offset = 0; offset < 24; ++offset) {
        QByteArray bytes = filler.repeated(offset) + "N\xC3\x89" "EDLE" + filler.repeated(30 - offset) + "\nNEEDLE\n";
        writeFile(root_ + QStringLiteral("/f.txt"), bytes);
        for (const QString& query : {QStringLiteral("n\u00E9edle"), QStringLiteral("needle")}) {
          QCOMPARE(search(query), expectedHits(QStringLiteral("f.txt"), bytes, query));
        }
      }
    }
  }

  // A NUL in the first 8,000 bytes makes a file binary, left out; one further
  // on does not.
  void binaryFilesAreLeftOut() {
    // The NUL is at offset 13 here and at 8013 in b.txt, on either side of the limit. Both files
    // hold the same matching line.
    writeFile(root_ + QStringLiteral("/a.bin"), QByteArray("caf\xC3\xA9 needle\n") + QByteArray(1, '\0'));
    writeFile(root_ + QStringLiteral("/b.txt"),
              QByteArray("caf\xC3\xA9 needle\n") + QByteArray(8000, 'x') + QByteArray(1, '\0'));
    QCOMPARE(search(QStringLiteral("NEEDLE")), QStringLiteral("b.txt:1: caf\u00E9 needle"));
    // The same check with a query that is not ASCII, so that both ways of searching leave a.bin
    // out.
    QCOMPARE(search(QStringLiteral("CAF\u00C9")), QStringLiteral("b.txt:1: caf\u00E9 needle"));
  }

  void aFileThatGrowsAfterTheListingIsReadNoFurtherThanTheLimit() {
    writeFile(root_ + QStringLiteral("/a.txt"), "needle\n");
    const QString grown = root_ + QStringLiteral("/grow.txt");
    writeFile(grown, "needle\n");
    // The wrapper sits between the tool and the disk, so grow.txt becomes large in the middle of
    // the search and not before it.
    const WorkspaceTools tools(std::make_shared<GrowingFs>(IoWorkspaceFs::open(root_), grown));
    const qint64 before = bytesRead();
    const WorkspaceToolResult result = tools.runBlocking(QStringLiteral("search_files"), {{"query", "needle"}});
    const qint64 after = bytesRead();
    QCOMPARE(*result.output, QStringLiteral("a.txt:1: needle"));  // grow.txt is now too large
    // Comes after the check of the output, which thus runs on systems without the count as well.
    if (before < 0) QSKIP("the system does not count the bytes a process reads");
    // The limit is 1 MiB, and one byte more is enough to see that a file exceeds it: 1048577. The
    // 4,096 leave room for a.txt and for reading the counter.
    QVERIFY2(after - before <= 1048577 + 4096, qPrintable(QString::number(after - before)));
  }

  // A folder swapped with a link to the outside while the search walks must
  // never lead the walk there.
  void aFolderSwappedForALinkCannotLeadOutside() {
    writeFile(root_ + QStringLiteral("/d/f.txt"), "inside needle");
    writeFile(base_.path() + QStringLiteral("/outside/f.txt"), "SECRET needle");
    // At the start "swap" is the link and "d" the real folder; after each exchange it is the other
    // way round.
    QVERIFY(QFile::link(base_.path() + QStringLiteral("/outside"), root_ + QStringLiteral("/swap")));
    const QByteArray d = QFile::encodeName(root_ + QStringLiteral("/d"));
    const QByteArray swap = QFile::encodeName(root_ + QStringLiteral("/swap"));
    std::atomic<bool> stop = false;
    // RENAME_EXCHANGE swaps the two names in one step, so both exist at any time and the walk can
    // meet either kind under either name. The thread uses d, swap and stop by reference and has to
    // end before they do.
    std::thread swapper([&] {
      while (!stop) ::renameat2(AT_FDCWD, d.constData(), AT_FDCWD, swap.constData(), RENAME_EXCHANGE);
    });
    const WorkspaceTools tools(IoWorkspaceFs::open(root_));
    // Leaks are counted and checked after the join. A failing check inside the loop would return
    // while the thread is still joinable, and destroying such a std::thread ends the program.
    int leaks = 0;
    for (int i = 0; i < 1000; ++i) {
      const WorkspaceToolResult result = tools.runBlocking(QStringLiteral("search_files"), {{"query", "needle"}});
      // A search may fail or miss the inside file while the names move; that is accepted. What
      // counts is that text from outside does not appear.
      if (result.output && result.output->contains(QStringLiteral("SECRET"))) ++leaks;
    }
    stop = true;
    swapper.join();
    QCOMPARE(leaks, 0);
  }
};

QTEST_GUILESS_MAIN(TestWorkspaceSearch)
#include "tst_workspace_search.moc"
