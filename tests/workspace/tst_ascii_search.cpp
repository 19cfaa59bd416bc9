/*
 * Holds the search that ignores ASCII case against hand-picked rows, then against a slow reference
 * on 20,000 seeded random texts. Needles go in already lower-case, since the reference folds the
 * text alone. A separate check puts one non-ASCII byte at every position of a 200-byte text.
 */
#include <QTest>
#include <random>

#include "workspace/ascii_search.h"

using namespace tavro;

namespace {

// The definition: lower-case the ASCII letters of the text, then find.
qsizetype naiveFind(const QByteArray& text, const QByteArray& needle, qsizetype from) {
  QByteArray lowered = text;
  for (char& c : lowered) {
    // The range check matters: a bare | 0x20 would also turn '@' (0x40) into '`' (0x60) and '['
    // into '{'.
    if (c >= 'A' && c <= 'Z') c = char(c | 0x20);
  }
  return lowered.indexOf(needle, from);
}

}  // namespace

class TestAsciiSearch : public QObject {
  Q_OBJECT

 private slots:
  void finds_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("at");
    QTest::newRow("either case") << QByteArray("xx FoO") << QByteArray("foo") << 0 << 3;
    QTest::newRow("one letter") << QByteArray("abcZ") << QByteArray("z") << 0 << 3;
    QTest::newRow("not a letter folded") << QByteArray("a@b") << QByteArray("a`b") << 0 << -1;
    QTest::newRow("bracket is no letter") << QByteArray("[") << QByteArray("{") << 0 << -1;
    // 0x89 | 0x20 is 0xA9, so folding high bytes too would find the needle at 0 instead of 3.
    QTest::newRow("high bytes match only themselves")
        << QByteArray("\xC3\xA9t\xC3\x89") << QByteArray("\xC3\x89") << 0 << 3;
    QTest::newRow("from") << QByteArray("abab") << QByteArray("ab") << 1 << 2;
    QTest::newRow("longer than the text") << QByteArray("ab") << QByteArray("abc") << 0 << -1;
    QTest::newRow("at the very end of a long text")
        << QByteArray(100, 'x') + "Needle" << QByteArray("needle") << 0 << 100;
    // At 40 the n and e sit as far apart as in the needle; the real match comes 7 bytes later.
    QTest::newRow("first and last bytes match, middle not")
        << QByteArray(40, 'x') + "nXXXXe needle" << QByteArray("needle") << 0 << 47;
  }
  void finds() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, needle);
    QFETCH(int, from);
    QFETCH(int, at);
    QCOMPARE(findAsciiFolded(text, needle, from), qsizetype(at));
  }

  // Every position and block boundary of the vector loop against the definition.
  void agreesWithLowerCasingFirst() {
    std::mt19937 random(7);
    const QByteArray alphabet("aAbB_\n\x80\xC4z");
    for (int round = 0; round < 20000; ++round) {
      QByteArray text(int(random() % 70), Qt::Uninitialized);
      for (char& c : text) c = alphabet[int(random() % alphabet.size())];
      QByteArray needle(1 + int(random() % 4), Qt::Uninitialized);
      for (char& c : needle) c = "ab_\nz"[random() % 5];
      // May lie past the end of a short text, where both must still agree.
      const qsizetype from = random() % 4;
      QCOMPARE(findAsciiFolded(text, needle, from), naiveFind(text, needle, from));
    }
  }

  void asciiText() {
    QVERIFY(isAsciiText(QByteArray()));
    // 0x7f is the highest ASCII byte, 0x80 the first beyond it.
    QVERIFY(isAsciiText(QByteArray(200, '\x7f')));
    for (int at = 0; at < 200; ++at) {
      QByteArray bytes(200, 'a');
      bytes[at] = char(0x80);
      QVERIFY2(!isAsciiText(bytes), qPrintable(QString::number(at)));
    }
  }
};

QTEST_GUILESS_MAIN(TestAsciiSearch)
#include "tst_ascii_search.moc"
