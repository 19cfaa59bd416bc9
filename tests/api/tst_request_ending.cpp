// Work in flight when its owner and the client go, and the application ends
// before its event loop runs again: every coroutine still resumes once, sees
// its owner gone and returns (the sanitized pass reports a frame left behind
// as a leak, a touched owner as a use after free).
#include <QPointer>
#include <QTest>

#include "fake_service.h"
#include "support/api_test_support.h"
#include "util/async.h"

using namespace tavro;

namespace {

struct RequestOwner : QObject {
  int answers = 0;
};

// Counts the frames that ended.
struct FrameEnd {
  std::shared_ptr<int> ended;
  ~FrameEnd() { ++*ended; }
};

// The controllers' shape: a request, then the owner only if it is still there.
QCoro::Task<> loadFor(RequestOwner* owner, ApiClient& api, std::shared_ptr<int> ended) {
  QPointer<RequestOwner> self(owner);
  const FrameEnd end{std::move(ended)};
  try {
    QCoro::Task<Json> call = api.request("GET", QStringLiteral("/api/slow"));
    (void)co_await std::move(call);
  } catch (const ApiException&) {
  }
  if (!self) co_return;
  ++self->answers;
}

QCoro::Task<> wakeInto(Wakeup& wakeup, QStringList& order, QString name, Wakeup* next = nullptr) {
  co_await wakeup;
  order << name;
  if (next) next->fire();
}

}  // namespace

class TestRequestEnding : public QObject {
  Q_OBJECT

 private slots:
  void ownerAndClientGoneMidRequest_data() {
    QTest::addColumn<bool>("ownerFirst");
    QTest::newRow("owner, then client") << true;
    QTest::newRow("client, then owner") << false;
  }
  void ownerAndClientGoneMidRequest() {
    QFETCH(bool, ownerFirst);
    fake::FakeService svc;
    fake::Response silent;
    silent.neverRespond = true;
    svc.on("GET", "/api/slow", silent);
    QVERIFY(svc.start());
    auto api = test::clientFor(test::baseOf(svc));
    auto owner = std::make_unique<RequestOwner>();
    auto ended = std::make_shared<int>(0);
    (void)loadFor(owner.get(), *api, ended);
    QVERIFY(test::runUntil([&] { return svc.requestsTo("/api/slow").size() == 1; }));

    if (ownerFirst) owner.reset();
    api.reset();  // aborts its replies: the resumption is queued
    owner.reset();
    QCOMPARE(*ended, 0);
    // The application ends without running its loop again.
    runQueuedResumptions();
    QCOMPARE(*ended, 1);
    // Nothing runs twice when the loop runs after all.
    QCoreApplication::processEvents();
    QCOMPARE(*ended, 1);
  }

  void queuedResumptionsRunInOrderIncludingThoseTheyQueue() {
    Wakeup first;
    Wakeup second;
    Wakeup third;
    QStringList order;
    (void)wakeInto(first, order, QStringLiteral("first"), &third);
    (void)wakeInto(second, order, QStringLiteral("second"));
    (void)wakeInto(third, order, QStringLiteral("third"));
    first.fire();
    second.fire();
    QVERIFY(order.isEmpty());  // never inside fire()
    runQueuedResumptions();
    QCOMPARE(order, (QStringList{"first", "second", "third"}));
    QCoreApplication::processEvents();
    QCOMPARE(order.size(), 3);
  }
};

QTEST_GUILESS_MAIN(TestRequestEnding)
#include "tst_request_ending.moc"
