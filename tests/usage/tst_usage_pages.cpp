// The usage and plan pages' state against the fake service: spending an
// offered reset, the 60 s repaint, the plan page's loads, foreground
// refreshes and invoice addresses.

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include "api/account_api.h"
#include "demo/billing.h"
#include "demo/demo_accounts.h"
#include "fake_service.h"
#include "l10n/l10n.h"
#include "models/record_lists.h"
#include "support/api_test_support.h"
#include "support/manual_clock.h"
#include "support/notice_spy.h"
#include "usage/billing_section_controller.h"
#include "usage/usage_section_controller.h"
#include "usage/usage_texts.h"
#include "util/links.h"

using namespace tavro;
using namespace tavro::fake;
using namespace std::chrono_literals;

namespace {

// Holds the service, its client and the usage that the pages read. The sources it hands out
// capture this, so a fixture must stay in place and outlive the page; the tests declare it before
// the page, which is then destroyed first.
struct Fixture {
  FakeService svc;
  std::unique_ptr<test::TestClient> api;
  std::optional<Usage> usage;
  int usageRefreshes = 0;
  int planChanges = 0;
  bool guest = false;

  // Gives account u-1 the passed usage and a token for it. An empty usageAnswer leaves the demo
  // account's usage as it was. The state lock is taken after the client is built and held until
  // the constructor returns, so no request sees a half-prepared account.
  explicit Fixture(Json usageAnswer = Json::object()) {
    svc.installService();
    (void)svc.start();
    api = test::clientFor(test::baseOf(svc));
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& accounts = demoAccounts(svc);
    if (!usageAnswer.empty()) accounts.usage = usageAnswer;
    api->setToken(QString::fromStdString(demoIssueToken(accounts, "u-1", "Tavro Linux (box)")));
  }

  // Counts the read before sending it, so a failed read counts too. When the await throws, the
  // assignment is skipped and usage keeps its former value.
  QCoro::Task<> refreshUsage() {
    ++usageRefreshes;
    QCoro::Task<Usage> reading = AccountApi(*api).usage();
    usage = co_await std::move(reading);
  }

  // The page gets functions, not values: usage, plan and guest are looked up at the moment of the
  // call, so a test can change the fixture's fields later. Without usage the plan is a default
  // Plan.
  UsageSources usageSources() {
    return {.api = api.get(),
            .usage = [this] { return usage; },
            .plan = [this] { return usage ? usage->plan() : Plan(); },
            .guest = [this] { return guest; },
            .refresh = [this] { return refreshUsage(); }};
  }
  // Same reads as usageSources, but refresh fetches nothing and just counts. planChanges therefore
  // tells how often the billing page asked for the usage to be read again.
  UsageSources billingSources() {
    return {.api = api.get(),
            .usage = [this] { return usage; },
            .plan = [this] { return usage ? usage->plan() : Plan(); },
            .guest = [this] { return guest; },
            .refresh = [this]() -> QCoro::Task<> {
              ++planChanges;
              co_return;
            }};
  }
};

// Each value serves a check: 85 percent lies in the warning range of 80 to 99, a balance of -3 has
// to show as $0, and r1 and r2 let one reset be tried while the other is being spent.
Json twoResets() {
  return {{"plan", {{"key", "pro"}, {"name", "Pro"}}},
          {"window", {{"percent", 85}}},
          {"week", {{"percent", 20}}},
          {"credits", {{"balance_cad", -3}}},
          {"resets", Json::array({{{"id", "r1"}, {"granted_reason", "  Sorry for the outage  "}},
                                  {{"id", "r2"}, {"expires_at", "2027-01-15T12:00:00Z"}}})}};
}

}  // namespace

class TestUsagePages : public QObject {
  Q_OBJECT

  L10n* scope_ = nullptr;
  // Usable once initTestCase has created scope_; QtTest runs that before the other slots.
  const AppLocalizations& en() { return *scope_->l10n(); }

 private slots:
  void initTestCase() { scope_ = new L10n(QStringLiteral("en"), this); }

  // Keeps the first spend in flight by holding its answer, tries a second one meanwhile, then lets
  // the first finish and checks requests, notice and list.
  void spendingAResetDisablesAllAndRefreshes() {
    Fixture f(twoResets());
    // This read is the first of the two counted below. It comes before setSources so that the page
    // has its rows as soon as it is given its sources.
    QVERIFY(!test::finish(f.refreshUsage()).error);
    UsageSectionController page;
    page.setSources(f.usageSources());
    QCOMPARE(page.resets()->rowCount(), 2);
    // The service says -3; a debt is shown as zero.
    QCOMPARE(page.creditBalance(), QStringLiteral("$0"));
    QCOMPARE(page.sessionMeter().tone, int(MeterTone::warning));
    test::NoticeSpy notices;

    // The pattern holds the answer for whichever reset is used, so a request for r2 would be held
    // and counted as well.
    f.svc.holdAnswers("POST", "/api/usage/resets/.*/use");
    auto first = test::start(page.useResetTask(QStringLiteral("r1")));
    QVERIFY(test::runUntil([&] { return f.svc.heldAnswers() == 1; }));
    QCOMPARE(page.spending(), QStringLiteral("r1"));  // only the first spins; the view disables every button
    // Finished at once, although answers are held: the page turns the second spend away before any
    // request. The zero count for r2 below confirms it.
    auto second = test::start(page.useResetTask(QStringLiteral("r2")));
    QVERIFY(second->done);
    f.svc.releaseAnswers();
    QVERIFY(test::runUntil([&] { return first->done; }));

    QCOMPARE(f.svc.requestsTo("/api/usage/resets/r1/use").size(), size_t(1));
    QCOMPARE(f.svc.requestsTo("/api/usage/resets/r2/use").size(), size_t(0));
    // One read by the test and one by the page after the spend. The second is what takes r1 out of
    // the list.
    QCOMPARE(f.usageRefreshes, 2);
    QCOMPARE(notices.texts, QStringList{en().resetUsed()});
    QVERIFY(page.spending().isEmpty());
    QCOMPARE(page.resets()->rowCount(), 1);
  }

  // Resets come from the service like any list: the first 10,000 are read and
  // the page says so; a reason's override is shown, not obeyed.
  void resetsFromOutsideAreBounded() {
    // These bytes are U+202E, the right-to-left override. The literal is split because a hex
    // escape takes in as many hex digits as follow, and the "e" of "egatuo" would become part of
    // it.
    Json resets = Json::array({{{"id", "r0"}, {"granted_reason", "\xE2\x80\xAE" "egatuo"}}});
    // r0 plus kMaxListEntries + 4 more makes five entries over the bound, 10,005 in all.
    for (int i = 1; i <= kMaxListEntries + 4; ++i) resets.push_back({{"id", "r" + std::to_string(i)}});
    Json answer = twoResets();
    answer["resets"] = std::move(resets);
    Fixture f(answer);
    QVERIFY(!test::finish(f.refreshUsage()).error);
    UsageSectionController page;
    page.setSources(f.usageSources());
    QCOMPARE(page.resets()->rowCount(), int(kMaxListEntries));
    // The override comes out as six plain characters, a backslash, u and 202E, so it can no longer
    // reverse the text after it.
    QCOMPARE(page.resets()->at(0).reason, QStringLiteral("\\u202Eegatuo"));
    QCOMPARE(page.resetsCutNote(), en().listCutNote(QStringLiteral("10,000")));

    // The field is set without going through refresh, so the page is told by rebuild(). The short
    // list must also clear the note about the cut.
    f.usage = Usage::fromJson(twoResets());
    page.rebuild();
    QCOMPARE(page.resets()->rowCount(), 2);
    QVERIFY(page.resetsCutNote().isEmpty());
  }

  void failedSpend_data() {
    // The told column says whether the user gets a failure notice for that status.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("told");
    QTest::newRow("404 is told") << 404 << true;
    QTest::newRow("500 is told") << 500 << true;
    QTest::newRow("401 stays silent") << 401 << false;
  }
  void failedSpend() {
    QFETCH(int, status);
    QFETCH(bool, told);
    Fixture f(twoResets());
    QVERIFY(!test::finish(f.refreshUsage()).error);
    UsageSectionController page;
    page.setSources(f.usageSources());
    // Replaces the fake's normal handling of the spend; reading the usage still works, which the
    // refresh after the failure relies on.
    f.svc.on("POST", "/api/usage/resets/.*/use", Response::error(status, "refused", "Refused."));
    test::NoticeSpy notices;
    // A refused spend does not surface as an error of the task: the page deals with it and reports
    // through a notice.
    QVERIFY(!test::finish(page.useResetTask(QStringLiteral("r1"))).error);
    QCOMPARE(notices.failures.size(), told ? 1 : 0);
    // With an empty detail actionFailed gives its fixed wording; trimming the end lets the
    // comparison hold whatever detail follows.
    if (told) QVERIFY(notices.texts.at(0).startsWith(en().actionFailed(QString()).trimmed()));
    // The usage is read again anyway, so a reset spent after all leaves the list.
    QVERIFY(test::runUntil([&] { return f.usageRefreshes == 2; }));
    QVERIFY(page.spending().isEmpty());
  }

  // Two clocks are involved: ManualClock fires the timers and setTavroNow supplies the time of
  // day. The manual clock has to exist before the page, so that the page's timer is made by it.
  void repaintsEveryMinute() {
    test::ManualClock clock;
    QDateTime now = QDateTime::currentDateTime();
    // The function refers to the local now. The guard is declared after now and so runs before it
    // goes out of scope, on a failed check as well.
    setTavroNow([&now] { return now; });
    const auto restore = qScopeGuard([] { setTavroNow({}); });
    Fixture f;
    f.usage = Usage::fromJson(Json{{"window", {{"percent", 10}, {"resets_at", toStd(toIsoUtc(now.addSecs(30 * 60)))}}}});
    UsageSectionController page;
    page.setSources(f.usageSources());
    QCOMPARE(page.sessionMeter().reset, en().usageResets(en().inDuration(en().minutesShort(30))));
    // The time moves before the timer fires, since the repaint works out the countdown from the
    // current time. In the opposite order the text would still read 30 minutes.
    now = now.addSecs(60);
    clock.advance(60s);
    QCOMPARE(page.sessionMeter().reset, en().usageResets(en().inDuration(en().minutesShort(29))));
  }

  void usageWithoutWindowAndGuestWording() {
    Fixture f;
    // There is no window entry at all, so the session meter has to read 0% and wait for the next
    // message.
    f.usage = Usage::fromJson(Json{{"week", {{"percent", 3}}}, {"tiers_allowed", Json::array()}});
    f.guest = true;
    UsageSectionController page;
    page.setSources(f.usageSources());
    QCOMPARE(page.sessionMeter().used, en().usageUsed("0%"));
    QCOMPARE(page.sessionMeter().reset, en().usageStartsNextMessage());
    // No length was sent, so the guest default of 3 hours is used in both the label and the
    // explanation.
    QCOMPARE(page.sessionMeter().label, en().usageGuestSession(en().windowHours(3)));
    QCOMPARE(page.explanation(), en().usageExplainGuest(en().windowHours(3)));
    QCOMPARE(page.tiers().size(), 1);  // a guest sees the quick tier only
    QCOMPARE(page.resets()->rowCount(), 0);
  }

  void guestSendsNoBillingRequest() {
    Fixture f;
    f.guest = true;
    BillingSectionController page;
    // start, retry and foregrounded are the three calls that load the plan for an account; for a
    // guest none of them may reach the service.
    page.start(f.billingSources());
    QCOMPARE(page.page(), BillingSectionController::Page::guest);
    page.retry();
    page.foregrounded();
    // Lets pending events run, so that a request queued by those calls would have its chance to go
    // out before the count.
    QTest::qWait(0);
    QCOMPARE(f.svc.requestsTo("/api/billing").size(), size_t(0));
  }

  void planPageLoadsAndRefreshesOnReturn() {
    Fixture f;
    {
      // The lock is confined to this block and released before the page asks for the data.
      std::lock_guard lock(f.svc.state().lock());
      // u-1 is the account of the fixture's token. The invoice addresses differ in scheme: file,
      // http and https.
      f.svc.state().slot<BillingDemo>().byAccount["u-1"] = {
          {"plan", {{"key", "pro"}}},
          {"subscription", demoSubscription("stripe", "active", true)},
          {"invoices", Json::array({{{"id", "in_1"}, {"status", "open"}, {"url", "file:///x"}},
                                    {{"id", "in_2"}, {"status", "paid"}, {"url", "http://x"}},
                                    {{"id", "in_3"}, {"status", "paid"}, {"url", "https://billing.tavro.app/in_3"}}})}};
    }
    BillingSectionController page;
    page.start(f.billingSources());
    // start returns while the request is still under way.
    QCOMPARE(page.page(), BillingSectionController::Page::loading);
    QVERIFY(test::runUntil([&] { return page.page() == BillingSectionController::Page::shown; }));
    // The subscription is active, yet built with true as its last argument, and the chip reads
    // canceling.
    QCOMPARE(page.chip(), en().billingStatusCanceling());
    QCOMPARE(page.invoices()->rowCount(), 3);

    QList<QUrl> opened;
    const UrlOpener kept = urlOpener;
    // Records the address and reports success, so no browser is opened.
    urlOpener = [&opened](QUrl address) -> QCoro::Task<bool> {
      opened.append(address);
      co_return true;
    };
    test::NoticeSpy notices;
    // The star reads the task's boolean result, so the check is that the opening was refused, not
    // that a value is missing. The file and http addresses each give one of the two notices
    // counted below.
    QVERIFY(!*test::finish(page.openInvoiceTask("in_1")).value);
    QVERIFY(!*test::finish(page.openInvoiceTask("in_2")).value);
    QVERIFY(*test::finish(page.openInvoiceTask("in_3")).value);
    urlOpener = kept;
    QCOMPARE(opened, QList<QUrl>{QUrl("https://billing.tavro.app/in_3")});
    QCOMPARE(notices.texts.size(), 2);

    // Back in the foreground: the same data changes nothing, a new status does.
    page.foregrounded();
    QVERIFY(test::runUntil([&] { return f.svc.requestsTo("/api/billing").size() == 2; }));
    // Two counted requests do not say that the second answer was handled, so the event loop gets a
    // turn before the check that nothing changed.
    QTest::qWait(0);
    QCOMPARE(f.planChanges, 0);
    {
      std::lock_guard lock(f.svc.state().lock());
      // One altered invoice status is enough for the next answer to differ and for the page to ask
      // for a refresh.
      f.svc.state().slot<BillingDemo>().byAccount["u-1"]["invoices"][0]["status"] = "paid";
    }
    page.foregrounded();
    QVERIFY(test::runUntil([&] { return f.planChanges == 1; }));
  }

  void planPageFailureThenRetry() {
    Fixture f;
    // The answers are used in order: the first load gets the 500, the retry an empty object.
    f.svc.onSequence("GET", "/api/billing", {Response::error(500, "failed", "Down."), Response::json(Json::object())});
    BillingSectionController page;
    page.start(f.billingSources());
    QVERIFY(test::runUntil([&] { return page.page() == BillingSectionController::Page::failed; }));
    QVERIFY(!page.errorText().isEmpty());
    page.retry();
    QVERIFY(test::runUntil([&] { return page.page() == BillingSectionController::Page::shown; }));
    // An empty answer is a valid one: it reads as the free plan without invoices, not as a
    // failure.
    QCOMPARE(page.planLines(), QStringList{en().billingFreeLine()});
    QCOMPARE(page.invoices()->rowCount(), 0);
  }

  // A 404 is not shown as a failure, unlike the 500 above: the page falls back on the plan and
  // credits of the usage.
  void planPageFallsBackOn404() {
    Fixture f;
    f.usage = Usage::fromJson(Json{{"plan", {{"key", "max"}}}, {"credits", {{"balance_cad", 7.25}}}});
    f.svc.on("GET", "/api/billing", Response::error(404, "not_found"));
    BillingSectionController page;
    page.start(f.billingSources());
    QVERIFY(test::runUntil([&] { return !page.billing()->loading(); }));
    QCOMPARE(page.page(), BillingSectionController::Page::shown);
    // The usage carries just the key "max"; the name shown is made without one from the service.
    QCOMPARE(page.planName(), QStringLiteral("Max"));
    // A paid plan without a subscription has a line of its own, distinct from the free plan's.
    QCOMPARE(page.planLines(), QStringList{en().billingNoSubscriptionPaid()});
    QCOMPARE(page.creditBalance(), QStringLiteral("$7.25"));
  }
};

QTEST_GUILESS_MAIN(TestUsagePages)
#include "tst_usage_pages.moc"
