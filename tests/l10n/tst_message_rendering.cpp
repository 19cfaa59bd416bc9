// Rendering of plural, select and placeholder messages, over a fixture
// catalog compiled the same way as the product's.

#include <QTest>

#include "l10n/fixture_localizations_ar.h"
#include "l10n/fixture_localizations_de.h"
#include "l10n/fixture_localizations_en.h"
#include "l10n/fixture_localizations_es.h"
#include "l10n/fixture_localizations_fr.h"
#include "l10n/fixture_localizations_pt.h"

using tavro::test::FixtureLocalizations;

namespace {

// Picks a compiled fixture catalog by language code and hands it to the tests, which call its
// message methods and compare whole strings. Most run over tables: a row names the language, the
// argument and the exact text expected, so plural choice, parameter order and digits are checked
// together. Nothing is shared between tests, since each call makes a new catalog owned by the
// caller. An unlisted code gives English, so a new fixture language needs its own line here.
std::unique_ptr<FixtureLocalizations> fixture(const QString& language) {
  using namespace tavro::test;
  if (language == u"ar") return std::make_unique<FixtureLocalizationsAr>();
  if (language == u"de") return std::make_unique<FixtureLocalizationsDe>();
  if (language == u"es") return std::make_unique<FixtureLocalizationsEs>();
  if (language == u"fr") return std::make_unique<FixtureLocalizationsFr>();
  if (language == u"pt") return std::make_unique<FixtureLocalizationsPt>();
  return std::make_unique<FixtureLocalizationsEn>();
}

}  // namespace

class TestMessageRendering : public QObject {
  Q_OBJECT

 private slots:
  // Rows pair a count with the plural form its language selects. The two messages differ in one
  // point: buildsLeft has a text of its own for zero, checklistBlocking has none and shows what 0
  // falls back to.
  void plural_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");

    const QString withZero = QStringLiteral("buildsLeft");
    const QString noZero = QStringLiteral("checklistBlocking");
    // English plural rules have no zero category and would give "other" for 0, so a zero form
    // written in the message has to be tried before the rule.
    QTest::newRow("en zero form for 0") << "en" << withZero << qint64(0) << "No builds left this month";
    QTest::newRow("en one form for 1") << "en" << withZero << qint64(1) << "1 build left this month";
    QTest::newRow("en other for 2") << "en" << withZero << qint64(2) << "2 builds left this month";
    // The count is inserted without group separators: 1000000, not 1,000,000.
    QTest::newRow("en other for a million") << "en" << withZero << qint64(1000000) << "1000000 builds left this month";
    QTest::newRow("en without zero form: other for 0") << "en" << noZero << qint64(0) << "0 items block the build";
    QTest::newRow("de other for 0") << "de" << noZero << qint64(0) << "0 Punkte blockieren den Build";
    // French counts 0 as singular, so 0 selects the "one" form where English and German select
    // "other". Portuguese does the same in its row below.
    QTest::newRow("fr one form for 0") << "fr" << noZero << qint64(0) << "0 point bloque la compilation";
    QTest::newRow("fr one form for 1") << "fr" << noZero << qint64(1) << "1 point bloque la compilation";
    QTest::newRow("fr other for 2") << "fr" << noZero << qint64(2) << "2 points bloquent la compilation";
    // French puts whole millions in a "many" category. This message has no such form there, so the
    // lookup has to end at "other" instead of giving an empty text.
    QTest::newRow("fr many falls back to other")
        << "fr" << noZero << qint64(1000000) << "1000000 points bloquent la compilation";
    QTest::newRow("pt one form for 0") << "pt" << noZero << qint64(0) << "0 item bloqueia a compilação";
    // Spanish has the same category for whole millions, and here the message does supply it:
    // 2000000 takes the form with "de" before the noun.
    QTest::newRow("es many form for a million")
        << "es" << noZero << qint64(2000000) << "2000000 de elementos bloquean la compilación";
    QTest::newRow("es other for 0") << "es" << noZero << qint64(0) << "0 elementos bloquean la compilación";
    QTest::newRow("ar zero form for 0") << "ar" << withZero << qint64(0) << "لا عمليات بناء متبقية";
    // Arabic has a real zero category, unlike English, but a message without that form still falls
    // back to "other" and prints the 0.
    QTest::newRow("ar without zero form: other for 0") << "ar" << noZero << qint64(0) << "0 عنصر يمنع البناء";
    // The forms for 1 and 2 spell the quantity in words, so the count does not appear in the text
    // at all.
    QTest::newRow("ar one for 1") << "ar" << noZero << qint64(1) << "عنصر واحد يمنع البناء";
    QTest::newRow("ar two for 2") << "ar" << noZero << qint64(2) << "عنصران يمنعان البناء";
    QTest::newRow("ar few for 3") << "ar" << noZero << qint64(3) << "3 عناصر تمنع البناء";
    // Arabic looks at the last two digits: 103 % 100 = 3 lies in 3 to 10, so it is "few" just like
    // 3.
    QTest::newRow("ar few for 103") << "ar" << noZero << qint64(103) << "103 عناصر تمنع البناء";
    QTest::newRow("ar many for 11") << "ar" << noZero << qint64(11) << "11 عنصرًا يمنع البناء";
    // 111 % 100 = 11 lies in 11 to 99, which is "many".
    QTest::newRow("ar many for 111") << "ar" << noZero << qint64(111) << "111 عنصرًا يمنع البناء";
    // The remainder 0 of 100 and the remainder 2 of 102 fall in neither range. The forms for zero,
    // one and two apply to exactly those numbers, not to remainders, so both counts use "other".
    QTest::newRow("ar other for 100") << "ar" << noZero << qint64(100) << "100 عنصر يمنع البناء";
    QTest::newRow("ar other for 102") << "ar" << noZero << qint64(102) << "102 عنصر يمنع البناء";
  }

  void plural() {
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    const auto catalog = fixture(language);
    // Guards against the English fallback in fixture(): a mistyped code in a row fails here with a
    // clear cause rather than on a text difference.
    QCOMPARE(catalog->localeName(), language);
    // Any key other than buildsLeft selects checklistBlocking, so a row for a third message needs
    // a new branch here.
    const QString text = key == u"buildsLeft" ? catalog->buildsLeft(count) : catalog->checklistBlocking(count);
    QCOMPARE(text, expected);
  }

  // The call passes the name first and the count second for every language; the translation alone
  // decides where each appears. German swaps them, and Arabic begins with fixed text.
  void parametersKeepTheirOrder_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en") << "en"
                        << "Site has 3 files";
    QTest::newRow("de puts the count first") << "de"
                                             << "3 Dateien in Site";
    QTest::newRow("fr fixed text between") << "fr"
                                           << "Site : 3 fichiers";
    QTest::newRow("ar fixed text first") << "ar"
                                         << "في Site 3 ملفات";
  }

  void parametersKeepTheirOrder() {
    QFETCH(QString, language);
    QFETCH(QString, expected);
    QCOMPARE(fixture(language)->filesOf(QStringLiteral("Site"), 3), expected);
  }

  // Only the part after the last dot is matched, with exact case: "a.b.vue" is looked up as "vue".
  // Whatever matches no case, the empty string included, gets the "Code" text.
  void select_data() {
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exact case") << "react"
                                << "React";
    QTest::newRow("type name and case") << "Type.react"
                                        << "React";
    QTest::newRow("last part after the dots") << "a.b.vue"
                                              << "Vue";
    QTest::newRow("unknown keyword") << "angular"
                                     << "Code";
    QTest::newRow("unknown enumeration value") << "Stack.angular"
                                               << "Code";
    QTest::newRow("empty") << ""
                           << "Code";
    QTest::newRow("case differs") << "React"
                                  << "Code";
  }

  void select() {
    QFETCH(QString, keyword);
    QFETCH(QString, expected);
    QCOMPARE(fixture(QStringLiteral("en"))->stackName(keyword), expected);
  }

  void integersUseAsciiDigitsInEveryLanguage() {
    const auto arabic = fixture(QStringLiteral("ar"));
    QCOMPARE(arabic->errorCode(1234567), QStringLiteral("خطأ غير متوقع (الرمز 1234567)."));
    QCOMPARE(arabic->errorCode(-42), QStringLiteral("خطأ غير متوقع (الرمز -42)."));
    // Also a plural case: 12345 % 100 = 45 selects "many", so the digits are checked inside a
    // plural message as well as in a plain one.
    QCOMPARE(arabic->checklistBlocking(12345), QStringLiteral("12345 عنصرًا يمنع البناء"));
  }

  // The parameter is a QVariant, so one message accepts an integer, a fraction or a string, and
  // 2.5 keeps its decimal point. The last call relies on the implicit conversion from QString.
  void objectParametersShowTheirTextForm() {
    const auto english = fixture(QStringLiteral("en"));
    QCOMPARE(english->shownValue(QVariant(7)), QStringLiteral("«7»"));
    QCOMPARE(english->shownValue(QVariant(2.5)), QStringLiteral("«2.5»"));
    QCOMPARE(english->shownValue(QStringLiteral("text")), QStringLiteral("«text»"));
  }

  // In ICU message syntax an apostrophe can open quoted text and '#' stands for the count inside a
  // plural, so both could be lost if this plain text were treated as a pattern.
  void textsAreUsedExactly() {
    // Apostrophes and '#' are plain characters; invisible marks are kept.
    QCOMPARE(fixture(QStringLiteral("en"))->quoted(), QStringLiteral("It's \"ready\" # 1 \u200F(.ipa)"));
  }
};

QTEST_GUILESS_MAIN(TestMessageRendering)
#include "tst_message_rendering.moc"
