// Onboarding offscreen over a signed-in new account against the fake
// service: the prefill rules (never a former guest's placeholder name), the
// display name following the full name, the chips, the exact body sent, a
// refused name back on the first step, a server failure in the box, and the
// tips up to the chat.

#include <QQuickItem>
#include <QTest>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/tavro_app.h"
#include "services/appearance_controller.h"
#include "services/locale_controller.h"
#include "welcome/onboarding_controller.h"
#include "support/screen_fixture.h"
#include "support/screen_test.h"
#include "theme/theme_controller.h"

using namespace tavro;

namespace {

// A new account "ada.l@x.co" named `name`, signed in, needing onboarding.
struct Onboarding : test::ScreenFixture {
  explicit Onboarding(const std::string& name = "ada.l", const std::string& displayName = "")
      : ScreenFixture("OnboardingScreen { anchors.fill: parent; session: root.session }", 720, 900,
                      [&](ScreenFixture& f) {
                        {
                          std::lock_guard lock(f.svc.state().lock());
                          fake::DemoAccounts& a = fake::demoAccounts(f.svc);
                          const std::string id = fake::demoAddAccount(a, "ada.l@x.co", "secret-pass", name);
                          a.accounts[id].user["needs_onboarding"] = true;
                          if (!displayName.empty()) a.accounts[id].user["display_name"] = displayName;
                        }
                        (void)test::finish(f.session->login("ada.l@x.co", "secret-pass", {}));
                      }) {}
  OnboardingController* c() const { return find<OnboardingController>(); }
  QString field(const char* key) const { return text(key); }
};

// A guest signs up with an e-mail code and the account keeps the guest's
// names: `name` when not empty (else the service's own placeholder) and
// `displayName` when not empty.
struct GuestSignedUp : test::ScreenFixture {
  GuestSignedUp(const QString& name, const QString& displayName)
      : ScreenFixture("OnboardingScreen { anchors.fill: parent; session: root.session }", 720, 900,
                      [&](ScreenFixture& f) {
                        (void)test::finish(f.session->continueAsGuestTask());
                        {
                          std::lock_guard lock(f.svc.state().lock());
                          for (auto& [id, account] : f.accounts().accounts) {
                            if (!account.user.value("is_guest", false)) continue;
                            if (!name.isEmpty()) account.user["name"] = name.toStdString();
                            if (!displayName.isEmpty()) account.user["display_name"] = displayName.toStdString();
                          }
                          f.accounts().emailCodes["ada.l@x.co"] = "111111";
                        }
                        (void)test::finish(f.session->verifyEmailCode("111111", "ada.l@x.co"));
                      }) {}
  OnboardingController* c() const { return find<OnboardingController>(); }
};

}  // namespace

class TestOnboarding : public test::ScreenTest {
  Q_OBJECT

 private slots:

  // "Skip" is reached with Tab and shows the focus ring.
  void skipTakesTheKeyboardFocusVisibly() {
    Onboarding o("Ada Lovelace");
    QVERIFY(o.click("accueil-continuer"));
    QTRY_VERIFY(o.shown("accueil-appel"));
    QVERIFY(o.click("accueil-continuer"));
    QTRY_VERIFY(o.shown("accueil-passer"));
    QQuickItem* skip = o.item("accueil-passer");
    for (int i = 0; i < 40 && o.window->activeFocusItem() != skip; ++i) QTest::keyClick(o.window.get(), Qt::Key_Tab);
    QCOMPARE(o.window->activeFocusItem(), skip);
    QQuickItem* ring = test::findItem(skip, QStringLiteral("focusRing"));
    QVERIFY(ring && ring->isVisible());
  }

  // The name is the e-mail's local part: the field starts empty and blanks
  // do not let the person on; typing fills the display name's first word
  // until the person types there.
  void nameAndDisplayName() {
    Onboarding o;
    QVERIFY(o.session->needsOnboarding());
    QCOMPARE(o.field("accueil-nom"), QString());
    QVERIFY(!o.item("accueil-continuer")->isEnabled());
    o.type("accueil-nom", "   ");
    QVERIFY(!o.item("accueil-continuer")->isEnabled());
    o.item("accueil-nom")->setProperty("text", "");
    o.type("accueil-nom", "Ada Lovelace");
    QCOMPARE(o.c()->call(), QString("Ada"));
    QVERIFY(o.click("accueil-continuer"));
    QTRY_VERIFY(o.shown("accueil-appel"));
    QCOMPARE(o.field("accueil-appel"), QString("Ada"));
    o.type("accueil-appel", "!");
    o.c()->editName("Augusta Ada");
    QCOMPARE(o.c()->call(), QString("Ada!"));
  }

  void existingDisplayNameStays() {
    Onboarding o("Ada Lovelace", "Countess");
    QCOMPARE(o.c()->name(), QString("Ada Lovelace"));
    QCOMPARE(o.c()->call(), QString("Countess"));
    o.c()->editName("Ada King");
    QCOMPARE(o.c()->call(), QString("Countess"));
  }

  // After a guest signs up, the guest's placeholder name fills neither field;
  // a real name the account carries does.
  void guestPlaceholderIsNotPrefilled_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownCall");
    QTest::newRow("service's placeholder") << "" << "" << "" << "";
    QTest::newRow("placeholder, other case and blanks") << "  guest " << "" << "" << "";
    QTest::newRow("placeholder in another language") << "Invitado" << "" << "" << "";
    QTest::newRow("placeholder as display name too") << "Guest" << "Guest" << "" << "";
    QTest::newRow("real display name") << "Guest" << "Countess" << "" << "Countess";
    QTest::newRow("real name") << "Ada Lovelace" << "" << "Ada Lovelace" << "Ada";
    QTest::newRow("real name holding the word") << "Ada Guest" << "" << "Ada Guest" << "Ada";
  }
  void guestPlaceholderIsNotPrefilled() {
    QFETCH(QString, name);
    QFETCH(QString, displayName);
    QFETCH(QString, shownName);
    QFETCH(QString, shownCall);
    GuestSignedUp o(name, displayName);
    QVERIFY(!o.session->isGuest());
    QVERIFY(o.session->needsOnboarding());
    QCOMPARE(o.c()->name(), shownName);
    QCOMPARE(o.text("accueil-nom"), shownName);
    QCOMPARE(o.c()->call(), shownCall);
    QCOMPARE(o.item("accueil-continuer")->isEnabled(), !shownName.isEmpty());
  }

  void chips() {
    Onboarding o("Ada Lovelace");
    OnboardingController* c = o.c();
    const QString design = l10n().onboardingDomainDesign();
    c->toggleDomain(design);
    QCOMPARE(c->domain(), design);
    QCOMPARE(c->selectedDomain(), design);
    c->toggleDomain(design);
    QCOMPARE(c->domain(), QString());
    c->editDomain(design.toLower());
    QCOMPARE(c->selectedDomain(), QString());
    c->editDomain(" " + design + " ");
    QCOMPARE(c->selectedDomain(), design);
  }

  // The walk to the submission: Skip drops the field of work; the body is
  // exactly the six keys; the tips end onboarding.
  void submitAndTips() {
    Onboarding o("Ada Lovelace");
    OnboardingController* c = o.c();
    QVERIFY(o.click("accueil-continuer"));
    QTRY_VERIFY(o.shown("accueil-appel"));
    o.item("accueil-appel")->setProperty("text", "");
    c->editCall("  ");
    QVERIFY(o.click("accueil-continuer"));
    QTRY_VERIFY(o.shown("accueil-domaine"));
    c->toggleDomain(l10n().onboardingDomainLaw());
    QVERIFY(o.click("accueil-passer"));
    QTRY_VERIFY(o.shown("case-age"));
    QCOMPARE(c->domain(), QString());
    QVERIFY(!o.item("accueil-commencer")->isEnabled());
    c->setAgeConfirmed(true);
    c->setMarketingOptIn(true);
    QVERIFY(!o.item("accueil-commencer")->isEnabled());
    c->setTermsAccepted(true);
    QVERIFY(o.click("accueil-commencer"));
    QTRY_VERIFY(o.shown("astuces-suivant"));
    const auto sent = o.svc.requestsTo("/api/me/onboarding");
    QCOMPARE(sent.size(), size_t(1));
    // Compared as an unordered object: the order of keys is no part of the body.
    const nlohmann::json expected{{"accept_terms", true},     {"confirm_age", true},    {"display_name", nullptr},
                                  {"marketing_opt_in", true}, {"name", "Ada Lovelace"}, {"occupation", nullptr}};
    QVERIFY2(nlohmann::json::parse(sent.at(0).json().dump()) == expected, sent.at(0).json().dump().c_str());
    QVERIFY(o.session->needsOnboarding());  // the tips are pending
    QVERIFY(!o.shown("accueil-retour"));
    c->back();
    QCOMPARE(c->step(), 4);
    QVERIFY(o.click("astuces-suivant"));
    QTRY_COMPARE(c->step(), 5);
    QTRY_VERIFY(o.shown("astuces-suivant"));
    QVERIFY(o.click("astuces-suivant"));
    QTRY_VERIFY(o.shown("astuces-terminer"));
    QVERIFY(o.click("astuces-terminer"));
    QVERIFY(!o.session->needsOnboarding());
  }

  // A refused name goes back to the first step with its message under the
  // field; a server failure stays on the last step in the box.
  void refusals() {
    Onboarding o("Ada Lovelace");
    OnboardingController* c = o.c();
    for (int i = 0; i < 3; ++i) c->next();
    c->setAgeConfirmed(true);
    c->setTermsAccepted(true);
    o.svc.on("POST", "/api/me/onboarding", fake::demoFieldError("name", "This name is not allowed."));
    QTRY_VERIFY(o.shown("accueil-commencer"));
    QVERIFY(o.click("accueil-commencer"));
    QTRY_COMPARE(c->step(), 0);
    QVERIFY(!c->forward());
    QTRY_VERIFY(o.shown("accueil-nom"));
    QCOMPARE(c->nameError(), QString("This name is not allowed."));
    QVERIFY(c->ageConfirmed() && c->termsAccepted());
    o.c()->editName("Ada L.");
    QCOMPARE(c->nameError(), QString());

    for (int i = 0; i < 3; ++i) c->next();
    o.svc.on("POST", "/api/me/onboarding", fake::Response::error(500, "server_error", "Boom."));
    QTRY_VERIFY(o.shown("accueil-commencer"));
    QVERIFY(o.click("accueil-commencer"));
    QTRY_VERIFY(o.shown("accueil-erreur"));
    QCOMPARE(c->step(), 3);
    QVERIFY(!c->busy());
    QVERIFY(o.item("accueil-commencer")->isEnabled());
  }
};

QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
