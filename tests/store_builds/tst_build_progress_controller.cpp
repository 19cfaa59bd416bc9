// Following a build on a clock of the test's own: polls every 4 s only while
// shown and running, a finished build read once, hiding stops and showing
// polls at once, a failed poll kept and retried, one cancel for two presses,
// and nothing after disposal.
#include <QSignalSpy>
#include <QTest>

#include "support/api_test_support.h"
#include "support/manual_clock.h"
#include "store_builds/store_build_api.h"
#include "demo/store_builds.h"
#include "l10n/l10n.h"
#include "store_builds/build_progress_controller.h"

using namespace tavro;
using namespace tavro::storebuild;
using namespace std::chrono_literals;

namespace {

struct BpcFixture {
  L10n scope{QStringLiteral("en")};
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  test::ManualClock clock;
  QList<StoreBuild> noted;
  std::unique_ptr<BuildProgressController> follower;

  explicit BpcFixture(const fake::Json& initial = {{"id", "b1"}, {"status", "running"}}) {
    (void)svc.start();
    svc.installService();
    client = test::clientFor(test::baseOf(svc));
    client->setToken(QStringLiteral("demo-token"));
    follower = std::make_unique<BuildProgressController>(*client, QStringLiteral("b1"), StoreBuild::fromJson(initial),
                                                         [this](const StoreBuild& build) { noted.append(build); });
  }
  ~BpcFixture() {
    follower.reset();
    test::settle();
  }
  size_t polls() const { return svc.requestsTo("/api/build/builds/b1").size(); }
  void answer(const char* status, const char* message = "step") {
    svc.on("GET", "/api/build/builds/b1",
           fake::Response::json({{"build", {{"id", "b1"}, {"status", status}}},
                                 {"events", {{{"message", message}}}}}));
  }
};

}  // namespace

class TestBuildProgressController : public QObject {
  Q_OBJECT

 private slots:
  void pollsEveryFourSecondsWhileShownAndRunning() {
    BpcFixture f;
    f.answer("running");
    QCOMPARE(f.clock.advance(60s), 0);  // hidden: never
    QCOMPARE(f.polls(), size_t(0));
    f.follower->setVisible(true);
    QVERIFY(test::runUntil([&] { return f.noted.size() == 1; }));
    QVERIFY(f.clock.pending(4s));
    QCOMPARE(f.clock.advance(3999ms), 0);
    QCOMPARE(f.clock.advance(1ms), 1);
    QVERIFY(test::runUntil([&] { return f.noted.size() == 2; }));
    QVERIFY(test::runUntil([&] { return f.clock.pending(4s); }));
    f.answer("succeeded", "done");
    f.clock.advance(4s);
    QVERIFY(test::runUntil([&] { return f.noted.size() == 3; }));
    QCOMPARE(f.follower->statusKey(), QStringLiteral("succeeded"));
    QCOMPARE(f.follower->log().first().message(), QStringLiteral("done"));
    QCOMPARE(f.clock.advance(60s), 0);
    QCOMPARE(f.polls(), size_t(3));
    QCOMPARE(f.clock.active(), 0);
  }

  void aFinishedBuildIsReadOnce() {
    BpcFixture f({{"id", "b1"}, {"status", "succeeded"}});
    f.answer("succeeded");
    f.follower->setVisible(true);
    QVERIFY(test::runUntil([&] { return f.noted.size() == 1; }));
    QCOMPARE(f.clock.advance(60s), 0);
    QCOMPARE(f.polls(), size_t(1));
  }

  void hidingStopsAndShowingPollsAtOnce() {
    BpcFixture f;
    f.answer("running");
    f.follower->setVisible(true);
    QVERIFY(test::runUntil([&] { return f.noted.size() == 1 && f.clock.pending(4s); }));
    f.follower->setVisible(false);
    QVERIFY(!f.clock.pending(4s));
    QCOMPARE(f.clock.advance(60s), 0);
    QCOMPARE(f.polls(), size_t(1));
    f.follower->setVisible(true);
    QVERIFY(test::runUntil([&] { return f.noted.size() == 2; }));
    f.follower->setVisible(true);  // no change: nothing more
    test::runUntil([] { return false; }, 100);
    QCOMPARE(f.polls(), size_t(2));
  }

  void aFailedPollKeepsTheStateAndRetries() {
    BpcFixture f;
    f.answer("running", "first");
    f.follower->setVisible(true);
    QVERIFY(test::runUntil([&] { return f.noted.size() == 1 && f.clock.pending(4s); }));
    f.svc.on("GET", "/api/build/builds/b1", fake::Response::error(500, "boom"));
    f.clock.advance(4s);
    QVERIFY(test::runUntil([&] { return f.follower->pollError().has_value(); }));
    QVERIFY(!f.follower->pollErrorText().isEmpty());
    QCOMPARE(f.follower->log().first().message(), QStringLiteral("first"));
    QCOMPARE(f.follower->statusKey(), QStringLiteral("running"));
    QVERIFY(test::runUntil([&] { return f.clock.pending(4s); }));
    f.answer("running", "second");
    f.clock.advance(4s);
    QVERIFY(test::runUntil([&] { return f.noted.size() == 2; }));
    QVERIFY(!f.follower->pollError());
  }

  void twoQuickCancelsSendOnePost() {
    BpcFixture f;
    f.svc.on("POST", "/api/build/builds/b1/cancel",
             fake::Response::json({{"build", {{"id", "b1"}, {"status", "cancelled"}}}}));
    f.svc.holdAnswers("POST", "/api/build/builds/b1/cancel");
    QSignalSpy cancelling(f.follower.get(), &BuildProgressController::cancellingChanged);
    f.follower->requestCancel();
    f.follower->requestCancel();
    QVERIFY(f.follower->cancelling());
    QVERIFY(test::runUntil([&] { return f.svc.heldAnswers() == 1; }));
    f.svc.releaseAnswers();
    QVERIFY(test::runUntil([&] { return !f.follower->cancelling(); }));
    QCOMPARE(f.svc.requestsTo("/api/build/builds/b1/cancel").size(), size_t(1));
    QCOMPARE(f.follower->statusKey(), QStringLiteral("cancelled"));
    QCOMPARE(f.noted.size(), 1);
    QCOMPARE(cancelling.count(), 2);
  }

  void aRefusedCancelIsExplained() {
    BpcFixture f;
    f.svc.on("POST", "/api/build/builds/b1/cancel", fake::Response::error(409, "account_in_use"));
    QSignalSpy failed(f.follower.get(), &BuildProgressController::cancelFailed);
    f.follower->requestCancel();
    QVERIFY(test::runUntil([&] { return failed.count() == 1; }));
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("Account used by a build in progress. Wait for the build to finish, then try again."));
    QVERIFY(!f.follower->cancelling());
  }

  void lateAnswersAfterDisposalChangeNothing() {
    BpcFixture f;
    f.answer("succeeded");
    f.svc.holdAnswers("GET", "/api/build/builds/b1");
    f.follower->setVisible(true);
    QVERIFY(test::runUntil([&] { return f.svc.heldAnswers() == 1; }));
    QSignalSpy changed(f.follower.get(), &BuildProgressController::changed);
    f.follower->dispose();
    f.svc.releaseAnswers();
    QVERIFY(test::runUntil([&] { return f.svc.heldAnswers() == 0; }));
    test::runUntil([] { return false; }, 200);
    QCOMPARE(changed.count(), 0);
    QVERIFY(f.noted.isEmpty());
    QCOMPARE(f.follower->statusKey(), QStringLiteral("running"));
    QCOMPARE(f.clock.active(), 0);
  }

  void followsABuildOfTheFakeServiceToItsEnd() {
    BpcFixture f;
    {
      std::lock_guard lock(f.svc.state().lock());
      auto& demo = f.svc.state().slot<fake::StoreBuildDemo>();
      demo.endStatus = "failed";
      demo.endError = "signing_failed";
    }
    StoreBuildApi api(*f.client);
    const auto started = test::finish(api.startBuild(QStringLiteral("7"), std::nullopt, false, false, {BuildTarget::iosIpa}));
    QVERIFY(started.value);
    BuildProgressController follower(*f.client, started.value->id(), *started.value, [&](const StoreBuild& b) {
      f.noted.append(b);
    });
    follower.setVisible(true);
    for (int step = 0; step < 10 && follower.active(); ++step) {
      const qsizetype seen = f.noted.size();
      QVERIFY(test::runUntil([&] { return f.noted.size() > seen; }));
      f.clock.advance(4s);
    }
    QCOMPARE(follower.build().status(), BuildStatus::failed);
    QCOMPARE(follower.build().errorCode(), QStringLiteral("signing_failed"));
    QCOMPARE(f.noted.size(), 5);  // preparing, signing, building for iOS, uploading, then the end
    QCOMPARE(follower.log().last().level(), QStringLiteral("error"));
  }
};

QTEST_GUILESS_MAIN(TestBuildProgressController)
#include "tst_build_progress_controller.moc"
