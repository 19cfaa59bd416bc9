// The sign-in screen and the password step, loaded from their QML files
// offscreen over a real session against the fake service: the e-mail code
// from start to signed in, refusals under their fields, the resend wait,
// the human check's dialog, providers in a test browser, the guest start,
// the password step and the account screen over a guest session.

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QFontMetricsF>
#include <QScopeGuard>
#include <QTextLayout>

#include "demo/demo_accounts.h"
#include "fake_service.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "markdown/inline_text.h"
#include "services/tavro_app.h"
#include "services/appearance_controller.h"
#include "auth/auth_screen_controller.h"
#include "services/locale_controller.h"
#include "util/preferences.h"
#include "services/session_controller.h"
#include "services/token_store.h"
#include "support/api_test_support.h"
#include "support/memory_secure_storage.h"
#include "support/screen_fixture.h"
#include "support/screen_test.h"
#include "support/test_browser.h"
#include "support/test_support.h"
#include "theme/theme_controller.h"

using namespace tavro;

namespace {

using test::findItem;
using test::keyClicks;

struct Screen : test::ScreenFixture {
  explicit Screen(const char* qml = "AuthScreen { anchors.fill: parent; guestOffered: true; session: root.session }")
      : ScreenFixture(qml) {}
  AuthScreenController* auth() const { return find<AuthScreenController>(); }
};

}  // namespace

class TestAuthScreen : public test::ScreenTest {
  Q_OBJECT

 private slots:

  // From the start step to signed in with a code: the address is sent
  // trimmed, the code step names it, resend waits, a pasted "123 456"
  // verifies once.
  void codeSignIn() {
    test::WarningCollector warnings;
    Screen s;
    QVERIFY(s.shown("etape-depart"));
    QTRY_VERIFY(s.shown("fournisseur-google") && s.shown("fournisseur-github"));
    QVERIFY(!s.item("fournisseur-apple"));
    s.type("champ-courriel-connexion", "  a@b.co  ");
    QVERIFY(s.click("continuer-courriel"));
    QTRY_VERIFY(s.shown("etape-code"));
    QCOMPARE(QString::fromStdString(s.svc.requestsTo("/api/auth/email/start").at(0).json().value("email", "")),
             QString("a@b.co"));
    QVERIFY(s.auth()->codeSentText().contains("<b>a@b.co</b>"));
    QCOMPARE(s.text("code-dev-valeur"), QString("123456"));

    // Resend is inert during its wait.
    QCOMPARE(s.auth()->countdown(), 60);
    QCOMPARE(s.text("renvoyer-code"), l10n().authResendCodeIn(60));
    QVERIFY(!s.click("renvoyer-code"));
    s.auth()->resend();
    QCOMPARE(s.sent("/api/auth/email/start"), size_t(1));

    // A wrong code: its error, the field cleared for the next try.
    QQuickItem* field = s.item("champ-code");
    QVERIFY(field);
    field->forceActiveFocus();
    keyClicks(s.window.get(), "654321");
    QTRY_VERIFY(s.shown("erreur-code"));
    QCOMPARE(s.text("erreur-code"), QString("The code is invalid or has expired."));
    QCOMPARE(field->property("text").toString(), QString());

    // A pasted code with a blank verifies at once, once.
    QGuiApplication::clipboard()->setText("123 456");
    QMetaObject::invokeMethod(field, "paste");
    QTRY_COMPARE(s.session->status(), SessionStatus::signedIn);
    QCOMPARE(s.sent("/api/auth/email/verify"), size_t(2));
    QCOMPARE(s.session->user()->email(), QString("a@b.co"));
    QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
  }

  // Right to left, each provider button shows its logo at the start (right)
  // edge and its label beside it, never squeezed to nothing.
  void providerButtonsMirrorInArabic() {
    app_->locale.select(QStringLiteral("ar"));
    {
      Screen s;
      QTRY_VERIFY(s.shown("fournisseur-google") && s.shown("fournisseur-github"));
      for (const char* name : {"fournisseur-google", "fournisseur-github"}) {
        QQuickItem* button = s.item(QString::fromLatin1(name));
        QQuickItem* label = findItem(button, QStringLiteral("libelle-fournisseur"));
        QQuickItem* logo = findItem(button, QStringLiteral("logo-fournisseur"));
        QVERIFY(label && logo);
        QTRY_VERIFY2(label->width() > 0, name);
        const double logoCentre = logo->mapToItem(button, QPointF(logo->width() / 2, 0)).x();
        const double labelCentre = label->mapToItem(button, QPointF(label->width() / 2, 0)).x();
        QVERIFY2(logoCentre > labelCentre, name);
        QCOMPARE(button->width() - logo->mapToItem(button, QPointF(logo->width(), 0)).x(), 16.0);
      }
    }
    app_->locale.select(QStringLiteral("en"));
  }

  // The code step names the address in the sentence: in Arabic it stays one
  // piece, never broken at its hyphen, whatever the width of the line.
  void codeAddressStaysWholeInArabic() {
    app_->locale.select(QStringLiteral("ar"));
    const auto back = qScopeGuard([&] { app_->locale.select(QStringLiteral("en")); });
    Screen s;
    const QString address = QStringLiteral("billing-manual@tavro.app");
    s.type("champ-courriel-connexion", address);
    QVERIFY(s.click("continuer-courriel"));
    QTRY_VERIFY(s.shown("etape-code"));
    QQuickItem* sentence = s.item("code-envoye");
    QVERIFY(sentence);
    const QString shown = sentence->property("content").value<InlineText>().plainText();
    QString bare = shown;
    bare.remove(QChar(0x2060)).remove(QChar(0x200E));
    const qsizetype start = bare.indexOf(address);
    QVERIFY(start >= 0);
    // Where the address sits in the shown text, marks included.
    qsizetype from = -1, to = -1;
    for (qsizetype i = 0, plain = 0; i < shown.size(); ++i) {
      if (shown[i] == QChar(0x2060) || shown[i] == QChar(0x200E)) continue;
      if (plain == start) from = i;
      if (plain == start + address.size() - 1) to = i;
      ++plain;
    }
    const QFont font = sentence->property("font").value<QFont>();
    const qreal addressWidth = QFontMetricsF(font).horizontalAdvance(address);
    for (qreal width = addressWidth + 4; width < 900; width += 7) {
      QTextLayout layout(shown, font);
      QTextOption option;
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      option.setTextDirection(Qt::RightToLeft);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qsizetype end = line.textStart() + line.textLength();
        QVERIFY2(!(line.textStart() > from && line.textStart() <= to) && !(end > from && end <= to),
                 qPrintable(QStringLiteral("width %1").arg(width)));
      }
      layout.endLayout();
    }
  }

  void emailRefusals() {
    Screen s;
    // Local rules first: nothing is sent.
    QVERIFY(s.click("continuer-courriel"));
    QCOMPARE(s.text("erreur-courriel"), l10n().validationEmailRequired());
    s.type("champ-courriel-connexion", "a@b");
    QVERIFY(!s.shown("erreur-courriel"));  // an edit clears it
    QVERIFY(s.click("continuer-courriel"));
    QCOMPARE(s.text("erreur-courriel"), l10n().validationEmailInvalid());
    QCOMPARE(s.sent("/api/auth/email/start"), size_t(0));

    // A 422 naming the field shows under it, not in the box.
    s.svc.on("POST", "/api/auth/email/start",
             fake::Response::json({{"message", "Invalid."}, {"errors", {{"email", {"Domain refused."}}}}}, 422));
    s.type("champ-courriel-connexion", ".co");
    QVERIFY(s.click("continuer-courriel"));
    QTRY_COMPARE(s.text("erreur-courriel"), QString("Domain refused."));
    QVERIFY(!s.shown("erreur-connexion"));
    QVERIFY(s.shown("etape-depart"));

    // Any other refusal goes to the box.
    s.svc.clearRoutes();
    s.svc.on("POST", "/api/auth/email/start", fake::Response::error(429, "too_many_codes"));
    QVERIFY(s.click("continuer-courriel"));
    QTRY_VERIFY(s.shown("erreur-connexion"));
    QCOMPARE(s.text("erreur-connexion").isEmpty(), false);
    QCOMPARE(s.item("erreur-connexion")->property("text").toString(), l10n().authErrorTooManyCodes());
    QVERIFY(!s.auth()->busy());
  }

  // The service asks for the human check: the dialog shows while the browser
  // runs it; Cancel ends the request with the cancelled text.
  void humanCheckDialog() {
    Screen s;
    s.accounts().humanCheck = true;
    test::TestBrowser browser;
    browser.idle = true;
    s.type("champ-courriel-connexion", "a@b.co");
    QVERIFY(s.click("continuer-courriel"));
    QTRY_VERIFY(s.shownPopup("verification-navigateur"));
    QCOMPARE(browser.opened(), 1);
    QVERIFY(s.click("rouvrir-verification"));
    QCOMPARE(browser.opened(), 2);
    QVERIFY(s.click("annuler-verification"));
    QTRY_VERIFY(!s.shownPopup("verification-navigateur"));
    QTRY_COMPARE(s.text("erreur-connexion"), l10n().turnstileCancelled());
    QVERIFY(!s.auth()->busy());

    // This time the browser comes back with a token: on to the code step.
    browser.idle = false;
    browser.returnParameter = "redirect_uri";
    QVERIFY(s.click("continuer-courriel"));
    QTRY_VERIFY(s.shown("etape-code"));
    const auto sent = s.svc.requestsTo("/api/auth/email/start");
    QVERIFY(QString::fromStdString(sent.back().json().value("turnstile_token", "")).startsWith("check-"));
  }

  void providerSignIn() {
    Screen s;
    test::TestBrowser browser;
    // Refused with a cancellation: no message, usable again.
    s.accounts().providerError = "access_denied";
    QTRY_VERIFY(s.shown("fournisseur-github"));
    QVERIFY(s.click("fournisseur-github"));
    QTRY_VERIFY(!s.auth()->busy());
    QVERIFY(!s.shown("erreur-connexion"));
    // Refused for an unverified address: its text.
    s.accounts().providerError = "email_not_verified";
    QVERIFY(s.click("fournisseur-github"));
    QTRY_VERIFY(s.shown("erreur-connexion"));
    QCOMPARE(s.text("erreur-connexion"), l10n().authProviderEmailNotVerified());
    // A code: exchanged for a session.
    s.accounts().providerError.clear();
    QVERIFY(s.click("fournisseur-google"));
    QVERIFY(s.auth()->busy());
    QCOMPARE(s.auth()->providerInProgress(), QString("google"));
    QVERIFY(!s.item("fournisseur-github")->isEnabled());
    QTRY_COMPARE(s.session->status(), SessionStatus::signedIn);
    QCOMPARE(s.session->user()->email(), QString("ana@google.example"));
  }

  // The screen opens ready for the address; a provider sign-in waiting in the
  // browser says where to finish it and can be given up.
  void opensOnTheAddressAndAPendingProviderCancels() {
    Screen s;
    test::TestBrowser browser;
    browser.idle = true;
    QTRY_VERIFY(s.item("champ-courriel-connexion")->hasActiveFocus());
    QTRY_VERIFY(s.shown("fournisseur-google"));
    QVERIFY(!s.shown("fournisseur-annuler"));
    QVERIFY(s.click("fournisseur-google"));
    QTRY_COMPARE(browser.opened(), 1);
    QTRY_VERIFY(s.shown("fournisseur-annuler"));
    QCOMPARE(s.text("fournisseur-navigateur"), l10n().authProviderFinishInBrowser());
    QVERIFY(!s.item("fournisseur-github")->isEnabled());
    QVERIFY(s.click("fournisseur-annuler"));
    QTRY_VERIFY(!s.auth()->busy());
    QVERIFY(!s.shown("fournisseur-annuler"));
    QVERIFY(!s.shown("erreur-connexion"));
    QVERIFY(s.item("fournisseur-github")->isEnabled());
    QCOMPARE(s.session->status(), SessionStatus::signedOut);
  }

  void guestStart() {
    Screen s;
    {
      std::lock_guard lock(s.svc.state().lock());
      s.accounts().guestsLeft = 0;
    }
    QVERIFY(s.click("continuer-sans-compte"));
    QTRY_VERIFY(s.shown("erreur-connexion"));
    // The service's own words, in the informative look.
    QCOMPARE(s.text("erreur-connexion"), QString("Too many guest sessions."));
    QCOMPARE(s.item("erreur-connexion")->property("error").toBool(), false);
    {
      std::lock_guard lock(s.svc.state().lock());
      s.accounts().guestsLeft = -1;
    }
    QVERIFY(s.click("continuer-sans-compte"));
    QTRY_COMPARE(s.session->status(), SessionStatus::signedIn);
    QVERIFY(s.session->isGuest());
  }

  void passwordStep() {
    Screen s;
    s.type("champ-courriel-connexion", " demo@tavro.app ");
    QVERIFY(s.click("connexion-mot-de-passe"));
    QTRY_VERIFY(s.shown("etape-mot-de-passe"));
    QCOMPARE(s.text("champ-courriel"), QString("demo@tavro.app"));

    // Local rules: the password is required; spaces count as a password.
    QVERIFY(s.click("se-connecter"));
    QCOMPARE(s.text("erreur-mot-de-passe"), l10n().validationPasswordRequired());
    QCOMPARE(s.sent("/api/auth/login"), size_t(0));

    // The service's field message shows under its field, and no box.
    s.type("champ-mot-de-passe", "   ");
    QVERIFY(s.click("se-connecter"));
    QTRY_COMPARE(s.text("erreur-courriel"), QString("These credentials do not match our records."));
    QVERIFY(!s.shown("erreur-connexion"));
    QCOMPARE(QString::fromStdString(s.svc.requestsTo("/api/auth/login").at(0).json().value("password", "")),
             QString("   "));

    // A refusal without field messages: one box, cleared by the next try.
    s.svc.on("POST", "/api/auth/login", fake::Response::error(500, "boom"));
    QVERIFY(s.click("se-connecter"));
    QTRY_VERIFY(s.shown("erreur-connexion"));
    QCOMPARE(s.text("erreur-connexion"), l10n().errorServer());
    // The stale message under the field stays until the form is validated again.
    s.svc.clearRoutes();
    QQuickItem* password = s.item("champ-mot-de-passe");
    password->forceActiveFocus();
    QTest::keyClick(s.window.get(), Qt::Key_A, Qt::ControlModifier);
    keyClicks(s.window.get(), "demo-password");
    QTest::keyClick(s.window.get(), Qt::Key_Return);
    QTRY_COMPARE(s.session->status(), SessionStatus::signedIn);
    QCOMPARE(s.sent("/api/auth/login"), size_t(3));
  }

  void passwordVisibilityAndBack() {
    Screen s;
    QVERIFY(s.click("connexion-mot-de-passe"));
    QTRY_VERIFY(s.shown("etape-mot-de-passe"));
    QQuickItem* password = s.item("champ-mot-de-passe");
    QCOMPARE(password->property("echoMode").toInt(), 2);  // TextInput.Password
    QVERIFY(s.click("afficher-mot-de-passe"));
    QCOMPARE(password->property("echoMode").toInt(), 0);
    QVERIFY(s.click("authBack"));
    QTRY_VERIFY(s.shown("etape-depart"));
    QVERIFY(s.click("authBack"));  // the start step's back leaves the screen
  }

  // The account screen over a guest session: no guest start, the guest
  // subtitle, and it closes once the guest became the account.
  void accountScreenOverAGuest() {
    Screen s("AuthGate { anchors.fill: parent; session: root.session\n"
             "    sessionScope: \"qrc:/qt/qml/Tavro/main/SessionScope.qml\" }");
    QTRY_VERIFY(s.shown("accueil"));
    QVERIFY(s.click("welcomeSignIn"));
    QTRY_VERIFY(s.shown("continuer-sans-compte"));
    QVERIFY(s.click("continuer-sans-compte"));
    QTRY_VERIFY(s.shown("sessionScope"));
    QMetaObject::invokeMethod(s.item("sessionScope"), "openAccountScreen");
    QTRY_VERIFY(s.shown("compte"));
    QVERIFY(!s.shown("continuer-sans-compte"));
    QVERIFY(!s.shown("avis-session"));
    s.type("champ-courriel-connexion", "new@example.org");
    QVERIFY(s.click("continuer-courriel"));
    QTRY_VERIFY(s.shown("etape-code"));
    QVERIFY(s.click("utiliser-code-dev"));
    QTRY_VERIFY(!s.item("compte"));
    QVERIFY(!s.session->isGuest());
    QCOMPARE(s.session->generation(), 1);
  }
};

QTEST_MAIN(TestAuthScreen)
#include "tst_auth_screen.moc"
