// Store-build texts: every failure code's explanation and remedy, the
// fallback of an unlisted code, one-line explanations of refused calls, status
// labels and headlines of partial and failed builds, checklist titles and
// hints, track names, and that every label exists in the six languages.
#include <QScopeGuard>
#include <QTest>

#include "support/json_parse.h"
#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "l10n/languages.h"
#include "store_builds/store_build_texts.h"

using namespace tavro;
using namespace tavro::storebuild;

// Lets the optional action travel through QTest's data tables as a column type. The macro
// specializes a global template, so it has to stand outside every namespace and spell the type out
// in full.
Q_DECLARE_METATYPE(std::optional<tavro::storebuild::BuildErrorAction>)

namespace {

using OptAction = std::optional<BuildErrorAction>;

}  // namespace

// Most tests here come as a pair: the `_data` slot fills a table and QTest runs the slot of the
// same name once per row. Expected texts are the exact English ones, so rewording the English
// catalogue means changing the rows too. `scope_` holds the language for the whole class, and a
// test that switches it must switch it back.
class TestStoreBuildTexts : public QObject {
  Q_OBJECT

  L10n scope_{QStringLiteral("en")};
  // Asked anew on each call rather than kept, so a test that changes the language of `scope_` gets
  // the matching catalogue from its next call.
  const AppLocalizations& l10n() const { return AppLocalizations::of(); }

 private slots:
  void errorTexts_data() {
    QTest::addColumn<QString>("code");  // "-": none
    QTest::addColumn<QString>("fallback");  // "-": none
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<OptAction>("action");
    QTest::newRow("google_app_missing")
        << "google_app_missing" << "-" << "The app doesn't exist in the Play Console yet"
        << "Google doesn't let anyone create an app for you. Create it once in the Play Console and send the first "
           "version yourself: the guide shows you how."
        << OptAction(BuildErrorAction::createGoogleApp);
    // A listed code keeps its own body even when a fallback is given: "X" must not show up
    // anywhere.
    QTest::newRow("listed code ignores the fallback")
        << "cancelled" << "X" << "Build cancelled" << "You stopped this build. Start it again whenever you like."
        << OptAction(BuildErrorAction::retry);
    // An empty `OptAction` means that no remedy is offered, here because only the next month
    // helps.
    QTest::newRow("quota offers nothing")
        << "quota_exceeded" << "-" << "Monthly limit reached"
        << "You've used all your builds for this month. They come back on the 1st of next month." << OptAction();
    QTest::newRow("icon_missing") << "icon_missing" << "-" << "Icon missing"
                                  << "Add a square image of at least 1024 × 1024 pixels in the app's look settings."
                                  << OptAction(BuildErrorAction::settings);
    QTest::newRow("apple_bundle_id_missing")
        << "apple_bundle_id_missing" << "-" << "Identifier not registered at Apple"
        << "Tap « Register the identifier at Apple »: Tavro does it for you in one tap. Then build again."
        << OptAction(BuildErrorAction::registerBundleId);
    // An unlisted code gets the general title, and the fallback takes the place of the general
    // body.
    QTest::newRow("unlisted with fallback") << "zip_error" << "X" << "Something went wrong" << "X" << OptAction();
    // Differs from the listed "timeout" only in its capital, and so has to end up with the general
    // text.
    QTest::newRow("case matters") << "Timeout" << "-" << "Something went wrong"
                                  << "Try again. If the problem persists, contact Tavro support." << OptAction();
    QTest::newRow("no code, no fallback") << "-" << "-" << "Something went wrong"
                                          << "Try again. If the problem persists, contact Tavro support."
                                          << OptAction();
  }
  void errorTexts() {
    QFETCH(QString, code);
    QFETCH(QString, fallback);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(OptAction, action);
    // Turns the table's "-" into an absent value, which keeps "not given" distinct from an empty
    // string.
    const auto opt = [](const QString& s) { return s == QLatin1String("-") ? std::nullopt : std::optional(s); };
    const BuildErrorText text = buildErrorText(l10n(), opt(code), opt(fallback));
    QCOMPARE(text.title, title);
    QCOMPARE(text.body, body);
    QVERIFY(text.action == action);
  }

  // The text of an unlisted code serves as the yardstick: a code that gets the same title has no
  // text of its own in that language. Titles must also differ from one another, so that a user can
  // tell two failures apart.
  void everyCodeHasItsOwnTitleInEveryLanguage() {
    // Written out by hand, so a new code is covered only once it is added here.
    const char* codes[] = {"source_missing", "icon_missing", "quota_exceeded", "account_invalid",
                           "google_app_missing", "google_permission_denied", "google_version_code_used",
                           "apple_app_missing", "apple_bundle_id_missing", "apple_permission_denied",
                           "signing_failed", "build_failed", "upload_failed", "publish_failed", "timeout",
                           "cancelled", "runner_unavailable", "runner_error", "stack_unsupported",
                           "account_required", "build_disabled", "account_in_use"};
    for (const char* language : {"ar", "de", "en", "es", "fr", "pt"}) {
      // Each catalogue is looked up directly and owned for one round of the loop, which leaves the
      // language of `scope_` alone.
      const std::unique_ptr<AppLocalizations> catalog = lookupAppLocalizations(QLocale(QString::fromLatin1(language)));
      const BuildErrorText unknown = buildErrorText(*catalog, QStringLiteral("?"));
      QSet<QString> titles;
      for (const char* code : codes) {
        const BuildErrorText text = buildErrorText(*catalog, QString::fromLatin1(code));
        QVERIFY2(text.title != unknown.title && !text.body.isEmpty(), code);
        titles.insert(text.title);
      }
      // The set drops duplicates: if two of the 22 codes shared a title, it would hold 21.
      QCOMPARE(titles.size(), int(std::size(codes)));
    }
  }

  void apiErrorTexts_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    // The one-line form joins the title and body that `errorTexts` expects for this code with a
    // full stop and a space.
    QTest::newRow("build code") << 409 << "google_app_missing"
                                << "The app doesn't exist in the Play Console yet. Google doesn't let anyone create "
                                   "an app for you. Create it once in the Play Console and send the first version "
                                   "yourself: the guide shows you how.";
    QTest::newRow("refusal code") << 503 << "build_disabled"
                                  << "Tavro Build is taking a short break. Building apps is temporarily unavailable. "
                                     "Your apps, accounts and files are safe: please try again a little later.";
    // An empty text marks a row whose expected value can't be written here: the test takes it from
    // the exception's own message instead.
    QTest::newRow("other code: the client's text") << 404 << "not_found" << "";
  }
  void apiErrorTexts() {
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(QString, text);
    const ApiException error = ApiException::fromResponse(status, Json{{"code", code.toStdString()}});
    QCOMPARE(buildApiErrorText(l10n(), error), text.isEmpty() ? error.message(l10n()) : text);
    // A network failure carries no code from the service, so the client's message must come
    // through unchanged. It doesn't depend on the row and is checked again with each one.
    const ApiException network = ApiException::network(QStringLiteral("https://api.example.com"));
    QCOMPARE(buildApiErrorText(l10n(), network), network.message(l10n()));
  }

  void statusAndHeadline_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("subLine");
    // The build's status is "failed", yet one target ended "ok", and that turns both label and
    // headline into "Partly done". The title of `publish_failed` isn't used.
    QTest::newRow("partial") << R"({"id": 1, "status": "failed", "error_code": "publish_failed",
        "results": {"google": {"status": "ok"}, "apple": {"status": "failed"}}})"
                             << "Partly done" << "Partly done" << "Some files are ready, others failed. See the details below.";
    QTest::newRow("failed: the code's title, never the message")
        << R"({"id": 1, "status": "failed", "error_code": "signing_failed", "error_message": "exit 65"})"
        << "Failed" << "The build failed" << "Signing failed";
    // The raw "exit 65" stays hidden here too: the general title fills the line below the
    // headline.
    QTest::newRow("failed with an unknown code") << R"({"id": 1, "status": "failed", "error_code": "zzz",
        "error_message": "exit 65"})" << "Failed" << "The build failed" << "Something went wrong";
    // With no status in the JSON, the build reads as queued.
    QTest::newRow("queued") << R"({"id": 1})" << "Queued" << "Your build is about to start"
                            << "It is waiting for a free build machine, usually less than a minute.";
    QTest::newRow("cancelled") << R"({"id": 1, "status": "cancelled"})" << "Cancelled" << "Build cancelled"
                               << "Nothing was published. A build cancelled before it started isn't counted.";
  }
  void statusAndHeadline() {
    QFETCH(QString, json);
    QFETCH(QString, status);
    QFETCH(QString, headline);
    QFETCH(QString, subLine);
    const StoreBuild build = StoreBuild::fromJson(parse(json));
    QCOMPARE(buildStatusText(l10n(), build), status);
    const auto [head, sub] = buildHeadline(l10n(), build);
    QCOMPARE(head, headline);
    QCOMPARE(sub, subLine);
  }

  void checklistTitlesAndHints_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hint");  // "-": none
    QTest::newRow("stack missing") << R"({"key": "stack", "status": "missing"})" << "Creation that can be built"
                                   << "Tavro Build compiles web pages (HTML), React and Flutter projects. Ask Tavro to "
                                      "rewrite your creation in one of these, then try again.";
    // The same key as above, but a passed check needs no advice, so the hint disappears.
    QTest::newRow("stack ok") << R"({"key": "stack", "status": "ok"})" << "Creation that can be built" << "-";
    QTest::newRow("stack ok with a detail") << R"({"key": "stack", "status": "ok", "detail": "React 18"})"
                                            << "Creation that can be built" << "React 18";
    // For an unlisted key the detail becomes the title, and the hint is then absent rather than
    // saying the same thing twice.
    QTest::newRow("unlisted with a detail") << R"({"key": "privacy", "status": "missing", "detail": "Add a policy"})"
                                            << "Add a policy" << "-";
    QTest::newRow("unlisted without") << R"({"key": "privacy", "status": "missing"})" << "Other check" << "-";
    // An "error" status brings up the advice as well, not just "missing".
    QTest::newRow("keystore error") << R"({"key": "keystore", "status": "error"})" << "Android signing key"
                                    << "Create it in one tap: Google Play recognizes your updates by this key.";
  }
  void checklistTitlesAndHints() {
    QFETCH(QString, json);
    QFETCH(QString, title);
    QFETCH(QString, hint);
    const ChecklistItem item = ChecklistItem::fromJson(parse(json));
    QCOMPARE(checklistTitle(l10n(), item), title);
    // Maps an absent hint to the table's "-". An empty hint would not match it, so the two can't
    // be confused.
    QCOMPARE(checklistHint(l10n(), item).value_or(QStringLiteral("-")), hint);
  }

  void labels() {
    QCOMPARE(googleTrackName(l10n(), std::nullopt), QStringLiteral("Internal testing"));
    // A track the program doesn't know is named like no track at all.
    QCOMPARE(googleTrackName(l10n(), QStringLiteral("nightly")), QStringLiteral("Internal testing"));
    QCOMPARE(googleTrackName(l10n(), QStringLiteral("beta")), QStringLiteral("Open testing"));
    QCOMPARE(checklistActionLabel(l10n(), QStringLiteral("check_account")).value_or(QString()),
             QStringLiteral("Check the account"));
    // An action without a label gives an empty optional, not an empty string.
    QVERIFY(!checklistActionLabel(l10n(), QStringLiteral("choose_creation")));
    // 125400 ms are 125.4 s: two minutes take 120 s, 5 s remain, and the last 400 ms don't show.
    QCOMPARE(buildDurationText(l10n(), 125400), QStringLiteral("2m 5s"));
    // A fifth of a second still reads "1s", never "0s". This is a minimum and not rounding up,
    // which would have made "2m 6s" of the duration above.
    QCOMPARE(buildDurationText(l10n(), 200), QStringLiteral("1s"));
    QCOMPARE(stackLabel(l10n(), QStringLiteral("flutter")), QStringLiteral("Flutter"));
    QCOMPARE(accountStatusText(l10n(), AccountStatus::invalid), QStringLiteral("Refused"));
    QCOMPARE(checkStatusText(l10n(), CheckStatus::skipped), QStringLiteral("Not needed"));
    QCOMPARE(buildStepTitle(l10n(), BuildStep::signing), QStringLiteral("Signing"));
    QCOMPARE(buildTargetHelp(l10n(), BuildTarget::iosIpa), QStringLiteral("For TestFlight and the App Store."));
  }

  // A title "name · version" runs in the interface's direction whichever
  // script the name is in, so the version's parenthesis stays in place.
  void namedLineFollowsTheInterface_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    QTest::newRow("Arabic, Latin name") << QStringLiteral("ar") << QStringLiteral("Café Crème");
    QTest::newRow("Arabic, Arabic name") << QStringLiteral("ar") << QStringLiteral("مقهى");
    QTest::newRow("English, Arabic name") << QStringLiteral("en") << QStringLiteral("مقهى");
    QTest::newRow("English, Latin name") << QStringLiteral("en") << QStringLiteral("Café Crème");
  }
  void namedLineFollowsTheInterface() {
    QFETCH(QString, language);
    QFETCH(QString, name);
    // Has to come before the calls to `l10n()` below, which would otherwise return the English
    // catalogue.
    scope_.setLanguage(language);
    // A failed QCOMPARE or QVERIFY returns from the function at once. The guard brings English
    // back on that path too, so later tests don't compare against Arabic texts.
    const auto restore = qScopeGuard([this] { scope_.setLanguage(QStringLiteral("en")); });
    const QString version = l10n().storeBuildVersionNumber(QStringLiteral("1.0.0"), 1);
    const QString line = namedLine(l10n(), name, version);
    // Qt judges the direction from the characters of the line itself. "Café Crème" at the start of
    // an Arabic line would make it left-to-right unless `namedLine` sets the direction.
    QCOMPARE(line.isRightToLeft(), language == QLatin1String("ar"));
    QVERIFY(line.contains(name));
    // Whatever `namedLine` adds to steer the direction may not come between separator and version,
    // nor after the version.
    QVERIFY(line.endsWith(QStringLiteral(" · ") + version));
  }
};

// Only texts are checked, so a core application without a GUI is enough and the test runs without
// a display.
QTEST_GUILESS_MAIN(TestStoreBuildTexts)
#include "tst_store_build_texts.moc"
