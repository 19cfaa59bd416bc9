/*
 * Pins down how free text becomes a site name, which names are accepted, and where a page title is
 * cut to its leading part. Normalizing has two modes: while typing, one trailing dash may remain,
 * and the final form removes it. The validity rows work on names as they stand, without
 * normalizing them first. The title check applies a shared regular expression and keeps what comes
 * before its first match.
 */
#include <QTest>

#include "models/site_names.h"

class TestSiteNames : public QObject {
  Q_OBJECT

 private slots:
  void normalize_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<QString>("name");
    // Space, em dash and space collapse into one dash, the curly apostrophe also separates, and
    // the dash left by the final mark is trimmed.
    QTest::newRow("accents and typographic marks") << "Café Crème — Menu d’été!" << false << "cafe-creme-menu-d-ete";
    QTest::newRow("typing keeps one trailing dash") << "hello world " << true << "hello-world-";
    QTest::newRow("final form drops it") << "hello world " << false << "hello-world";
    QTest::newRow("leading separators") << "  --Hi" << false << "hi";
    QTest::newRow("ligatures and sharp s") << "Œuvre Æther Straße" << false << "oeuvre-aether-strasse";
    QTest::newRow("emoji only") << "🎉🎉" << false << "";
    QTest::newRow("other scripts dropped") << "Привет world" << false << "world";
    QTest::newRow("no-break space and quotes") << "«a\u00a0b»" << false << "a-b";
    QTest::newRow("line separator is white space") << "a\u2028b" << false << "a-b";
    QTest::newRow("symbols dropped, ASCII ones separate") << "a©b_c" << false << "ab-c";
    QTest::newRow("cut at 40") << QString(60, QLatin1Char('x')) << false << QString(40, QLatin1Char('x'));
    // The text becomes 39 letters, a dash and "yz". Cutting at 40 leaves the dash last, and the
    // final form trims it to 39 letters.
    QTest::newRow("cut before a dash, final form trims it")
        << QString(39, QLatin1Char('x')) + " yz" << false << QString(39, QLatin1Char('x'));
  }
  void normalize() {
    QFETCH(QString, text);
    QFETCH(bool, typing);
    QFETCH(QString, name);
    QCOMPARE(tavro::normalizeSiteName(text, typing), name);
  }

  // Lengths 3 and 40 are the accepted ends, with 2 and 41 just outside.
  void valid_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("two letters") << "ab" << false;
    QTest::newRow("three") << "abc" << true;
    QTest::newRow("forty") << QString(40, QLatin1Char('a')) << true;
    QTest::newRow("forty-one") << QString(41, QLatin1Char('a')) << false;
    QTest::newRow("leading dash") << "-abc" << false;
    QTest::newRow("trailing dash") << "abc-" << false;
    QTest::newRow("double dash") << "ab--cd" << false;
    QTest::newRow("inner dashes and digits") << "my-site-2" << true;
    QTest::newRow("upper case") << "Abc" << false;
    // In a regular expression, a plain $ also matches before a final line break, so this row
    // guards the end of the name.
    QTest::newRow("final line break") << "abc\n" << false;
  }
  void valid() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(tavro::isValidSiteName(name), valid);
  }

  void titleSeparators_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("head");
    QTest::newRow("spaced dash") << "Bakery - Home"
                                 << "Bakery";
    // A hyphen inside a word does not separate, so the cut falls at the colon.
    QTest::newRow("hyphenated word stays") << "Self-care: tips"
                                           << "Self-care";
    QTest::newRow("bar") << "Shop|Cart"
                         << "Shop";
    QTest::newRow("em dash") << "Menu — Summer"
                             << "Menu";
    // The no-break space belongs to the match, so it does not stay at the end of the head.
    QTest::newRow("no-break space before dash") << "Menu\u00a0- x"
                                                << "Menu";
    QTest::newRow("none") << "Plain title"
                          << "Plain title";
  }
  void titleSeparators() {
    QFETCH(QString, title);
    QFETCH(QString, head);
    const auto match = tavro::titleSeparators().match(title);
    QCOMPARE(match.hasMatch() ? title.left(match.capturedStart()) : title, head);
  }
};

QTEST_GUILESS_MAIN(TestSiteNames)
#include "tst_site_names.moc"
