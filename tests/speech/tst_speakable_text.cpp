// Markdown into speakable text, chunks for the engine, engine languages and
// the leftovers of a reply cut mid-way.

#include <QTest>

#include "speech/speakable_text.h"

// Checks what a speech engine is handed: Markdown reduced to plain words, text cut into pieces of
// at most 600 characters, the language tags to try, and replies whose marks were never closed.
// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name without that
// ending once per row. The results are compared exactly, down to blank lines and spaces. The slots
// share no state, so rows and slots can be added in any order.
class TestSpeakableText : public QObject {
  Q_OBJECT

 private slots:
  void speakable_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("lone fenced block") << "```js\nlet a = 1;\n```" << "";
    QTest::newRow("bare address") << "https://example.com/x?y=1" << "";
    QTest::newRow("unclosed fence swallows the rest") << "Before\n```\ncode\n\nAfter" << "Before";
    QTest::newRow("table row") << "| a | b |" << "a, b";
    // The rule row leaves nothing behind, and the rows around it end up as separate paragraphs, so
    // the expected text has a blank line between them.
    QTest::newRow("table with rule") << "| a | b |\n|---|:---:|\n| 1 | 2 |" << "a, b\n\n1, 2";
    QTest::newRow("image with description") << "See ![a cat](c.png) here" << "See a cat here";
    QTest::newRow("image without description") << "![](c.png)" << "";
    QTest::newRow("link keeps its text") << "Read [the guide](https://x.y) now" << "Read the guide now";
    QTest::newRow("inline code") << "Call `run()` twice" << "Call run() twice";
    QTest::newRow("bold heading") << "## **Title**" << "Title";
    // Bullet marks are dropped, but the number of a numbered item is kept because it is spoken.
    QTest::newRow("bullets and numbers") << "- one\n* two\n+ three\n1. four" << "one\ntwo\nthree\n1. four";
    QTest::newRow("quote") << "> said  so" << "said so";
    QTest::newRow("bold italic") << "***both***" << "both";
    // Marks are removed two levels deep: the outer ** and the _ inside it go, while *c* at the
    // third level stays as written.
    QTest::newRow("third level keeps inner marks") << "**a _b *c* d_ e**" << "a b *c* d e";
    QTest::newRow("blank lines shrink") << "a\n\n\n\n\nb" << "a\n\nb";
    QTest::newRow("horizontal rule") << "a\n\n- - -\n\nb" << "a\n\nb";
    QTest::newRow("html tags") << "a <b>bold</b> word" << "a bold word";
    QTest::newRow("crlf") << "a\r\nb" << "a\nb";
  }
  void speakable() {
    QFETCH(QString, markdown);
    QFETCH(QString, spoken);
    QCOMPARE(tavro::speakableText(markdown), spoken);
  }

  void chunks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lengths");
    // A word without spaces has to be cut at the limit itself: 600 + 600 + 100 = 1300.
    QTest::newRow("one long word") << QString(1300, QLatin1Char('x')) << QList<int>{600, 600, 100};
    // A blank line ends a chunk even though both paragraphs would fit in one.
    QTest::newRow("two short paragraphs") << "One.\n\nTwo." << QList<int>{4, 4};
    QTest::newRow("short sentences share a chunk") << "One. Two! Three?" << QList<int>{16};
    QTest::newRow("empty") << " \n\n " << QList<int>{};
    QString sentence;
    while (sentence.size() < 1000) sentence += QStringLiteral("word ");
    // The text is 200 times "word ", 999 characters once trimmed. The first 120 words take 599,
    // the space at the cut is dropped, and the other 80 words take 399.
    QTest::newRow("long sentence cut between words") << sentence.trimmed() << QList<int>{599, 399};
  }
  void chunks() {
    QFETCH(QString, text);
    QFETCH(QList<int>, lengths);
    const QStringList chunks = tavro::speechChunks(text);
    QList<int> got;
    for (const QString& chunk : chunks) {
      QVERIFY(chunk.size() <= 600);
      QCOMPARE(chunk, chunk.trimmed());
      got.append(int(chunk.size()));
    }
    QCOMPARE(got, lengths);
  }

  void sentencesNeverSplitMidWordWhenTheyFit() {
    const QString a(400, QLatin1Char('a'));
    const QString b(300, QLatin1Char('b'));
    // With their dots the sentences have 401 and 301 characters. Joined by a space they would
    // reach 703, over the limit, so the cut falls between them.
    QCOMPARE(tavro::speechChunks(a + QStringLiteral(". ") + b + QLatin1Char('.')),
             (QStringList{a + QLatin1Char('.'), b + QLatin1Char('.')}));
  }

  void languages_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("candidates");
    QTest::newRow("de") << "de" << QStringList{"de-DE", "de"};
    QTest::newRow("fr") << "fr" << QStringList{"fr-CA", "fr-FR", "fr"};
    QTest::newRow("ar") << "ar" << QStringList{"ar-SA", "ar-001", "ar"};
    QTest::newRow("other") << "it" << QStringList{"it"};
  }
  void languages() {
    QFETCH(QString, language);
    QFETCH(QStringList, candidates);
    QCOMPARE(tavro::ttsLanguageCandidates(language), candidates);
  }

  void cleanSpoken_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::newRow("half-open bold") << "**Start of bold" << "Start of bold";
    QTest::newRow("underscores inside words stay") << "snake_case and _open" << "snake_case and open";
    QTest::newRow("backticks and strike") << "``x`` ~~y" << "x y";
    QTest::newRow("heading") << "# Title" << "Title";
  }
  void cleanSpoken() {
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QCOMPARE(tavro::cleanSpokenText(text), clean);
  }
};

QTEST_GUILESS_MAIN(TestSpeakableText)
#include "tst_speakable_text.moc"
