// Texts from outside as the screens show them: a long text is cut to what a
// frame can lay out (never inside a character), a name stands isolated with
// its controls visible, and a long text keeps its lines.

#include <QTest>

#include "util/bounded_text.h"
#include "util/shown_names.h"

using namespace tavro;

namespace {

const QChar kEllipsis(0x2026);
const QString kIsolate = QString(QChar(0x2068));
const QString kIsolateEnd = QString(QChar(0x2069));

}  // namespace

class TestShownText : public QObject {
  Q_OBJECT

 private slots:
  void boundedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fits") << "abcdef" << 6 << "abcdef";
    QTest::newRow("empty") << "" << 4 << "";
    QTest::newRow("cut") << "abcdef" << 4 << QStringLiteral("abcd") + kEllipsis;
    QTest::newRow("nothing kept") << "abc" << 0 << QString(kEllipsis);
    // U+1F600 is two units: the cut falls between them.
    QTest::newRow("inside a surrogate pair") << QStringLiteral("ab\U0001F600cd") << 3 << QStringLiteral("ab") + kEllipsis;
    // An e and its combining acute accent are one character.
    QTest::newRow("inside an accented letter") << QStringLiteral("abe\u0301f") << 3 << QStringLiteral("ab") + kEllipsis;
    QTest::newRow("after an accented letter") << QStringLiteral("abe\u0301f") << 4 << QStringLiteral("abe\u0301") + kEllipsis;
  }
  void boundedText() {
    QFETCH(QString, text);
    QFETCH(int, maxChars);
    QFETCH(QString, expected);
    QCOMPARE(tavro::boundedText(text, maxChars), expected);
  }

  // A 4 MB line without a space keeps what a frame can lay out.
  void boundedTextOfAHugeLine() {
    const QString line(4 * 1024 * 1024, QLatin1Char('x'));
    const QString shown = tavro::boundedText(line);
    QCOMPARE(shown.size(), kShownTextChars + 1);
    QVERIFY(shown.endsWith(kEllipsis));
    QCOMPARE(tavro::shownText(line).size(), kShownTextChars + 1);
  }

  // A member named U+202E "nimda" U+202C " (Owner)" must not read "admin
  // (Owner)", in a row or in a sentence.
  void isolatedName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Ada Lovelace" << kIsolate + "Ada Lovelace" + kIsolateEnd;
    QTest::newRow("empty") << "" << "";
    QTest::newRow("right-to-left override")
        << QStringLiteral("\u202Enimda\u202C (Owner)") << kIsolate + "\\u202Enimda\\u202C (Owner)" + kIsolateEnd;
    QTest::newRow("isolates of its own") << QStringLiteral("a\u2067b\u2069")
                                         << kIsolate + "a\\u2067b\\u2069" + kIsolateEnd;
    QTest::newRow("line break and escape") << QStringLiteral("a\nb\x1b") << kIsolate + QStringLiteral("a\u240Ab\u241B") + kIsolateEnd;
    QTest::newRow("right-to-left letters kept") << QStringLiteral("مريم") << kIsolate + QStringLiteral("مريم") + kIsolateEnd;
  }
  void isolatedName() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(tavro::isolatedName(name), expected);
  }

  void isolatedNameIsBounded() {
    const QString shown = tavro::isolatedName(QString(100000, QLatin1Char('n')));
    QCOMPARE(shown.size(), kShownNameChars + 3);
    QVERIFY(shown.startsWith(kIsolate) && shown.endsWith(kEllipsis + kIsolateEnd));
  }

  void shownText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lines and tabs kept") << "one\ntwo\tthree" << "one\ntwo\tthree";
    QTest::newRow("carriage return before a line break dropped") << "one\r\ntwo" << "one\ntwo";
    QTest::newRow("lone carriage return shown") << "one\rtwo" << QStringLiteral("one\u240Dtwo");
    QTest::newRow("override shown") << QStringLiteral("invoice\u202Efdp.exe") << "invoice\\u202Efdp.exe";
    QTest::newRow("escape shown") << QStringLiteral("\x1b[31mred") << QStringLiteral("\u241B[31mred");
  }
  void shownText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(tavro::shownText(text), expected);
  }
};

QTEST_GUILESS_MAIN(TestShownText)
#include "tst_shown_text.moc"
