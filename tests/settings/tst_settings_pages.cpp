// The settings pages offscreen against the fake service: the profile form
// (changes, null for a cleared field, the service's field errors, the
// preferences' maximum), the appearance and language choices, the account's
// password change, session revoking and deletion, the data export and
// deleting every conversation; passwords never in a diagnostic line, late
// answers after the window closed touch nothing. With TAVRO_SCREENSHOT_DIR
// set (under Xvfb), pictures of the profile, appearance and account pages.

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include "api/account_api.h"
#include "api/api_exception.h"
#include "settings/change_password_controller.h"
#include "settings/delete_account_controller.h"
#include "settings/appearance_section_controller.h"
#include "settings/data_section_controller.h"
#include "settings/profile_section_controller.h"
#include "settings/settings_screen.h"
#include "support/screen_test.h"
#include "util/file_export.h"
#include "util/file_export_io.h"
#include "util/links.h"

using tavro::Json;
using tavro::test::SettingsScreen;
using tavro::test::Who;
namespace fake = tavro::fake;

namespace {

// A Qt message handler is a plain function pointer and cannot capture, so the lines it receives
// are gathered in a global.
QStringList g_lines;
void captureLine(QtMsgType, const QMessageLogContext&, const QString& line) { g_lines << line; }

// Keeps overwriting `body` while it walks the requests, so the last one with that method wins.
// With no match it returns a default Json, which lets callers poll it with QTRY_COMPARE until the
// request arrives.
Json lastBody(const SettingsScreen& s, const std::string& method, const std::string& path) {
  Json body;
  for (const fake::Request& r : s.svc.requestsTo(path))
    if (r.method == method) body = r.json();
  return body;
}

// Bodies are compared as text so that a failing QCOMPARE prints both JSON values.
QString dumped(const Json& value) { return QString::fromStdString(value.dump()); }

}  // namespace

// Tests either drive the pages through the window, pressing items by object name, or build a form
// controller alone and give it the fixture's session. In both cases the proof is what the fake
// service received, together with the error texts and the snack bar. Request counts are absolute,
// so an extra request fails a test just as a missing one does.
class TestSettingsPages : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  TestSettingsPages() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private:
  // Waits for the page's controller of type T, which exists only once the section has been loaded
  // in the window. It returns the first one found, or null after recording the failure.
  template <class T>
  T* controller(SettingsScreen& s) {
    T* found = nullptr;
    // QTRY_VERIFY leaves its function with a bare `return`, which a function returning a pointer
    // cannot contain; the void lambda gives it one to leave.
    [&] { QTRY_VERIFY((found = s.window->findChild<T*>()) != nullptr); }();
    return found;
  }

 private slots:
  // QtTest calls this before each test and each data row. The language, theme, font and snack bar
  // live outside the SettingsScreen, so one test's choices would otherwise show in the next:
  // selectedThemeIsStillSent, for one, needs to start on the automatic theme.
  void init() {
    app_->locale.select(QStringLiteral("en"));
    app_->appearance.setTheme(tavro::ThemeChoice::auto_);
    app_->appearance.setReplyFont(tavro::ReplyFont::serif);
    tavro::SnackHost::instance()->hide();
  }

  // Profile

  void profileSendsOnlyChanges() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("profile")));
    auto* profile = controller<tavro::ProfileSectionController>(s);
    QVERIFY(!profile->dirty());
    QVERIFY(!s.any(QStringLiteral("profil-enregistrer"))->isEnabled());
    // Compared trimmed: a trailing space changes nothing.
    profile->setName(profile->name() + u' ');
    QVERIFY(!profile->dirty());
    profile->setOccupation(QStringLiteral("Designer"));
    QVERIFY(profile->dirty());
    QTRY_VERIFY(s.any(QStringLiteral("profil-enregistrer"))->isEnabled());
    s.shoot(app_->locale, QStringLiteral("settings-profile"));
    QVERIFY(s.press(QStringLiteral("profil-enregistrer")));
    QTRY_COMPARE(s.snack(), l10n().profileSaved());
    // The whole list is compared, so a second notice for the same save would fail here.
    QCOMPARE(s.notices.texts, QStringList{l10n().profileSaved()});
    QVERIFY(!profile->dirty());
    QCOMPARE(dumped(lastBody(s, "PATCH", "/api/me")["occupation"]), dumped(Json("Designer")));
    // A cleared field is sent as null, which clears it on the service.
    profile->setOccupation(QString());
    // Saved through the controller this time, so the wait is on `saving` rather than on a snack
    // text that is the same as before.
    profile->save();
    QTRY_VERIFY(!profile->saving());
    const Json body = lastBody(s, "PATCH", "/api/me");
    // Presence is checked before null, because a body that leaves the key out must fail too.
    QVERIFY(body.contains("occupation") && body["occupation"].is_null());
    // The name travels with the cleared field, without the trailing space added above.
    QCOMPARE(dumped(body["name"]), dumped(Json("Demo")));
  }

  void profileBlankNameIsRefusedHere() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("profile")));
    auto* profile = controller<tavro::ProfileSectionController>(s);
    profile->setName(QStringLiteral("   "));
    profile->save();
    // The error is there as soon as save() returns, with no wait: the blank name is caught before
    // a request is made, which the count of zero confirms.
    QCOMPARE(profile->nameError(), l10n().validationNameRequired());
    QCOMPARE(s.requests("PATCH", "/api/me"), size_t(0));
  }

  void profileFieldErrorShowsUnderItsField() {
    SettingsScreen s(1200, 900);
    // The service names its field `display_name` and gives a list of messages for it; the
    // controller has to bring that to displayNameError, and the page to the line under the field.
    s.svc.on("PATCH", "/api/me",
             fake::Response::json({{"message", "Invalid."}, {"errors", {{"display_name", {"Too long."}}}}}, 422));
    QVERIFY(s.push(QStringLiteral("profile")));
    auto* profile = controller<tavro::ProfileSectionController>(s);
    profile->setDisplayName(QStringLiteral("Someone"));
    profile->save();
    QTRY_VERIFY(!profile->saving());
    QCOMPARE(profile->displayNameError(), QStringLiteral("Too long."));
    QTRY_COMPARE(s.any(QStringLiteral("profil-appel-erreur"))->property("text").toString(), QStringLiteral("Too long."));
    // An error shown under its field is not repeated in the snack bar or as a notice.
    QCOMPARE(s.snack(), QString());
    QVERIFY(s.notices.isEmpty());
    // The next attempt clears it first.
    s.svc.on("PATCH", "/api/me", fake::Response::error(500, "boom"));
    // A 500 carries no field errors, so "Too long." can disappear only if the new attempt cleared
    // it.
    profile->save();
    QTRY_VERIFY(!profile->saving());
    QCOMPARE(profile->displayNameError(), QString());
    // Formatted with an empty reason, the message is reduced to its fixed beginning, so the check
    // does not depend on the wording of the reason.
    QVERIFY(s.snack().startsWith(l10n().saveFailed(QString())));
    // A refusal of the service, not a plain message.
    QCOMPARE(s.notices.failures.size(), 1);
    QCOMPARE(s.notices.failures.first().message(), s.snack());
  }

  void profileDisplayNameHint_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    // Leading spaces are skipped and the first word kept: "  Ana Maria " suggests "Ana".
    QTest::newRow("first word") << QStringLiteral("  Ana Maria ") << QStringLiteral("Ana");
    QTest::newRow("blank") << QStringLiteral("   ") << QString();
  }
  void profileDisplayNameHint() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    tavro::ProfileSectionController profile;
    profile.setName(name);
    // An empty `hint` in the table stands for the general hint text, which is shown when the name
    // offers no word.
    QCOMPARE(profile.displayNameHint(), hint.isEmpty() ? l10n().profileDisplayNameHint() : hint);
  }

  void profilePreferencesStopAtTheMaximum() {
    tavro::ProfileSectionController profile;
    // One character below the maximum: not full yet, and the counter shows 2,999.
    profile.setPreferences(QString(2999, u'a'));
    QVERIFY(!profile.counterFull());
    // The text starts with the left-to-right mark, which keeps the two numbers in this order
    // inside right-to-left text such as the Arabic interface.
    QCOMPARE(profile.counter(), QStringLiteral("\u200E2,999 / 3,000"));
    // One character too many is cut rather than refused: 3,001 go in, 3,000 stay, and the counter
    // counts what stayed.
    profile.setPreferences(QString(3001, u'a'));
    QCOMPARE(profile.preferences().size(), 3000);
    QVERIFY(profile.counterFull());
    QCOMPARE(profile.counter(), QStringLiteral("\u200E3,000 / 3,000"));
  }

  void profileAnswerAfterTheWindowClosedTouchesNothing() {
    SettingsScreen s(1200, 900);
    // The request reaches the service but its answer waits there, which lets the test close the
    // window between the two.
    s.svc.holdAnswers("PATCH", "/api/me");
    QVERIFY(s.push(QStringLiteral("profile")));
    auto* profile = controller<tavro::ProfileSectionController>(s);
    profile->setOccupation(QStringLiteral("Late"));
    profile->save();
    // The request must have arrived before the window closes; otherwise this would test a request
    // that was never sent.
    QTRY_COMPARE(s.svc.heldAnswers(), 1);
    tavro::SettingsLauncher::instance()->close();
    // Deferred deletions are run now, so that the page and its controller are gone before the
    // answer is released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.svc.releaseAnswers();
    // The session outlives the page and still takes in the new user; only the page's own reaction,
    // the snack, must not come.
    QTRY_COMPARE(s.session->user()->occupation().value_or(QString()), QStringLiteral("Late"));
    // Gives a late callback the time to run, since an empty snack bar checked at once would prove
    // nothing.
    tavro::test::settle();
    QCOMPARE(s.snack(), QString());
  }

  // Appearance and language

  void fontCardsPerLine_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    // The two widths sit on either side of the limit: 439 still gives two columns, 440 gives four.
    QTest::newRow("439") << 439.0 << 2;
    QTest::newRow("440") << 440.0 << 4;
  }
  void fontCardsPerLine() {
    QFETCH(double, width);
    QFETCH(int, columns);
    QCOMPARE(tavro::AppearanceSectionController::fontColumns(width), columns);
  }

  void selectedThemeIsStillSent() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("appearance")));
    QTRY_VERIFY(s.visible(QStringLiteral("theme-auto")));
    s.shoot(app_->locale, QStringLiteral("settings-appearance"));
    // init() has already chosen the automatic theme, so this press changes nothing locally and
    // must send its PATCH all the same.
    QVERIFY(s.press(QStringLiteral("theme-auto")));
    QTRY_COMPARE(s.requests("PATCH", "/api/me"), size_t(1));
    QCOMPARE(dumped(lastBody(s, "PATCH", "/api/me")), dumped(Json({{"theme", "auto"}})));
    QCOMPARE(app_->appearance.theme(), tavro::ThemeChoice::auto_);
    QVERIFY(s.press(QStringLiteral("theme-dark")));
    // Checked without waiting: the theme applies on the press itself, before the service has
    // answered.
    QCOMPARE(app_->appearance.theme(), tavro::ThemeChoice::dark);
    QTRY_COMPARE(s.requests("PATCH", "/api/me"), size_t(2));
    // The list's row follows at once.
    QTRY_COMPARE(s.state()->card(0).at(1).value, l10n().themeDark());
  }

  void pageTextsFollowALanguageSwitch() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("appearance")));
    QTRY_VERIFY(s.visible(QStringLiteral("theme-dark")));
    app_->locale.select(QStringLiteral("de"));
    // Fetched after the switch, so these are the German texts the page is expected to show.
    const tavro::AppLocalizations& german = *tavro::L10n::instance()->l10n();
    QCOMPARE(s.any(QStringLiteral("theme-dark"))->property("label").toString(), german.themeDark());
    QCOMPARE(s.any(QStringLiteral("police-legible"))->property("label").toString(), german.fontLegible());
    // The second row of the first card shows the current theme, automatic since init(); its text
    // must follow the language as well.
    QCOMPARE(s.state()->card(0).at(1).value, german.themeAuto());
    app_->locale.select(QStringLiteral("en"));
  }

  void onlyTheLastFontAnswerIsAdopted() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("appearance")));
    auto* appearance = controller<tavro::AppearanceSectionController>(s);
    s.svc.holdAnswers("PATCH", "/api/me");
    appearance->chooseFont(QStringLiteral("sans"));
    appearance->chooseFont(QStringLiteral("legible"));
    // The local choice follows the last call at once, while neither answer has come.
    QCOMPARE(app_->appearance.replyFont(), tavro::ReplyFont::legible);
    // Both requests have to be in flight together, otherwise the first answer could not arrive
    // after the second choice.
    QTRY_COMPARE(s.svc.heldAnswers(), 2);
    s.svc.releaseAnswers();
    // The user may have no appearance until an answer is adopted, hence the null check before the
    // font is read.
    QTRY_VERIFY(s.session->user()->appearance() &&
                s.session->user()->appearance()->replyFont() == tavro::ReplyFont::legible);
    // Checking again after everything has settled catches a "sans" answer adopted after "legible",
    // which the wait above would miss.
    tavro::test::settle();
    QCOMPARE(s.session->user()->appearance()->replyFont(), tavro::ReplyFont::legible);
    QCOMPARE(app_->appearance.replyFont(), tavro::ReplyFont::legible);
    QTRY_VERIFY(s.visible(QStringLiteral("apercu-police")));
  }

  void automaticLanguageSendsNull() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("language")));
    QTRY_VERIFY(s.visible(QStringLiteral("langue-fr")));
    QVERIFY(s.press(QStringLiteral("langue-fr")));
    // Waiting for this body puts the French request before the next press, so the count of two
    // below covers one request for each choice.
    QTRY_COMPARE(dumped(lastBody(s, "PATCH", "/api/me")), dumped(Json({{"locale", "fr"}})));
    QVERIFY(s.press(QStringLiteral("langue-auto")));
    QTRY_COMPARE(s.requests("PATCH", "/api/me"), size_t(2));
    const Json body = lastBody(s, "PATCH", "/api/me");
    // For the service, automatic is a null locale, not the word "auto" and not a missing key.
    QVERIFY(body.contains("locale") && body["locale"].is_null());
    // On the device the choice is stored as the word "auto", unlike the null sent to the service.
    QCOMPARE(app_->prefs.getString(QStringLiteral("tavro.locale")).value_or(QString()), QStringLiteral("auto"));
  }

  // Account

  void passwordChecks_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("tooShort");
    QTest::addColumn<bool>("mismatch");
    // Eight characters is the minimum: seven are refused even when both fields agree.
    QTest::newRow("7 characters") << QStringLiteral("1234567") << QStringLiteral("1234567") << true << false;
    QTest::newRow("8 characters") << QStringLiteral("12345678") << QStringLiteral("12345678") << false << false;
    // Passwords are compared exactly as typed, without trimming, so one trailing space is a
    // mismatch.
    QTest::newRow("trailing space") << QStringLiteral("12345678") << QStringLiteral("12345678 ") << false << true;
  }
  void passwordChecks() {
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(bool, tooShort);
    QFETCH(bool, mismatch);
    SettingsScreen s(1200, 900);
    tavro::ChangePasswordController form;
    form.setSession(s.session.get());
    form.setCurrent(QStringLiteral("demo-password"));
    form.setPassword(password);
    form.setConfirmation(confirmation);
    bool changed = false;
    connect(&form, &tavro::ChangePasswordController::changed, this, [&] { changed = true; });
    form.submit();
    // Both errors are set by the time submit() returns, so a refused form is checked without
    // waiting and must have sent nothing.
    QCOMPARE(form.passwordError(), tooShort ? l10n().validationPasswordShort() : QString());
    QCOMPARE(form.confirmationError(), mismatch ? l10n().passwordsMismatch() : QString());
    if (tooShort || mismatch) {
      QCOMPARE(s.requests("PUT", "/api/me/password"), size_t(0));
    } else {
      QTRY_VERIFY(changed);
      // The confirmation is sent along with the two passwords, so the service can compare them as
      // well.
      QCOMPARE(dumped(lastBody(s, "PUT", "/api/me/password")),
               dumped(Json({{"current_password", "demo-password"},
                            {"password", "12345678"},
                            {"password_confirmation", "12345678"}})));
    }
  }

  void enterSubmitsFromTheConfirmationOnly() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("account")));
    QTRY_VERIFY(s.visible(QStringLiteral("changer-mot-de-passe")));
    s.shoot(app_->locale, QStringLiteral("settings-account"));
    QVERIFY(s.press(QStringLiteral("changer-mot-de-passe")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("dialogue-mot-de-passe")));
    // The fields are filled in order, with Return after each. After the first two nothing may be
    // sent and the dialog must stay open; the third sends the single request counted below.
    for (const char* name : {"mot-de-passe-actuel", "nouveau-mot-de-passe", "confirmation-mot-de-passe"}) {
      QQuickItem* field = s.any(QString::fromLatin1(name));
      QVERIFY2(field, name);
      field->forceActiveFocus();
      tavro::test::keyClicks(s.window.get(),
                             QString::fromLatin1(name) == QLatin1String("mot-de-passe-actuel") ? QStringLiteral("demo-password")
                                                                                               : QStringLiteral("new-secret-1"));
      QTest::keyClick(s.window.get(), Qt::Key_Return);
      if (QString::fromLatin1(name) != QLatin1String("confirmation-mot-de-passe")) {
        QCOMPARE(s.requests("PUT", "/api/me/password"), size_t(0));
        QVERIFY(s.popupOpen(QStringLiteral("dialogue-mot-de-passe")));
      }
    }
    QTRY_COMPARE(s.requests("PUT", "/api/me/password"), size_t(1));
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("dialogue-mot-de-passe")));
    QCOMPARE(s.snack(), l10n().passwordChanged());
  }

  void wrongCurrentPasswordShowsUnderItsField() {
    SettingsScreen s(1200, 900);
    tavro::ChangePasswordController form;
    form.setSession(s.session.get());
    form.setCurrent(QStringLiteral("wrong-one"));
    form.setPassword(QStringLiteral("new-secret-1"));
    form.setConfirmation(QStringLiteral("new-secret-1"));
    form.submit();
    // Both conditions are awaited, because a form that has not begun is not submitting either.
    QTRY_VERIFY(!form.submitting() && !form.currentError().isEmpty());
    QCOMPARE(form.currentError(), QStringLiteral("The password is incorrect."));
    // The refusal belongs to the current password's field, so the general error stays empty.
    QCOMPARE(form.generalError(), QString());
  }

  void accountWithoutPasswordDeletesWithoutBody() {
    // The fixture empties the account's password and then refreshes the user, so the page knows
    // there is none to change or to ask for.
    SettingsScreen s(1200, 900, Who::noPassword);
    QVERIFY(s.push(QStringLiteral("account")));
    QTRY_VERIFY(s.visible(QStringLiteral("supprimer-compte")));
    QVERIFY(!s.visible(QStringLiteral("changer-mot-de-passe")));
    QVERIFY(s.press(QStringLiteral("supprimer-compte")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("dialogue-suppression-compte")));
    QVERIFY(!s.visible(QStringLiteral("mot-de-passe-suppression")));
    QVERIFY(s.press(QStringLiteral("suppression-confirmer")));
    QTRY_COMPARE(s.session->status(), tavro::SessionController::Status::signedOut);
    // The "?" tells a DELETE with an empty body from no DELETE at all: without a matching request
    // it would remain and fail the comparison.
    std::string body = "?";
    for (const fake::Request& r : s.svc.requestsTo("/api/me"))
      if (r.method == "DELETE") body = r.body;
    QCOMPARE(body, std::string());
    QCOMPARE(s.snack(), l10n().accountDeleted());
    // The end of the session closes the window and the dialog.
    QTRY_VERIFY(!s.open());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("dialogue-suppression-compte")));
  }

  void wrongPasswordForDeletionShowsUnderTheField() {
    SettingsScreen s(1200, 900);
    tavro::DeleteAccountController form;
    form.setSession(s.session.get());
    QVERIFY(form.withPassword());
    // Submitted empty first: the missing password is reported at once and no request leaves.
    form.submit();
    QCOMPARE(form.error(), l10n().validationPasswordRequired());
    QCOMPARE(s.requests("DELETE", "/api/me"), size_t(0));
    form.setPassword(QStringLiteral("wrong-one"));
    form.submit();
    QTRY_VERIFY(!form.busy() && !form.error().isEmpty());
    QCOMPARE(form.error(), QStringLiteral("The password is incorrect."));
    QCOMPARE(dumped(lastBody(s, "DELETE", "/api/me")), dumped(Json({{"password", "wrong-one"}})));
    // A wrong password refuses the deletion only; the session goes on.
    QCOMPARE(s.session->status(), tavro::SessionController::Status::signedIn);
  }

  void revokingAsksFirst() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("account")));
    QTRY_VERIFY(s.visible(QStringLiteral("supprimer-compte")));
    // The question is opened by calling the page's own function by name, and the same page serves
    // for both rounds.
    QObject* page = s.any(QStringLiteral("section-compte"));
    QMetaObject::invokeMethod(page, "askRevoke");
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    QVERIFY(s.press(QStringLiteral("confirmation-annuler")));
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("confirmation")));
    // Cancelling sends nothing, so the single request counted at the end comes from the second
    // round.
    QCOMPARE(s.requests("POST", "/api/me/sessions/revoke"), size_t(0));
    QMetaObject::invokeMethod(page, "askRevoke");
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    QVERIFY(s.press(QStringLiteral("confirmation-ok")));
    QTRY_COMPARE(s.snack(), l10n().sessionsRevoked());
    QCOMPARE(s.requests("POST", "/api/me/sessions/revoke"), size_t(1));
  }

  void passwordsStayOutOfDiagnostics() {
    SettingsScreen s(1200, 900);
    // An unusual text, unlikely to occur by chance. The new password is this one plus "!", so a
    // single search finds either of them.
    const QString secret = QStringLiteral("Zq-secret-4417");
    // A service that echoes what it was sent in its refusal.
    s.svc.on("PUT", "/api/me/password", [](const fake::Request& r) {
      return fake::Response::json({{"message", "Refused."}, {"input", r.json()}}, 500);
    });
    // Debug lines of all categories are switched on, so that the most talkative output is what
    // gets searched.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    g_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLine);
    tavro::ChangePasswordController form;
    form.setSession(s.session.get());
    form.setCurrent(secret);
    form.setPassword(secret + u'!');
    form.setConfirmation(secret + u'!');
    form.submit();
    QTRY_VERIFY(!form.submitting() && !form.generalError().isEmpty());
    QString what;
    // The same refusal is taken directly from the API as well, to search each text its exception
    // offers and not just what the form shows.
    const auto outcome = tavro::test::finish(tavro::AccountApi(s.session->api()).changePassword(secret, secret, secret));
    if (outcome.error) what = QString::fromUtf8(outcome.error->what()) + outcome.error->toString() + outcome.error->message();
    // The handler is put back before the checks, so that their own failures are printed as usual.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    // Without an error there would be no text to search and the next check would pass for nothing.
    QVERIFY(!what.isEmpty());
    QVERIFY2(!what.contains(secret), qPrintable(what));
    QVERIFY(!form.generalError().contains(secret));
    for (const QString& line : g_lines) QVERIFY2(!line.contains(secret), qPrintable(line));
  }

  // Data

  void exportsTwiceOnOneDay() {
    SettingsScreen s(1200, 900);
    QTemporaryDir folder;
    const tavro::FileSaver kept = tavro::fileSaver();
    // The saver is replaced by one that writes into the temporary folder without asking for a
    // place; the original is kept to be put back at the end.
    tavro::fileSaver() = [&](QByteArray bytes, QString name, QString, std::optional<QRectF>)
        -> QCoro::Task<tavro::SaveResult> {
      co_return tavro::SaveResult{tavro::SaveOutcome::saved, tavro::saveInto(folder.path(), bytes, name)};
    };
    QVERIFY(s.push(QStringLiteral("data")));
    auto* data = controller<tavro::DataSectionController>(s);
    // The last four characters, ".zip", are cut off so that " (2)" can be placed before them.
    const QString day = tavro::DataSectionController::exportFileName(QDate::currentDate()).chopped(4);
    QVERIFY(s.press(QStringLiteral("exporter-donnees")));
    QVERIFY(data->exporting());
    // Inert while it runs.
    data->exportData();
    QTRY_VERIFY(!data->exporting());
    QVERIFY(s.press(QStringLiteral("exporter-donnees")));
    QTRY_VERIFY(!data->exporting());
    tavro::fileSaver() = kept;
    // Three calls but two requests: the one made while the first export was running was ignored.
    QCOMPARE(s.requests("GET", "/api/me/export"), size_t(2));
    QStringList names = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    // The name that was taken gets " (2)" rather than being overwritten. It sorts first because a
    // space comes before a dot.
    QCOMPARE(names, QStringList({day + QStringLiteral(" (2).zip"), day + QStringLiteral(".zip")}));
    QCOMPARE(s.snack(), l10n().fileSaved(QDir(folder.path()).filePath(day + QStringLiteral(" (2).zip"))));
  }

  void exportRefused_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("told");
    // 401 and 419 end the session, which says so itself.
    QTest::newRow("unauthorized") << 401 << "unauthenticated" << false;
    QTest::newRow("session expired") << 419 << "session_expired" << false;
    QTest::newRow("server error") << 500 << "server_error" << true;
  }
  void exportRefused() {
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(bool, told);
    SettingsScreen s(1200, 900);
    s.svc.on("GET", "/api/me/export", fake::Response::error(status, code.toStdString()));
    QVERIFY(s.push(QStringLiteral("data")));
    auto* data = controller<tavro::DataSectionController>(s);
    // A 401 or 419 ends the session, which closes the window and may delete the controller during
    // the wait; the QPointer then turns null instead of dangling.
    QPointer<tavro::DataSectionController> alive(data);
    data->exportData();
    QTRY_VERIFY(!alive || !alive->exporting());
    // In the silent rows a message could still be on its way, so the test waits before looking for
    // one.
    tavro::test::settle();
    if (!told) {
      QCOMPARE(s.snack(), QString());
      QVERIFY(s.notices.isEmpty());
      return;
    }
    QCOMPARE(s.notices.failures.size(), 1);
    // The reason is the app's own text for a server error, set inside the export message; the
    // service's "server_error" is not shown.
    QCOMPARE(s.notices.failures.first().message(), l10n().exportFailed(l10n().errorServer()));
    QCOMPARE(s.snack(), l10n().exportFailed(l10n().errorServer()));
  }

  void legalRowsOpenTheSitePages() {
    SettingsScreen s(1200, 900);
    QList<QUrl> opened;
    bool opens = true;
    const tavro::UrlOpener kept = tavro::urlOpener;
    // Addresses are recorded instead of opened. `opens` is captured by reference, so changing it
    // later makes the same opener refuse.
    tavro::urlOpener = [&](QUrl address) -> QCoro::Task<bool> {
      opened << address;
      co_return opens;
    };
    QVERIFY(s.push(QStringLiteral("data")));
    QTRY_VERIFY(s.visible(QStringLiteral("legal-terms")));
    QVERIFY(s.press(QStringLiteral("legal-terms")));
    QTRY_COMPARE(opened.size(), 1);
    // The address carries the interface language, English here.
    QVERIFY2(opened.at(0).path().endsWith(QLatin1String("/en/legal/terms")), qPrintable(opened.at(0).toString()));
    QCOMPARE(s.snack(), QString());
    // A refused address says so.
    opens = false;
    QVERIFY(s.press(QStringLiteral("legal-aup")));
    QTRY_COMPARE(s.snack(), l10n().linkOpenFailed(opened.last().toString()));
    QVERIFY(opened.last().path().endsWith(QLatin1String("/legal/acceptable-use")));
    tavro::urlOpener = kept;
  }

  void deleteAllAsksFirst() {
    SettingsScreen s(1200, 900);
    QVERIFY(s.push(QStringLiteral("data")));
    QTRY_VERIFY(s.visible(QStringLiteral("supprimer-conversations")));
    // Cancelled, then dismissed: nothing is sent.
    QVERIFY(s.press(QStringLiteral("supprimer-conversations")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    QVERIFY(s.press(QStringLiteral("confirmation-annuler")));
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("confirmation")));
    QVERIFY(s.press(QStringLiteral("supprimer-conversations")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    QTest::keyClick(s.window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("confirmation")));
    // Counted after both ways out, the cancel button and Escape, so neither has sent anything.
    QCOMPARE(s.requests("DELETE", "/api/conversations"), size_t(0));
    // Escape closed the question alone; the settings window beneath it stays.
    QVERIFY(s.open());
    QVERIFY(s.press(QStringLiteral("supprimer-conversations")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    QVERIFY(s.press(QStringLiteral("confirmation-ok")));
    QTRY_COMPARE(s.snack(), l10n().allConversationsDeleted());
    // One request for three questions: only the confirmed one deletes.
    QCOMPARE(s.requests("DELETE", "/api/conversations"), size_t(1));
  }
};

TAVRO_APP_TEST_MAIN(TestSettingsPages)
#include "tst_settings_pages.moc"
