// Line ends found many units at a time, the last block of a range included,
// are those a scan unit by unit finds, for every range start and length.
#include <QTest>
#include <random>
#include <vector>

#include "util/line_ends.h"

using namespace tavro;

namespace {

template <typename Unit>
void compareWithScan(const std::vector<Unit>& text) {
  const auto n = qsizetype(text.size());
  for (qsizetype from = 0; from <= n; ++from) {
    std::vector<qsizetype> expected;
    for (qsizetype i = from; i < n; ++i) {
      if (text[size_t(i)] == Unit('\r') || text[size_t(i)] == Unit('\n')) expected.push_back(i);
    }
    std::vector<qsizetype> found;
    LineEnds<Unit> ends(text.data(), from, n);
    for (qsizetype at = ends.next(); at < n; at = ends.next()) found.push_back(at);
    QVERIFY2(found == expected, qPrintable(QStringLiteral("length %1 from %2").arg(n).arg(from)));
  }
}

}  // namespace

class TestLineEnds : public QObject {
  Q_OBJECT

 private slots:
  void findsWhatAScanFinds() {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int length = 0; length <= 200; ++length) {
      std::vector<char> bytes;
      std::vector<char16_t> units;
      for (int i = 0; i < length; ++i) {
        const int kind = pick(random);
        const char16_t c = kind == 0 ? u'\n' : kind == 1 ? u'\r' : kind == 2 ? u'\u0D0A' : u'a' + char16_t(kind);
        units.push_back(c);
        bytes.push_back(kind == 2 ? char(0x8A) : char(c));
      }
      compareWithScan(bytes);
      compareWithScan(units);
      if (QTest::currentTestFailed()) return;
    }
  }
};

QTEST_GUILESS_MAIN(TestLineEnds)
#include "tst_line_ends.moc"
