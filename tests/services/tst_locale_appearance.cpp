// Which language the interface speaks, the theme and reply font it shows,
// and how the root applies a language (Arabic: mirrored, no tight spacing
// before the themes are rebuilt).

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "util/preferences.h"
#include "theme/tavro_text.h"
#include "theme/theme_controller.h"

using tavro::AppearanceController;
using tavro::LocaleController;
using tavro::MemoryPreferences;

namespace {

// The controller takes a function and not a list, so each test can supply the system's languages
// without touching the real ones. The list is captured by value, because the argument is gone by
// the time the function is called.
LocaleController::PlatformLocales platformLocales(QStringList locales) {
  return [locales] { return locales; };
}

QString chosenCode(const LocaleController& locale) {
  for (const tavro::LanguageOption& option : locale.options()->records())
    if (option.chosen) return option.code;
  return QStringLiteral("<none>");
}

}  // namespace

class TestLocaleAppearance : public QObject {
  Q_OBJECT

 private slots:
  // With nothing stored, the account's language beats the system's: fr-FR gives way to de. Signing
  // out removes it, the language falls back to fr, and both steps notify once.
  void accountLanguageUntilSignOut() {
    MemoryPreferences prefs;
    LocaleController locale(prefs, platformLocales({QStringLiteral("fr-FR")}));
    QSignalSpy changed(&locale, &LocaleController::changed);
    locale.setAccountLocale(QStringLiteral("de"));
    QCOMPARE(locale.language(), QStringLiteral("de"));
    QCOMPARE(locale.selectedCode(), QStringLiteral("de"));
    QCOMPARE(changed.size(), 1);
    locale.setAccountLocale(std::nullopt);  // sign-out
    QCOMPARE(locale.language(), QStringLiteral("fr"));
    // An empty code here means that the automatic option is marked, not that the search found
    // nothing.
    QCOMPARE(chosenCode(locale), QString());
    QCOMPARE(changed.size(), 2);
  }

  // A stored "auto" is a choice in its own right and differs from having nothing stored: it holds
  // off the account's language, and since nothing visible changes there is no notice.
  void automaticChoiceIgnoresTheAccount() {
    MemoryPreferences prefs;
    prefs.setString(QStringLiteral("tavro.locale"), QStringLiteral("auto"));
    LocaleController locale(prefs, platformLocales({QStringLiteral("fr-FR")}));
    QSignalSpy changed(&locale, &LocaleController::changed);
    locale.setAccountLocale(QStringLiteral("de"));
    QCOMPARE(locale.language(), QStringLiteral("fr"));
    QCOMPARE(chosenCode(locale), QString());  // the automatic option
    QCOMPARE(changed.size(), 0);
  }

  // The order of precedence in full: the stored es wins over the account's de, which would have
  // won over the system's fr.
  void explicitChoiceWinsOverTheAccount() {
    MemoryPreferences prefs;
    prefs.setString(QStringLiteral("tavro.locale"), QStringLiteral("es"));
    LocaleController locale(prefs, platformLocales({QStringLiteral("fr-FR")}));
    locale.setAccountLocale(QStringLiteral("de"));
    QCOMPARE(locale.language(), QStringLiteral("es"));
    QCOMPARE(chosenCode(locale), QStringLiteral("es"));
  }

  // The account's code has to match a supported language exactly: pt-BR is refused although pt is
  // offered. The system's locales are treated more loosely, as de-CH gives de in this same test.
  void unsupportedAccountLocaleCountsAsNone_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("italian") << "it";
    QTest::newRow("portuguese with region") << "pt-BR";
    QTest::newRow("empty") << "";
  }
  void unsupportedAccountLocaleCountsAsNone() {
    QFETCH(QString, code);
    MemoryPreferences prefs;
    LocaleController locale(prefs, platformLocales({QStringLiteral("de-CH")}));
    QSignalSpy changed(&locale, &LocaleController::changed);
    locale.setAccountLocale(code);
    // The unsupported code is dropped and not kept for later. The language was de before and stays
    // de, so no notice goes out.
    QVERIFY(!locale.accountLocale());
    QCOMPARE(locale.language(), QStringLiteral("de"));
    QCOMPARE(changed.size(), 0);
  }

  // A stored code outside the supported languages is read as no choice at all, and with no system
  // language either, English is the last resort.
  void storedValueOutsideTheSixReadsAsNothing() {
    MemoryPreferences prefs;
    prefs.setString(QStringLiteral("tavro.locale"), QStringLiteral("it"));
    LocaleController locale(prefs, platformLocales({}));
    QVERIFY(!locale.choice());
    QCOMPARE(locale.language(), QStringLiteral("en"));
  }

  // Follows one controller through explicit, repeated, unsupported and automatic choices, counting
  // notices and writes separately, because a choice can be stored without changing the language in
  // effect.
  void selectStoresAndNotifiesOnlyOnChange() {
    MemoryPreferences prefs;
    LocaleController locale(prefs, platformLocales({QStringLiteral("fr-FR")}));
    locale.setAccountLocale(QStringLiteral("de"));
    QSignalSpy changed(&locale, &LocaleController::changed);

    // The language only the account supplied becomes an explicit choice.
    locale.select(QStringLiteral("de"));
    // The interface was already in German through the account, yet the change counts: from now on
    // the choice is stored and would survive a sign-out.
    QCOMPARE(prefs.getString(QStringLiteral("tavro.locale")), QStringLiteral("de"));
    QCOMPARE(changed.size(), 1);

    locale.select(QStringLiteral("de"));  // already held: no write, no notice
    QCOMPARE(prefs.writeCount(QStringLiteral("tavro.locale")), 1);
    QCOMPARE(changed.size(), 1);

    locale.select(QStringLiteral("it"));  // outside the six: automatic
    QCOMPARE(prefs.getString(QStringLiteral("tavro.locale")), QStringLiteral("auto"));
    // The account still says de, but automatic leads to the system's fr, for the same reason as
    // with a stored "auto".
    QCOMPARE(locale.language(), QStringLiteral("fr"));
    QCOMPARE(changed.size(), 2);

    // An empty code means automatic, which the unsupported "it" has already brought about. The
    // writes stay at two: one for de and one for auto.
    locale.select(QString());  // the automatic option again
    QCOMPARE(prefs.writeCount(QStringLiteral("tavro.locale")), 2);
  }

  void optionsListTheLanguagesAfterTheAutomaticOne() {
    MemoryPreferences prefs;
    LocaleController locale(prefs, platformLocales({QStringLiteral("pt-BR")}));
    locale.select(QStringLiteral("ar"));
    const QList<tavro::LanguageOption> options = locale.options()->records();
    QStringList codes;
    for (const tavro::LanguageOption& option : options) codes << option.code;
    // The automatic entry comes first with an empty code, and the languages follow in a fixed
    // order that doesn't depend on the system or on the choice.
    QCOMPARE(codes, (QStringList{QString(), "fr", "en", "es", "pt", "de", "ar"}));
    // The automatic option names the system's language while another is chosen.
    QCOMPARE(options.first().name, QString::fromUtf8("Português"));
    QCOMPARE(chosenCode(locale), QStringLiteral("ar"));
  }

  // A new choice changes the two rows whose `chosen` differs, and the
  // language property notifies only when the language in effect changes.
  void choiceChangesTwoOptionRows() {
    MemoryPreferences prefs;
    LocaleController locale(prefs, platformLocales({QStringLiteral("fr-FR")}));
    tavro::LanguageOptionListModel& options = *locale.options();
    QSignalSpy rows(&options, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&options, &QAbstractItemModel::modelReset);
    QSignalSpy language(&locale, &LocaleController::languageChanged);
    QSignalSpy selected(&locale, &LocaleController::selectedChanged);
    locale.select(QStringLiteral("fr"));  // the system's language, now chosen
    // French was already in effect through the system, so the language doesn't change; what
    // changes is the selection, from automatic to fr.
    QCOMPARE(language.size(), 0);
    QCOMPARE(selected.size(), 1);
    // The mark leaves row 0 and arrives at row 1, one signal for each, and the automatic row goes
    // first.
    QCOMPARE(rows.size(), 2);
    for (const QList<QVariant>& change : rows)
      QCOMPARE(change.at(2).value<QList<int>>(), QList<int>{tavro::LanguageOptionListModel::ChosenRole});
    QCOMPARE(rows.at(0).at(0).toModelIndex().row(), 0);  // automatic
    QCOMPARE(rows.at(1).at(0).toModelIndex().row(), 1);  // fr
    QCOMPARE(reset.size(), 0);
    locale.select(QStringLiteral("ar"));
    // Now the language does change, from fr to ar. Two more rows are touched, fr losing the mark
    // and ar gaining it, which brings the total to four.
    QCOMPARE(language.size(), 1);
    QCOMPARE(rows.size(), 4);
  }

  // The label is "Automatic" in the interface's language while no language is chosen, and the
  // chosen language's own name, such as "Deutsch", afterwards.
  void settingLabel() {
    MemoryPreferences prefs;
    tavro::L10n scope(QStringLiteral("en"));
    LocaleController locale(prefs, platformLocales({QStringLiteral("fr-FR")}));
    QCOMPARE(tavro::languageSettingLabel(*scope.l10n(), locale), QStringLiteral("Automatic"));
    locale.select(QStringLiteral("de"));
    QCOMPARE(tavro::languageSettingLabel(*scope.l10n(), locale), QStringLiteral("Deutsch"));
    QCOMPARE(scope.l10n()->languageAutomaticDetail(QStringLiteral("Français")),
             QString::fromUtf8("Phone language (Français)"));
  }

  // A dash in the first two columns means that nothing is stored under that key. An unknown theme
  // and a missing one both end in auto, and a missing font in serif.
  void appearanceReadsItsPreferences_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("expectedTheme");
    QTest::addColumn<QString>("expectedFont");
    QTest::newRow("stored") << "dark"
                            << "legible"
                            << "dark"
                            << "legible";
    QTest::newRow("unknown theme, missing font") << "sepia"
                                                 << "-"
                                                 << "auto"
                                                 << "serif";
    QTest::newRow("nothing stored") << "-"
                                    << "-"
                                    << "auto"
                                    << "serif";
  }
  void appearanceReadsItsPreferences() {
    QFETCH(QString, theme);
    QFETCH(QString, font);
    QFETCH(QString, expectedTheme);
    QFETCH(QString, expectedFont);
    MemoryPreferences prefs;
    // The key is left out altogether for a dash, so the missing case is tested as such and not as
    // an unknown value.
    if (theme != QLatin1String("-")) prefs.setString(QStringLiteral("tavro.theme"), theme);
    if (font != QLatin1String("-")) prefs.setString(QStringLiteral("tavro.reply_font"), font);
    // This test has a theme controller of its own rather than the shared instance, so its mode and
    // font don't leak into other tests.
    tavro::ThemeController themeController(nullptr);
    AppearanceController appearance(prefs, &themeController);
    QCOMPARE(appearance.themeKey(), expectedTheme);
    QCOMPARE(appearance.replyFontKeyText(), expectedFont);
    // Creating the appearance controller is enough to pass the stored values on to the theme
    // controller; no further call is made in between.
    QCOMPARE(themeController.mode(), expectedTheme);
    QCOMPARE(themeController.replyFontKeyText(), expectedFont);
  }

  // Four calls but two notices: dark and sans are new, the second dark is already held, and the
  // unknown theme is ignored and leaves dark in place.
  void settingsChangeDrivesTheTheme() {
    MemoryPreferences prefs;
    tavro::ThemeController themeController(nullptr);
    AppearanceController appearance(prefs, &themeController);
    QSignalSpy changed(&appearance, &AppearanceController::changed);
    appearance.setThemeKey(QStringLiteral("dark"));
    appearance.setReplyFont(tavro::ReplyFont::sans);
    appearance.setThemeKey(QStringLiteral("dark"));
    appearance.setThemeKey(QStringLiteral("no-such-theme"));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(themeController.mode(), QStringLiteral("dark"));
    QVERIFY(themeController.dark());
    QCOMPARE(themeController.replyFontKeyText(), QStringLiteral("sans"));
    QCOMPARE(prefs.getString(QStringLiteral("tavro.theme")), QStringLiteral("dark"));
    QCOMPARE(prefs.getString(QStringLiteral("tavro.reply_font")), QStringLiteral("sans"));
    // The repeated dark and the unknown key are not written either, so the theme has been stored
    // once.
    QCOMPARE(prefs.writeCount(QStringLiteral("tavro.theme")), 1);
  }

  void accountAppearanceOverridesAndIsRemembered() {
    MemoryPreferences prefs;
    tavro::ThemeController themeController(nullptr);
    AppearanceController appearance(prefs, &themeController);
    QSignalSpy changed(&appearance, &AppearanceController::changed);

    // No appearance means "leave things as they are", not "go back to the defaults", and nothing
    // is written to the preferences.
    appearance.setAccountAppearance(std::nullopt);  // sign-out or no member: unchanged
    QCOMPARE(changed.size(), 0);
    QVERIFY(!prefs.contains(QStringLiteral("tavro.theme")));

    const tavro::Appearance light({.theme = tavro::ThemeChoice::light, .replyFont = tavro::ReplyFont::system});
    // The account's values reach the theme and are also written to the preferences, so they are
    // there at the next start before the account is known.
    appearance.setAccountAppearance(light);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(themeController.mode(), QStringLiteral("light"));
    QCOMPARE(themeController.replyFontKeyText(), QStringLiteral("system"));
    QCOMPARE(prefs.getString(QStringLiteral("tavro.theme")), QStringLiteral("light"));
    QCOMPARE(prefs.getString(QStringLiteral("tavro.reply_font")), QStringLiteral("system"));

    appearance.setAccountAppearance(light);  // same values: written, no notice
    QCOMPARE(changed.size(), 1);
  }

  // Changing the language touches three things that depend on each other: letter spacing, layout
  // direction and the text catalog. The styles read the spacing when they are rebuilt, and whoever
  // reacts to the new catalog expects the direction to be right already, so the order is tested
  // and not just the end state.
  void arabicMirrorsAndDropsTightSpacingBeforeTheThemesAreRebuilt() {
    MemoryPreferences prefs;
    tavro::L10n scope(QStringLiteral("en"));
    tavro::ThemeController themeController(nullptr);
    LocaleController locale(prefs, platformLocales({QStringLiteral("en-US")}));
    // This object ties the three together: it listens to the locale controller and applies a
    // language to the themes and the catalog. The test therefore calls nothing but select().
    tavro::TavroApp app(locale, themeController, scope);
    QVERIFY(tavro::TavroText::tightLetterSpacing());
    QVERIFY(!app.rightToLeft());
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    // Each handler notes the state at the moment its signal arrives. Looking at the state after
    // select() would not show whether the spacing or the direction was set too late.
    QStringList order;
    connect(&themeController, &tavro::ThemeController::stylesChanged, this,
            [&] { order << QStringLiteral("styles:%1").arg(tavro::TavroText::tightLetterSpacing()); });
    connect(&scope, &tavro::L10n::languageChanged, this, [&] {
      order << QStringLiteral("catalog:%1:%2")
                   .arg(scope.language())
                   .arg(QGuiApplication::layoutDirection() == Qt::RightToLeft ? "rtl" : "ltr");
    });

    locale.select(QStringLiteral("ar"));
    // The 0 says that tight spacing was already off when the styles were rebuilt, and "rtl" that
    // the layout was already mirrored when the catalog changed.
    QCOMPARE(order, (QStringList{"styles:0", "catalog:ar:rtl"}));
    QVERIFY(app.rightToLeft());
    QCOMPARE(app.language(), QStringLiteral("ar"));
    // The default QLocale follows too, so numbers and dates formatted without an explicit locale
    // use the new language.
    QCOMPARE(QLocale().language(), QLocale::Arabic);

    order.clear();
    // The way back keeps the same order. It also returns the layout direction, which belongs to
    // the whole process, to left-to-right.
    locale.select(QStringLiteral("fr"));
    QCOMPARE(order, (QStringList{"styles:1", "catalog:fr:ltr"}));
    QVERIFY(!app.rightToLeft());
  }
};

// The layout direction is a property of QGuiApplication, so this test uses the main that creates a
// graphical application.
QTEST_MAIN(TestLocaleAppearance)
#include "tst_locale_appearance.moc"
