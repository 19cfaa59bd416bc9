// The catalog's languages: lookup, support, the choice of the interface
// language, and the scope that hands the current catalog to C++.

#include <QTest>
#include <stdexcept>

#include "l10n/app_localizations_pt.h"
#include "l10n/l10n.h"
#include "l10n/languages.h"

using namespace tavro;

// Checks the path from a locale to a catalog: a list of preferred locales is reduced to one
// supported code, a locale is looked up as a catalog object, and the L10n scope makes one catalog
// current for AppLocalizations::of(). The table-driven tests take their rows from the slot with
// the same name plus _data. Tests that loop over supportedLanguageCodes() cover a newly added
// language without being edited, while the picker test lists codes and names literally and has to
// be changed with it.
class TestLanguages : public QObject {
  Q_OBJECT

 private slots:
  void resolveLanguage_data() {
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty list") << QStringList() << "en";
    // Italian has no catalog and is skipped; de-CH then matches by its language part alone, which
    // gives "de".
    QTest::newRow("first supported wins") << QStringList{"it-IT", "de-CH"} << "de";
    // French is supported too, but en-US comes earlier in the list and wins.
    QTest::newRow("order of preference") << QStringList{"en-US", "fr-FR"} << "en";
    QTest::newRow("region ignored") << QStringList{"pt-BR"} << "pt";
    QTest::newRow("script ignored") << QStringList{"ar-Arab-EG"} << "ar";
    QTest::newRow("nothing supported") << QStringList{"zh-Hans-CN"} << "en";
    // The old code iw stands for Hebrew, which has no catalog, so the result is the same "en" as
    // for an empty list.
    QTest::newRow("deprecated code") << QStringList{"iw-IL"} << "en";
  }

  void resolveLanguage() {
    QFETCH(QStringList, preferred);
    QFETCH(QString, expected);
    // The tavro:: prefix is required: inside the class the plain name finds this slot, which takes
    // no arguments, and the call would not compile. The isSupported slot needs it for the same
    // reason.
    QCOMPARE(tavro::resolveLanguage(preferred), expected);
  }

  void deprecatedCodesAreReplaced() { QCOMPARE(languageCode(QLocale(QStringLiteral("iw-IL"))), QStringLiteral("he")); }

  void isSupported_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("supported");
    QTest::newRow("ar-EG") << "ar-EG" << true;
    QTest::newRow("fr-CA") << "fr-CA" << true;
    QTest::newRow("pt-BR") << "pt-BR" << true;
    QTest::newRow("it") << "it" << false;
  }

  void isSupported() {
    QFETCH(QString, locale);
    QFETCH(bool, supported);
    QCOMPARE(tavro::isSupported(QLocale(locale)), supported);
  }

  // Each code must come back as the localeName of its own catalog, which catches a code wired to
  // another language's class. The pt-BR case shows that the region is dropped, and the cast that
  // the object is the Portuguese class itself.
  void lookupGivesTheLanguageCatalog() {
    for (const QString& code : supportedLanguageCodes())
      QCOMPARE(lookupAppLocalizations(QLocale(code))->localeName(), code);
    const auto portuguese = lookupAppLocalizations(QLocale(QStringLiteral("pt-BR")));
    QCOMPARE(portuguese->localeName(), QStringLiteral("pt"));
    QVERIFY(dynamic_cast<AppLocalizationsPt*>(portuguese.get()));
  }

  void lookupOfAnUnsupportedLocaleNamesIt() {
    try {
      lookupAppLocalizations(QLocale(QStringLiteral("it")));
      // Reached only when the lookup returned normally. An exception of another type is not caught
      // here and fails the test as well.
      QFAIL("no error for an unsupported locale");
    } catch (const std::invalid_argument& error) {
      QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("\"it\"")), error.what());
    }
  }

  // Order matters: both lists are compared element by element, so moving a language in the picker
  // fails the test even when the set stays the same. Each name is written in its own language.
  void languageNamesInPickerOrder() {
    QStringList codes, names;
    for (const LanguageName& language : languageNames()) {
      codes << language.code;
      names << language.name;
    }
    QCOMPARE(codes, (QStringList{"fr", "en", "es", "pt", "de", "ar"}));
    QCOMPARE(names, (QStringList{"Français", "English", "Español", "Português", "Deutsch", "العربية"}));
  }

  void sameTextInEveryLanguage() {
    for (const QString& code : supportedLanguageCodes()) {
      const auto catalog = lookupAppLocalizations(QLocale(code));
      QCOMPARE(catalog->tierStandard(), QStringLiteral("Tavro"));
      QCOMPARE(catalog->storeBuildAndroid(), QStringLiteral("Android"));
    }
  }

  // The value holds text that formatting code could take for its own: if the message went through
  // QString::arg() again after insertion, the %1 would be replaced and contains() would fail.
  void parametersInsertedUnchanged() {
    const QString value = QStringLiteral("« Équipe » 42 ‏ {0} %1");
    for (const QString& code : supportedLanguageCodes()) {
      const auto catalog = lookupAppLocalizations(QLocale(code));
      QVERIFY2(catalog->removeFileNamed(value).contains(value), qPrintable(code));
      QVERIFY2(catalog->sourceOpen(value).contains(value), qPrintable(code));
      QVERIFY2(catalog->inviteAccept(value).contains(value), qPrintable(code));
    }
  }

  // Number formatting by an Arabic locale can produce Arabic-Indic digits; the code must read 503
  // in ASCII digits.
  void statusCodeInPlainDigits() {
    const auto arabic = lookupAppLocalizations(QLocale(QStringLiteral("ar")));
    QCOMPARE(arabic->errorUnexpected(503), QStringLiteral("خطأ غير متوقع (الرمز 503)."));
  }

  void ofFollowsTheInterfaceLanguage() {
    L10n scope(QStringLiteral("en"));
    // Kept as a reference across the switch on purpose: the last check reads through it, so
    // setLanguage must not destroy or overwrite the previous catalog. Code that wants the new
    // language has to call of() again.
    const AppLocalizations& english = AppLocalizations::of();
    QCOMPARE(english.sheetClose(), QStringLiteral("Close"));
    scope.setLanguage(QStringLiteral("fr"));
    QCOMPARE(AppLocalizations::of().localeName(), QStringLiteral("fr"));
    QCOMPARE(AppLocalizations::of().sheetClose(), QStringLiteral("Fermer"));
    // A catalog handed out earlier stays usable after the switch.
    QCOMPARE(english.sheetClose(), QStringLiteral("Close"));
  }
};

QTEST_GUILESS_MAIN(TestLanguages)
#include "tst_languages.moc"
