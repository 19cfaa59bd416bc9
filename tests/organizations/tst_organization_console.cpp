// The console's rules (permissions, tones, the invite form's addresses, the
// rename and delete checks) and the controller's overlapping loads.

#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "demo/demo_accounts.h"
#include "fake_service.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "organizations/organization_console_texts.h"
#include "organizations/organization_controller.h"
#include "support/api_test_support.h"

using namespace tavro;
using namespace tavro::fake;

// Makes the enum usable as a table column: addColumn and QFETCH store and read each cell by its
// metatype.
Q_DECLARE_METATYPE(tavro::OrgRole)

namespace {

// The two answers of the load test differ in the name alone, so the name in the controller's state
// tells which one was kept.
Json consoleOrgAnswer(const char* name) {
  return {{"organization", {{"id", "o1"}, {"name", name}}}, {"membership", {{"role", "member"}}}};
}

}  // namespace

// QTest runs the private slots in order and feeds each slot from the `_data` slot of the same
// name, one call per row. The rule checks call plain functions and need no service; only the load
// test starts one.
class TestOrganizationConsole : public QObject {
  Q_OBJECT

 private slots:
  // Runs before the other slots, which read texts through AppLocalizations::of(). The test object
  // is the parent and deletes it.
  void initTestCase() { new L10n(QStringLiteral("en"), this); }

  void permissions_data() {
    QTest::addColumn<OrgRole>("viewer");
    QTest::addColumn<OrgRole>("member");
    QTest::addColumn<bool>("self");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("remove");
    QTest::newRow("owner, own row") << OrgRole::owner << OrgRole::owner << true << false << false;
    QTest::newRow("owner, an admin") << OrgRole::owner << OrgRole::admin << false << true << true;
    QTest::newRow("owner, a member") << OrgRole::owner << OrgRole::member << false << true << true;
    QTest::newRow("admin, own row") << OrgRole::admin << OrgRole::admin << true << false << false;
    QTest::newRow("admin, the owner") << OrgRole::admin << OrgRole::owner << false << false << false;
    QTest::newRow("admin, another admin") << OrgRole::admin << OrgRole::admin << false << false << false;
    // The two rights are separate: an admin may remove a plain member but not change that member's
    // role.
    QTest::newRow("admin, a member") << OrgRole::admin << OrgRole::member << false << false << true;
  }
  void permissions() {
    QFETCH(OrgRole, viewer);
    QFETCH(OrgRole, member);
    QFETCH(bool, self);
    QFETCH(bool, menu);
    QFETCH(bool, remove);
    const OrgMemberPermissions can = orgMemberPermissions(viewer, member, self);
    QCOMPARE(can.changeRole, menu);
    QCOMPARE(can.remove, remove);
  }

  void weekTones() {
    // Each limit belongs to the higher tone: 69 is still accent, 70 to 89 warn, and 90 is danger.
    QCOMPARE(orgWeekTone(69), OrgTone::accent);
    QCOMPARE(orgWeekTone(70), OrgTone::warning);
    QCOMPARE(orgWeekTone(89), OrgTone::warning);
    QCOMPARE(orgWeekTone(90), OrgTone::danger);
  }

  void seatBar() {
    // No seats at all: one free segment, 0 free.
    QCOMPARE(orgSeatBar(OrgSeats({0, 0, 0})), (OrgSeatBar{0, 0, 1}));
    // The bar's last part is 1 here while the free count is 0, so that part must not be read as a
    // number of seats.
    QCOMPARE(orgFreeSeats(OrgSeats({0, 0, 0})), 0);
    // More taken than there are: no free segment.
    QCOMPARE(orgSeatBar(OrgSeats({3, 3, 2})), (OrgSeatBar{3, 2, 0}));
    // 3 - 3 - 2 would be -2; the count stops at 0. The next line is the plain case, 5 - 2 - 1 = 2.
    QCOMPARE(orgFreeSeats(OrgSeats({3, 3, 2})), 0);
    QCOMPARE(orgFreeSeats(OrgSeats({5, 2, 1})), 2);
  }

  void membersSortByRoleOnly() {
    const OrgMember a({.userId = "a", .role = OrgRole::member});
    const OrgMember b({.userId = "b", .role = OrgRole::admin});
    const OrgMember c({.userId = "c", .role = OrgRole::owner});
    const OrgMember d({.userId = "d", .role = OrgRole::member});
    QStringList order;
    for (const OrgMember& m : orgMembersByRole({a, b, c, d})) order << m.userId();
    // The two members "a" and "d" keep the order they came in, so the sort has to be stable.
    QCOMPARE(order, QStringList({"c", "b", "a", "d"}));
  }

  void absorb_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("entries");
    // What remains in the text field once the finished pieces have become entries.
    QTest::addColumn<QString>("stays");
    QTest::newRow("two in mixed case, then a semicolon")
        << "A@x.com, B@y.org;" << QStringList() << false << QStringList({"a@x.com", "b@y.org"}) << "";
    QTest::newRow("the piece being typed stays")
        << "a@x.com, b" << QStringList() << false << QStringList({"a@x.com"}) << "b";
    QTest::newRow("the same twice, once in capitals")
        << "a@x.com;A@X.COM; " << QStringList() << false << QStringList({"a@x.com"}) << "";
    QTest::newRow("an address already listed adds nothing")
        << "a@x.com," << QStringList({"a@x.com"}) << false << QStringList({"a@x.com"}) << "";
    // With `all` true the last piece is taken without a separator and goes after the entries
    // already there.
    QTest::newRow("Enter takes the last piece")
        << "c@z.net" << QStringList({"a@x.com"}) << true << QStringList({"a@x.com", "c@z.net"}) << "";
    // Absorbing doesn't judge the form of an address; orgInviteAddressValid does that, and it
    // refuses this same text.
    QTest::newRow("a wrong address is added too")
        << "bad@nodot " << QStringList() << false << QStringList({"bad@nodot"}) << "";
  }
  void absorb() {
    QFETCH(QString, text);
    QFETCH(QStringList, before);
    QFETCH(bool, all);
    QFETCH(QStringList, entries);
    QFETCH(QString, stays);
    const OrgAbsorbed result = orgAbsorbAddresses(text, before, all);
    QCOMPARE(result.entries, entries);
    QCOMPARE(result.stays, stays);
  }

  void addressForm() {
    QVERIFY(orgInviteAddressValid("a@x.com"));
    QVERIFY(!orgInviteAddressValid("bad@nodot"));
    // A one-letter ending is refused, as are a domain without a dot and a second @.
    QVERIFY(!orgInviteAddressValid("a@x.c"));
    QVERIFY(!orgInviteAddressValid("a@b@x.com"));
  }

  void skipReasons() {
    const AppLocalizations& l10n = AppLocalizations::of();
    QCOMPARE(orgSkipReasonText(l10n, "already_invited"), l10n.orgSkipAlreadyInvited());
    QCOMPARE(orgSkipReasonText(l10n, "other_organization"), l10n.orgSkipOtherOrganization());
    QCOMPARE(orgSkipReasonText(l10n, "seats_full"), l10n.orgSkipSeatsFull());
    // A reason written as a sentence is shown as it came, but an unknown code gets the general
    // text, so the raw code stays off the page.
    QCOMPARE(orgSkipReasonText(l10n, "Blocked by policy"), QStringLiteral("Blocked by policy"));
    QCOMPARE(orgSkipReasonText(l10n, "weird_code"), l10n.orgSkipOther());
  }

  void renameAndDeleteChecks() {
    // std::nullopt as the result means there is nothing to rename: no name given, a blank one, or
    // the same one once the outer spaces are cut.
    QCOMPARE(orgRenameTarget("Nord", std::nullopt), std::nullopt);
    QCOMPARE(orgRenameTarget("Nord", QStringLiteral("Nord")), std::nullopt);
    QCOMPARE(orgRenameTarget("Nord", QStringLiteral("  Nord ")), std::nullopt);
    QCOMPARE(orgRenameTarget("Nord", QStringLiteral("   ")), std::nullopt);
    // Case counts in a rename, so "nord" is a new name for "Nord". The delete check below ignores
    // case and outer spaces but wants the whole name.
    QCOMPARE(orgRenameTarget("Nord", QStringLiteral("nord")), QStringLiteral("nord"));
    QCOMPARE(orgRenameTarget("Nord", QStringLiteral(" Sud ")), QStringLiteral("Sud"));
    QVERIFY(!orgDeleteConfirmed("Studio Nord", "Studio"));
    QVERIFY(orgDeleteConfirmed("Studio Nord", "  studio NORD  "));
  }

  void billingMethodsAndManagedPlans() {
    const AppLocalizations& l10n = AppLocalizations::of();
    QCOMPARE(orgPaymentMethodLabel(l10n, QStringLiteral("stripe")), l10n.paymentCard());
    QCOMPARE(orgPaymentMethodLabel(l10n, QStringLiteral("manual")), l10n.orgInvoiceBilling());
    QCOMPARE(orgPaymentMethodLabel(l10n, QStringLiteral("mobile_money")), QStringLiteral("Mobile Money"));
    // A method without a label gives an empty string, which callers have to expect.
    QVERIFY(orgPaymentMethodLabel(l10n, QStringLiteral("paypal")).isEmpty());
    const Organization enterprise(
        {.plan = QStringLiteral("enterprise"), .billing = OrgBilling({.provider = QStringLiteral("stripe")})});
    // The enterprise plan is enough for managed billing, even with stripe as the provider.
    QVERIFY(enterprise.managedBilling());
  }

  // Regression: overlapping loads let the older answer land last, and the
  // first load to end cleared `loading` while the newer one still ran.
  void olderLoadAnswerLandingLastIsDropped() {
    FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    auto api = test::clientFor(test::baseOf(svc));
    {
      // The service answers requests while the test runs, so its state is touched only under its
      // lock. The block frees the lock before the first load.
      std::lock_guard lock(svc.state().lock());
      api->setToken(QString::fromStdString(demoIssueToken(demoAccounts(svc), "u-1", "Tavro Linux (box)")));
    }
    std::atomic<int> calls{0};
    std::atomic<bool> releaseOld{false}, releaseNew{false};
    svc.on("GET", "/api/organization", [&](const Request&) {
      // The arrival order picks the answer: the first request gets "Old" and the next "New".
      // Setting `calls` back to 0 starts the same pairing again.
      const bool first = calls++ == 0;
      // Each request waits at its own gate, so the test decides which answer lands first. The
      // gates are atomic because the test opens them while the handler is polling.
      std::atomic<bool>& gate = first ? releaseOld : releaseNew;
      while (!gate) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return Response::json(consoleOrgAnswer(first ? "Old" : "New"));
    });
    OrganizationController org(*api, []() -> QCoro::Task<> { co_return; });
    QCoro::Task<> older = org.load();
    // The second load may start only once the first request has arrived; otherwise the newer load
    // could be counted as first and get the "Old" answer.
    QTRY_COMPARE(calls.load(), 1);
    QCoro::Task<> newer = org.load();
    QTRY_COMPARE(calls.load(), 2);
    // The older answer lands first: dropped, and `loading` stays.
    releaseOld = true;
    QCoro::waitFor(std::move(older));
    // The older load has ended, yet the newer one still runs: `loading` has to stay true and the
    // state empty.
    QVERIFY(org.loading());
    QVERIFY(!org.state());
    releaseNew = true;
    QCoro::waitFor(std::move(newer));
    QVERIFY(!org.loading());
    QCOMPARE(org.state()->organization()->name(), QStringLiteral("New"));

    // The other order: the older answer lands last and changes nothing.
    calls = 0;
    // Both gates must be shut again before the next loads, or their answers would land at once in
    // any order.
    releaseOld = false;
    releaseNew = false;
    QCoro::Task<> stale = org.load();
    QTRY_COMPARE(calls.load(), 1);
    QCoro::Task<> fresh = org.load();
    QTRY_COMPARE(calls.load(), 2);
    releaseNew = true;
    QCoro::waitFor(std::move(fresh));
    QVERIFY(!org.loading());
    releaseOld = true;
    QCoro::waitFor(std::move(stale));
    QVERIFY(!org.loading());
    // Had the stale answer been applied, the name would now be "Old".
    QCOMPARE(org.state()->organization()->name(), QStringLiteral("New"));
    test::settle();
  }
};

// No slot shows a window, so an application without a GUI is enough and no display is needed.
QTEST_GUILESS_MAIN(TestOrganizationConsole)
#include "tst_organization_console.moc"
