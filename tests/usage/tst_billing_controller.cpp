// The plan data held for a screen, against the fake service.

#include <QSignalSpy>
#include <QTest>

#include "usage/billing_api.h"
#include "demo/billing.h"
#include "demo/demo_accounts.h"
#include "fake_service.h"
#include "support/api_test_support.h"
#include "usage/billing_controller.h"

using namespace tavro;
using namespace tavro::fake;

namespace {

// Runs a BillingController against a fake service started in this process and checks what a read
// leaves behind: the held info, the stored error, the count of changed signals and the runs of the
// change callback. Fixture wires the service, a client with a token and the controller together;
// the tests then queue responses and await load or refresh. The body built here varies only in its
// invoice status, so two answers are equal or different by that one word.
Json answer(const std::string& invoiceStatus) {
  return {{"plan", {{"key", "pro"}, {"name", "Pro"}}},
          {"subscription", demoSubscription("stripe", "active")},
          {"invoices", Json::array({{{"id", "in_1"}, {"status", invoiceStatus}, {"amount", 25}}})}};
}

// Members are destroyed in reverse order, so the controller goes before the client it uses, and
// the client before the service. The callback captures this, so a Fixture must stay where it was
// built.
struct Fixture {
  FakeService svc;
  std::unique_ptr<test::TestClient> api;
  int changedRuns = 0;
  std::unique_ptr<BillingController> billing;
  Fixture() {
    svc.installService();
    (void)svc.start();
    api = test::clientFor(test::baseOf(svc));
    // The demo accounts live in state shared with the running service, so the lock is held while
    // the token for u-1 is issued.
    std::lock_guard lock(svc.state().lock());
    api->setToken(QString::fromStdString(demoIssueToken(demoAccounts(svc), "u-1", "Tavro Linux (box)")));
    billing = std::make_unique<BillingController>(*api, [this]() -> QCoro::Task<> {
      ++changedRuns;
      co_return;
    });
  }
};

}  // namespace

class TestBillingController : public QObject {
  Q_OBJECT

 private slots:
  void loadReadsThePlanDataOfTheDemo() {
    Fixture f;
    QSignalSpy changed(f.billing.get(), &BillingController::changed);
    // load keeps a service error in error(); the error tested here is an exception that escapes
    // the coroutine.
    QVERIFY(!test::finish(f.billing->load()).error);
    QVERIFY(f.billing->info());
    QCOMPARE(f.billing->info()->plan().key(), QStringLiteral("free"));
    QVERIFY(!f.billing->loading());
    QVERIFY(!f.billing->error());
    QCOMPARE(changed.count(), 2);  // loading on, then off
    QCOMPARE(f.svc.requestsTo("/api/billing").size(), size_t(1));
  }

  // A zero means no callback run or no stored error. The callback needs two reads that differ:
  // paid then failed runs it once, paid then paid not at all, and without a first read there is
  // nothing to differ from.
  void refresh_data() {
    QTest::addColumn<bool>("loadFirst");
    QTest::addColumn<int>("secondStatus");
    QTest::addColumn<QString>("secondInvoice");
    QTest::addColumn<int>("onChangedRuns");
    QTest::addColumn<int>("errorStatus");
    QTest::addColumn<QString>("shownInvoice");
    QTest::newRow("identical answer runs nothing") << true << 200 << "paid" << 0 << 0 << "paid";
    QTest::newRow("an invoice's status changed") << true << 200 << "failed" << 1 << 0 << "failed";
    QTest::newRow("no info before: never runs") << false << 200 << "failed" << 0 << 0 << "failed";
    QTest::newRow("500 keeps the data and stores the error") << true << 500 << "" << 0 << 500 << "paid";
    // Unlike 500, these three statuses leave error() empty; the data of the first read stays
    // either way.
    QTest::newRow("401 stores nothing") << true << 401 << "" << 0 << 0 << "paid";
    QTest::newRow("404 stores nothing") << true << 404 << "" << 0 << 0 << "paid";
    QTest::newRow("405 stores nothing") << true << 405 << "" << 0 << 0 << "paid";
  }
  void refresh() {
    QFETCH(bool, loadFirst);
    QFETCH(int, secondStatus);
    QFETCH(QString, secondInvoice);
    QFETCH(int, onChangedRuns);
    QFETCH(int, errorStatus);
    QFETCH(QString, shownInvoice);
    Fixture f;
    const Response second = secondStatus == 200 ? Response::json(answer(secondInvoice.toStdString()))
                                                : Response::error(secondStatus, "failed", "Failed.");
    f.svc.onSequence("GET", "/api/billing", {Response::json(answer("paid")), second});
    // Without a first load the sequence is set again with the second answer alone; otherwise
    // refresh would be served the first one.
    if (loadFirst)
      QVERIFY(!test::finish(f.billing->load()).error);
    else
      f.svc.onSequence("GET", "/api/billing", {second});
    QSignalSpy changed(f.billing.get(), &BillingController::changed);
    QVERIFY(!test::finish(f.billing->refresh()).error);
    QCOMPARE(f.changedRuns, onChangedRuns);
    // One signal in each row, even for an identical answer or an error, where load sends two.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.billing->error() ? f.billing->error()->statusCode() : 0, errorStatus);
    QVERIFY(f.billing->info());
    // The fallback invoice makes an empty list fail the comparison instead of reading out of
    // range.
    QCOMPARE(f.billing->info()->invoices().value(0, Invoice({})).status().value_or(QString()), shownInvoice);
  }

  void loadClearsTheLastError() {
    Fixture f;
    f.svc.onSequence("GET", "/api/billing", {Response::error(500, "failed"), Response::json(answer("paid"))});
    QVERIFY(!test::finish(f.billing->load()).error);
    QCOMPARE(f.billing->error()->statusCode(), 500);
    QVERIFY(!f.billing->info());
    QVERIFY(!test::finish(f.billing->load()).error);
    QVERIFY(!f.billing->error());
    QVERIFY(f.billing->info());
  }

  void disposedControllerStaysQuiet() {
    Fixture f;
    f.svc.onSequence("GET", "/api/billing", {Response::json(answer("paid")), Response::json(answer("failed"))});
    QVERIFY(!test::finish(f.billing->load()).error);
    QSignalSpy changed(f.billing.get(), &BillingController::changed);
    // The refresh is left in flight, so dispose comes before its end is awaited. Going from paid
    // to failed would otherwise send changed and run the callback.
    auto running = test::start(f.billing->refresh());
    f.billing->dispose();
    QVERIFY(test::runUntil([&] { return running->done; }));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.changedRuns, 0);
    // The read still stores what it got.
    QCOMPARE(*f.billing->info()->invoices().at(0).status(), QStringLiteral("failed"));
  }

  void fakeServiceAnswersEverySource_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("status");
    QTest::newRow("stripe") << "stripe" << "active";
    QTest::newRow("manual") << "manual" << "active";
    QTest::newRow("google past due") << "google" << "past_due";
  }
  void fakeServiceAnswersEverySource() {
    QFETCH(QString, source);
    QFETCH(QString, status);
    Fixture f;
    {
      // The lock ends with this block; held across the request, it could keep the service from
      // answering.
      std::lock_guard lock(f.svc.state().lock());
      f.svc.state().slot<BillingDemo>().byAccount["u-1"] = {
          {"plan", {{"key", "pro"}}}, {"subscription", demoSubscription(source.toStdString(), status.toStdString())}};
    }
    const auto read = test::finish(BillingApi(*f.api).billing());
    QVERIFY(read.value);
    QCOMPARE(read.value->subscription()->source(), source);
    QVERIFY(read.value->activeSubscription());
  }
};

QTEST_GUILESS_MAIN(TestBillingController)
#include "tst_billing_controller.moc"
