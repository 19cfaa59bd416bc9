// The usage and plan pages in the settings window, offscreen, over a real
// session and chat state against the fake service.

#include <QScopeGuard>
#include <QTest>

#include "demo/billing.h"
#include "l10n/l10n.h"
#include "settings/settings_screen.h"
#include "support/screen_test.h"
#include "usage/billing_section_controller.h"
#include "util/snack_host.h"

using tavro::test::SettingsScreen;
using tavro::test::Who;
using namespace tavro::fake;

namespace {

// Looks up the application's current instance at the time of the call, so the wording follows the
// language then selected.
const tavro::AppLocalizations& l10n() { return *tavro::L10n::instance()->l10n(); }

// Passed to SettingsScreen to prepare the account. The dates in 2099 keep the reset and the
// forecast in the future whatever the day of the run, and tiers_allowed names three tiers so that
// the expert gauge has a reason to be absent.
void proWithResets(tavro::test::ScreenFixture& f) {
  std::lock_guard lock(f.svc.state().lock());
  f.accounts().usage = {{"plan", {{"key", "pro"}, {"name", "Pro"}}},
                        {"window", {{"percent", 85}, {"resets_at", "2099-01-01T00:00:00Z"}}},
                        {"week", {{"percent", 100}}},
                        {"forecast", {{"scope", "window"}, {"exhausts_at", "2099-01-01T00:00:00Z"}}},
                        {"credits", {{"balance_cad", 12.5}}},
                        {"tiers_allowed", {"quick", "standard", "complex"}},
                        {"resets", Json::array({{{"id", "r1"}}, {{"id", "r2"}}})}};
}

}  // namespace

class TestUsageScreens : public tavro::test::ScreenTest {
  Q_OBJECT

 public:
  // The language is fixed because the tests compare shown texts, such as $12.50.
  TestUsageScreens() : ScreenTest(QStringLiteral("en"), Motion::Still) {}

 private slots:
  // The snack host is shared by the tests; hiding it keeps a message left by one test from being
  // taken for the result of the next.
  void init() { tavro::SnackHost::instance()->hide(); }

  void usagePageSpendsAResetAfterConfirmation() {
    SettingsScreen s(1200, 900, Who::account, proWithResets);
    QVERIFY(s.push(QStringLiteral("usage")));
    // Once the last reset's row is visible the usage has arrived, so the checks that follow need
    // no waiting of their own.
    QTRY_VERIFY(s.visible(QStringLiteral("reinitialisation-r2")));
    QVERIFY(s.visible(QStringLiteral("jauge-session")));
    QVERIFY(s.visible(QStringLiteral("prevision")));
    QVERIFY(!s.visible(QStringLiteral("jauge-experte")));
    QCOMPARE(s.any(QStringLiteral("solde-credits"))->property("text").toString(), QStringLiteral("$12.50"));

    // The first round is cancelled and must send nothing. The second presses the same button
    // again, which also shows that a cancelled dialog can be reopened.
    QVERIFY(s.press(QStringLiteral("utiliser-r1")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    QVERIFY(s.press(QStringLiteral("confirmation-annuler")));
    QTRY_VERIFY(!s.popupOpen(QStringLiteral("confirmation")));
    QCOMPARE(s.requests("POST", "/api/usage/resets/r1/use"), size_t(0));

    QVERIFY(s.press(QStringLiteral("utiliser-r1")));
    QTRY_VERIFY(s.popupOpen(QStringLiteral("confirmation")));
    QVERIFY(s.press(QStringLiteral("confirmation-ok")));
    QTRY_COMPARE(s.snack(), l10n().resetUsed());
    QCOMPARE(s.requests("POST", "/api/usage/resets/r1/use"), size_t(1));
    // The row goes away when the usage has been read again, which can be later than the message,
    // hence the wait.
    QTRY_VERIFY(!s.item(QStringLiteral("reinitialisation-r1")));
    QVERIFY(s.visible(QStringLiteral("reinitialisation-r2")));
  }

  void managePlanLeadsToThePlanPage() {
    SettingsScreen s(1200, 900, Who::account, proWithResets);
    QVERIFY(s.push(QStringLiteral("usage")));
    QTRY_VERIFY(s.visible(QStringLiteral("gerer-forfait")));
    QVERIFY(s.press(QStringLiteral("gerer-forfait")));
    QTRY_VERIFY(s.visible(QStringLiteral("forfait-actuel")));
    QCOMPARE(s.state()->selected(), QStringLiteral("billing"));
    // The invoices come with the billing answer, after the page itself has appeared. proWithResets
    // sets the usage alone, so in_3 is from the demo's own billing data.
    QTRY_VERIFY(s.visible(QStringLiteral("facture-in_3")));
    QVERIFY(s.visible(QStringLiteral("renouvellement-ligne")));
    QVERIFY(s.press(QStringLiteral("vers-organisation")));
    QTRY_COMPARE(s.state()->selected(), QStringLiteral("organization"));
  }

  // The status chip sits just after the plan's name in both directions.
  void theStatusChipFollowsThePlanName_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("left to right") << QStringLiteral("en");
    QTest::newRow("right to left") << QStringLiteral("ar");
  }
  void theStatusChipFollowsThePlanName() {
    QFETCH(QString, language);
    app_->locale.select(language);
    // The language belongs to the shared application, so the guard puts English back even when a
    // check ends the test early. It is declared before the screen and therefore runs after the
    // screen is gone.
    const auto restore = qScopeGuard([this] { app_->locale.select(QStringLiteral("en")); });
    SettingsScreen s(1200, 900, Who::account, proWithResets);
    QVERIFY(s.push(QStringLiteral("billing")));
    QTRY_VERIFY(s.visible(QStringLiteral("forfait-statut")));
    QQuickItem* name = s.any(QStringLiteral("forfait-nom"));
    QQuickItem* chip = s.any(QStringLiteral("forfait-statut"));
    QVERIFY(name && chip);
    // The row places its items when it is next polished.
    auto gap = [&] {
      // Both rectangles are taken to scene coordinates, where they can be compared whatever their
      // parents. The gap runs from the name to the chip in reading order: a name ending at 160 and
      // a chip starting at 168 give 8, and in Arabic a name starting at 100 and a chip ending at
      // 92 give 8 too. A negative gap means overlap or the wrong side.
      const QRectF a = name->mapRectToScene(QRectF(0, 0, name->width(), name->height()));
      const QRectF b = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
      return language == QLatin1String("ar") ? a.left() - b.right() : b.left() - a.right();
    };
    // Before the row is laid out both items may sit at 0 without a width, which would give a gap
    // of 0 and pass; the width check rules that out.
    QTRY_VERIFY2(name->width() > 0 && gap() >= 0 && gap() <= 16, qPrintable(QString::number(gap())));
  }

  void guestSeesTheUpsellAndSendsNothing() {
    SettingsScreen s(1200, 900, Who::guest);
    QVERIFY(s.push(QStringLiteral("billing")));
    QTRY_VERIFY(s.visible(QStringLiteral("section-forfait")));
    // The controller is found in the window's object tree, so the guest state is read from the one
    // the page really uses.
    auto* billing = s.window->findChild<tavro::BillingSectionController*>();
    QVERIFY(billing);
    QVERIFY(billing->showsGuest());
    QVERIFY(!s.visible(QStringLiteral("forfait-actuel")));
    // Counted after the guest page has appeared, when a load on opening would already have been
    // started.
    QCOMPARE(s.requests("GET", "/api/billing"), size_t(0));
  }
};

TAVRO_APP_TEST_MAIN(TestUsageScreens)
#include "tst_usage_screens.moc"
