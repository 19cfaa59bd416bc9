/*
 * Tests the line diff from splitting text, through the edit script, to the shortened view and the
 * reading of ready-made unified diffs. Rows are rendered to short strings so that expected results
 * can be written as lists, and checkRebuilds() separately confirms that a full diff still contains
 * both texts with correct numbering. The larger tests pin down the fallback: past a limit on
 * edits, the differing middle comes as one block of removals followed by one of additions.
 */
#include <QRandomGenerator>
#include <QTest>

#include "util/line_diff.h"

using tavro::DiffLine;
using tavro::DiffOp;

namespace {

// One row as "op text old new", "gap hidden" for a hidden run.
QString render(const DiffLine& l) {
  // A side on which the row does not exist has no number and shows as "_", so a removed second
  // line reads "- b 2 _".
  auto number = [](std::optional<int> n) { return n ? QString::number(*n) : QStringLiteral("_"); };
  switch (l.op()) {
    case DiffOp::same:
      // Passing all three values to one arg() call keeps a line that contains something like %2
      // from being taken for a placeholder.
      return QStringLiteral("= %1 %2 %3").arg(l.text(), number(l.oldLine()), number(l.newLine()));
    case DiffOp::added:
      return QStringLiteral("+ %1 %2 %3").arg(l.text(), number(l.oldLine()), number(l.newLine()));
    case DiffOp::removed:
      return QStringLiteral("- %1 %2 %3").arg(l.text(), number(l.oldLine()), number(l.newLine()));
    case DiffOp::gap:
      return l.text().isEmpty() ? QStringLiteral("gap %1").arg(l.hidden())
                                : QStringLiteral("gap '%1' %2").arg(l.text()).arg(l.hidden());
  }
  return {};
}

QStringList render(const QList<DiffLine>& lines) {
  QStringList out;
  for (const auto& l : lines) out << render(l);
  return out;
}

QStringList numbers(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QString::number(i);
  return out;
}

// Both versions come back from the rows, numbered 1, 2, ... on each side.
void checkRebuilds(const QList<DiffLine>& rows, const QStringList& oldLines, const QStringList& newLines) {
  QStringList rebuiltOld, rebuiltNew;
  // Everything but an addition belongs to the old text, everything but a removal to the new one.
  // Gap rows would be counted on both sides, so this takes full diffs, not the output of
  // withContext().
  for (const auto& r : rows) {
    if (r.op() != DiffOp::added) {
      rebuiltOld << r.text();
      // The line was just appended, so the size is its number counted from 1; a missing number
      // becomes -1 and fails.
      QCOMPARE(r.oldLine().value_or(-1), int(rebuiltOld.size()));
    }
    if (r.op() != DiffOp::removed) {
      rebuiltNew << r.text();
      QCOMPARE(r.newLine().value_or(-1), int(rebuiltNew.size()));
    }
  }
  QCOMPARE(rebuiltOld, oldLines);
  QCOMPARE(rebuiltNew, newLines);
}

}  // namespace

class TestLineDiff : public QObject {
  Q_OBJECT

 private slots:
  void splitLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    // A break ends a line rather than starting one, so this is one empty line, not two.
    QTest::newRow("lone line break") << "\n" << QStringList{""};
    QTest::newRow("mixed breaks") << "a\r\nb\rc\n" << QStringList{"a", "b", "c"};
    QTest::newRow("blank last line kept") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("no final break") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("CR CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    // 63 characters put the CR at index 63 and the LF at 64, on two sides of the block edge, and
    // they must still count as one break.
    QTest::newRow("CR LF across a 64-character block")
        << QString(63, u'x') + "\r\n" + QString(70, u'y') + "\r" << QStringList{QString(63, u'x'), QString(70, u'y')};
  }
  void splitLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(tavro::splitLines(text), lines);
  }

  void diffLines_data() {
    QTest::addColumn<QStringList>("oldLines");
    QTest::addColumn<QStringList>("newLines");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("replaced line: removal before addition") << QStringList{"a", "b", "c"} << QStringList{"a", "x", "c"}
                                                            << QStringList{"= a 1 1", "- b 2 _", "+ x _ 2", "= c 3 3"};
    QTest::newRow("removed line") << QStringList{"a", "b", "c"} << QStringList{"a", "c"}
                                  << QStringList{"= a 1 1", "- b 2 _", "= c 3 2"};
    QTest::newRow("swapped lines") << QStringList{"a", "b"} << QStringList{"b", "a"}
                                   << QStringList{"- a 1 _", "= b 2 1", "+ a _ 2"};
    QTest::newRow("from nothing") << QStringList{} << QStringList{"x", "y"} << QStringList{"+ x _ 1", "+ y _ 2"};
    QTest::newRow("to nothing") << QStringList{"x", "y"} << QStringList{} << QStringList{"- x 1 _", "- y 2 _"};
    QTest::newRow("identical") << QStringList{"a", "b"} << QStringList{"a", "b"} << QStringList{"= a 1 1", "= b 2 2"};
    QTest::newRow("insert in the middle keeps the suffix numbers")
        << QStringList{"a", "b", "c"} << QStringList{"a", "n", "b", "c"}
        << QStringList{"= a 1 1", "+ n _ 2", "= b 2 3", "= c 3 4"};
    QTest::newRow("repeated lines") << QStringList{"a", "a", "a"} << QStringList{"a", "a"}
                                    << QStringList{"= a 1 1", "= a 2 2", "- a 3 _"};
  }
  void diffLines() {
    QFETCH(QStringList, oldLines);
    QFETCH(QStringList, newLines);
    QFETCH(QStringList, rows);
    const auto diff = tavro::diffLines(oldLines, newLines);
    QCOMPARE(render(diff), rows);
    checkRebuilds(diff, oldLines, newLines);
  }

  void statsAndContextOfIdenticalTexts() {
    const auto diff = tavro::diffLines({"a", "b"}, {"a", "b"});
    // Without a change there is nothing to show context for, so the result is empty and not one
    // big gap.
    QVERIFY(tavro::withContext(diff).isEmpty());
    QCOMPARE(tavro::diffStats(diff), (tavro::DiffStats{0, 0}));
    // The first number counts additions, the second removals.
    QCOMPARE(tavro::diffStats(tavro::diffLines({}, {"x", "y"})), (tavro::DiffStats{2, 0}));
  }

  void contextAroundOneChange() {
    QStringList newLines = numbers(0, 19);
    newLines[10] = QStringLiteral("ten");
    const auto shown = tavro::withContext(tavro::diffLines(numbers(0, 19), newLines));
    QCOMPARE(render(shown), (QStringList{"gap 7", "= 7 8 8", "= 8 9 9", "= 9 10 10", "- 10 11 _", "+ ten _ 11",
                                         "= 11 12 12", "= 12 13 13", "= 13 14 14", "gap 6"}));
  }

  void contextJoinsCloseChanges() {
    // Six unchanged rows between two changes are shown whole; seven leave a gap of one.
    QStringList six = numbers(0, 7), seven = numbers(0, 8);
    six[0] = six[7] = seven[0] = seven[8] = QStringLiteral("x");
    // Each of the two replaced lines gives two rows, a removal and an addition, so 4 rows join the
    // 6 unchanged ones.
    QCOMPARE(tavro::withContext(tavro::diffLines(numbers(0, 7), six)).size(), 4 + 6);
    const auto shown = render(tavro::withContext(tavro::diffLines(numbers(0, 8), seven)));
    QCOMPARE(shown.count(QStringLiteral("gap 1")), 1);
    // Two change rows and three context rows come first, which puts the gap at index 5.
    QCOMPARE(shown.indexOf(QStringLiteral("gap 1")), 5);
  }

  void editScriptLimit() {
    // 1000 distinct lines against 1000 others need 2000 edits: the whole middle
    // is removed, then added.
    QStringList a, b;
    for (int i = 0; i < 1000; ++i) {
      a << QStringLiteral("a%1").arg(i);
      b << QStringLiteral("b%1").arg(i);
    }
    const auto tooMany =
        tavro::diffLines(QStringList{"top"} + a + QStringList{"end"}, QStringList{"top"} + b + QStringList{"end"});
    // The shared first and last lines survive the fallback: 1 + 1000 + 1000 + 1 rows.
    QCOMPARE(tooMany.size(), 2002);
    for (int i = 0; i < 1000; ++i) {
      QCOMPARE(render(tooMany.at(1 + i)), QStringLiteral("- a%1 %2 _").arg(i).arg(i + 2));
      QCOMPARE(render(tooMany.at(1001 + i)), QStringLiteral("+ b%1 _ %2").arg(i).arg(i + 2));
    }
    QCOMPARE(render(tooMany.last()), QStringLiteral("= end 1002 1002"));
    const auto stats = tavro::diffStats(tooMany);
    QCOMPARE(stats, (tavro::DiffStats{1000, 1000}));

    // 700 against 700 with one line in common stays within the limit and keeps it.
    a = a.mid(0, 700);
    b = b.mid(0, 700);
    b[350] = a[350];
    const auto within = tavro::diffLines(a, b);
    QCOMPARE(tavro::diffStats(within), (tavro::DiffStats{699, 699}));
    checkRebuilds(within, a, b);
  }

  void editScriptLimitWithSharedLines() {
    // Every line is on both sides, in reverse order: 1000 lines need 1998
    // edits and fall back; 700 need 1398 and keep one line.
    QStringList a;
    for (int i = 0; i < 1000; ++i) a << QStringLiteral("l%1").arg(i);
    QStringList reversed(a.rbegin(), a.rend());
    const auto tooMany = tavro::diffLines(a, reversed);
    // 999 on each side would be enough; 1000 shows that the fallback gives up the shared line too.
    QCOMPARE(tavro::diffStats(tooMany), (tavro::DiffStats{1000, 1000}));
    QCOMPARE(render(tooMany.first()), QStringLiteral("- l0 1 _"));
    QCOMPARE(render(tooMany.at(1000)), QStringLiteral("+ l999 _ 1"));

    a = a.mid(0, 700);
    reversed = QStringList(a.rbegin(), a.rend());
    const auto within = tavro::diffLines(a, reversed);
    QCOMPARE(tavro::diffStats(within), (tavro::DiffStats{699, 699}));
    checkRebuilds(within, a, reversed);
  }

  void randomDiffsRebuildBothSides() {
    QRandomGenerator rng(7);
    for (int round = 0; round < 300; ++round) {
      QStringList a, b;
      const int n = int(rng.bounded(12)), m = int(rng.bounded(12));
      // Four letters and at most 11 lines give many repeats, hence often several equally short
      // diffs; either side may also be empty.
      for (int i = 0; i < n; ++i) a << QString(QChar(u'a' + rng.bounded(4)));
      for (int i = 0; i < m; ++i) b << QString(QChar(u'a' + rng.bounded(4)));
      const auto diff = tavro::diffLines(a, b);
      checkRebuilds(diff, a, b);
      // A QCOMPARE that fails inside checkRebuilds() returns from that helper alone, so the loop
      // has to look for the failure itself, print the inputs and stop.
      if (QTest::currentTestFailed()) {
        qWarning() << "old" << a << "new" << b;
        return;
      }
    }
  }

  void parseUnifiedDiff_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // The old side starts at 0 with a count of 0, having no lines at all, so no gap comes before
    // the first row.
    QTest::newRow("new file, no gap") << "@@ -0,0 +1,2 @@\n+one\n+two\n" << QStringList{"+ one _ 1", "+ two _ 2"};
    QTest::newRow("first hunk after line 1")
        << "@@ -10,3 +10,4 @@\n ctx\n-old\n+new\n+more\n ctx2"
        << QStringList{"gap 9", "= ctx 10 10", "- old 11 _", "+ new _ 11", "+ more _ 12", "= ctx2 12 13"};
    QTest::newRow("gap between hunks") << "@@ -10,3 +10,3 @@\n a\n b\n c\n@@ -30,1 +30,1 @@\n-x\n+y"
                                       << QStringList{"gap 9",  "= a 10 10", "= b 11 11", "= c 12 12",
                                                      "gap 17", "- x 30 _",  "+ y _ 30"};
    QTest::newRow("header without counts, trailing text, CR") << "@@ -5 +5 @@ int main()\r\n-a\r\n+b\r\n"
                                                              << QStringList{"gap 4", "- a 5 _", "+ b _ 5"};
    QTest::newRow("note line and stray lines")
        << "diff --git a/x b/x\n@@ -1 +1 @@\n-a\n\\ No newline at end of file\n+b\n\n?junk"
        << QStringList{"- a 1 _", "gap '\\ No newline at end of file' 0", "+ b _ 1"};
    QTest::newRow("body before any header counts from 1")
        << " a\n-b\n+c" << QStringList{"= a 1 1", "- b 2 _", "+ c _ 2"};
    QTest::newRow("deleted file") << "@@ -1,2 +0,0 @@\n-a\n-b" << QStringList{"- a 1 _", "- b 2 _"};
    // 99999999999 does not fit a 32-bit int; the line is dropped like a stray one, and +a counts
    // from 1.
    QTest::newRow("numbers too large are no header") << "@@ -99999999999 +1 @@\n+a" << QStringList{"+ a _ 1"};
  }
  void parseUnifiedDiff() {
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QCOMPARE(render(tavro::parseUnifiedDiff(text)), rows);
  }
};

QTEST_GUILESS_MAIN(TestLineDiff)
#include "tst_line_diff.moc"
