// The update controller on a clock of the test's own: joined checks, the
// dismissed offer across restarts, the sticky update-required state against
// the fake service, and the checks on return to the foreground.

#include <QTest>

#include "api/api_exception.h"
#include "demo/updates.h"
#include "l10n/l10n.h"
#include "util/preferences.h"
#include "support/api_test_support.h"
#include "updates/update_controller.h"
#include "util/clock.h"

using namespace tavro;

namespace {

// The platform and version here are what the version check sends as request parameters, and
// joinsChecks() reads both back. An offer counts as newer when it lies above 1.4.0+10.
ClientIdentity updIdentity() {
  return ClientIdentity(QStringLiteral("linux"), QStringLiteral("1.4.0+10"), QStringLiteral("deb"));
}

// Both fields are replaced on every call, so leaving out requiredBody also ends an earlier 426
// script. requiredIsSticky() relies on this when it scripts "ok" after the refusal.
void updScript(fake::FakeService& svc, std::optional<Json> verdict, std::optional<Json> requiredBody = std::nullopt) {
  std::lock_guard lock(svc.state().lock());
  fake::UpdatesDemo& updates = svc.state().slot<fake::UpdatesDemo>();
  updates.verdict = std::move(verdict);
  updates.requiredBody = std::move(requiredBody);
}

}  // namespace

// Qt Test runs the private slots on one object, with init() before and cleanup() after each test
// or data row. Some tests go through FakeService, a client and forApi(); the others hand the
// constructor a coroutine as the fetch and steer its reply through local variables. Those locals
// are captured by reference, so they must be declared before the controller to outlive it.
class TestUpdateController : public QObject {
  Q_OBJECT

  QDateTime now_ = QDateTime(QDate(2026, 3, 2), QTime(9, 0));

 private slots:
  // The lambda reads now_ on each call instead of copying it, so a test that moves now_ also moves
  // the time for controllers it has already built. now_ is not put back between tests: resumes()
  // leaves it at 15:00, so tests may rely on time differences only.
  void init() {
    setTavroNow([this] { return now_; });
  }
  // The clock lambda holds this, so it is taken out again before the test object goes away.
  void cleanup() { setTavroNow({}); }

  // Two checks while the first runs make one request and agree.
  void joinsChecks() {
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    updScript(svc, fake::demoVerdict("update_available"));
    auto api = test::clientFor(test::baseOf(svc));
    MemoryPreferences prefs;
    auto updates = UpdateController::forApi(*api, updIdentity(), prefs);
    // Both checks are started without waiting. test::finish() on the first would let it end before
    // the second is asked for, and there would be nothing to join.
    auto first = test::start(updates->check());
    auto second = test::start(updates->check(true));
    QVERIFY(updates->checking());
    QVERIFY(test::runUntil([&] { return first->done && second->done; }));
    // The outer optional tells that the coroutine returned, the inner one whether the check
    // brought a verdict; noNetworkKeepsState() shows the case with an empty inner one.
    QCOMPARE(first->value, std::optional<std::optional<UpdateStatus>>(UpdateStatus::available));
    QCOMPARE(second->value, first->value);
    QCOMPARE(svc.requestsTo("/api/app/version").size(), size_t(1));
    const fake::Request request = svc.requestsTo("/api/app/version").front();
    QCOMPARE(request.param("version"), std::string("1.4.0+10"));
    QCOMPARE(request.param("platform"), std::string("linux"));
    // The joined interactive check keeps its offer for the settings' dialog.
    QVERIFY(!updates->showOffer());
    // The label reads "version (build)", while the key stored on dismissal reads "version+build":
    // 1.5.0 (20) here, 1.5.0+20 in dismissedAcrossRuns().
    QCOMPARE(updates->offeredVersion(), std::optional<QString>(QStringLiteral("1.5.0 (20)")));
    QVERIFY(!updates->checking());
  }

  // A dismissed offer stays hidden after a restart; a newer one shows.
  void dismissedAcrossRuns() {
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    auto api = test::clientFor(test::baseOf(svc));
    // Declared outside the inner block, so the stored dismissal outlives the first controller as
    // it would outlive a run of the app.
    MemoryPreferences prefs;
    updScript(svc, fake::demoVerdict("update_available", "1.5.0"));
    {
      auto updates = UpdateController::forApi(*api, updIdentity(), prefs);
      (void)test::finish(updates->check());
      QVERIFY(updates->showOffer());
      (void)test::finish(updates->dismiss());
      QVERIFY(!updates->showOffer());
    }
    QCOMPARE(prefs.getString(QStringLiteral("tavro.update.dismissed")), std::optional<QString>("1.5.0+20"));
    // The second controller shares nothing but the client and the preferences with the first, so a
    // hidden offer can only come from the stored key.
    auto restarted = UpdateController::forApi(*api, updIdentity(), prefs);
    (void)test::finish(restarted->check());
    QVERIFY(!restarted->showOffer());
    updScript(svc, fake::demoVerdict("update_available", "1.6.0"));
    (void)test::finish(restarted->check());
    QVERIFY(restarted->showOffer());
  }

  // A 426 on any request blocks; then only the version check reaches the
  // service, and an "ok" verdict lifts the block.
  void requiredIsSticky() {
    fake::FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    auto api = test::clientFor(test::baseOf(svc));
    MemoryPreferences prefs;
    // An ordinary check has to come first: the 426 body below carries nothing but a code, so the
    // download address asserted after the refusal must stem from this reply.
    updScript(svc, fake::demoVerdict("update_available"));
    auto updates = UpdateController::forApi(*api, updIdentity(), prefs);
    (void)test::finish(updates->check());
    updScript(svc, std::nullopt, Json{{"code", "update_required"}});
    const auto refused = test::finish(api->callJson("GET", QStringLiteral("/api/me")));
    QCOMPARE(refused.error->statusCode(), 426);
    // Nobody told the controller directly. The refusal of an unrelated request reached it through
    // the client it was built on.
    QCOMPARE(updates->status(), UpdateStatus::required);
    // The earlier check's package, now required.
    QVERIFY(updates->info() && updates->info()->required);
    QCOMPARE(updates->info()->url, std::optional<QString>(QStringLiteral("https://tavro.example/download")));

    // Forgets the requests made so far, so that the count below covers only what is sent while
    // blocked.
    svc.clearRequests();
    updScript(svc, fake::demoVerdict("ok"));
    // The service would already answer without a 426 here, so this one is made on the client's
    // side; the empty request list confirms that nothing was sent.
    const auto local = test::finish(api->callJson("GET", QStringLiteral("/api/conversations")));
    QCOMPARE(local.error->statusCode(), 426);
    QVERIFY(svc.requestsTo("/api/conversations").empty());
    QCOMPARE(*test::finish(updates->check()).value, std::optional<UpdateStatus>(UpdateStatus::ok));
    QCOMPARE(svc.requestCount(), size_t(1));
    QVERIFY(test::finish(api->callJson("GET", QStringLiteral("/api/app/version"))).value);
    const auto flowing = test::finish(api->callJson("GET", QStringLiteral("/api/conversations")));
    // Another error is accepted, since the test asks only whether the block is gone, not what this
    // address answers.
    QVERIFY(!flowing.error || flowing.error->statusCode() != 426);
  }

  // Without network a required (or available) state stays; the check yields nothing.
  void noNetworkKeepsState() {
    MemoryPreferences prefs;
    AppUpdateSignals updateSignals;
    bool online = true;
    auto updates = std::make_unique<UpdateController>(
        updIdentity(), std::make_unique<PlatformUpdater>(QStringLiteral("linux"), QStringLiteral("deb"), nullptr),
        updateSignals, prefs, [&online](QList<std::pair<QString, QString>>) -> QCoro::Task<Json> {
          // Thrown inside a coroutine, the exception surfaces where the task is awaited and not at
          // the call, as a failed request would.
          if (!online) throw ApiException::network(QStringLiteral("http://127.0.0.1:9"));
          co_return fake::demoVerdict("update_required");
        });
    QCOMPARE(*test::finish(updates->check()).value, std::optional<UpdateStatus>(UpdateStatus::required));
    QVERIFY(updateSignals.required());
    online = false;
    // Reading the outer optional needs a check that ended normally: the network error becomes an
    // empty verdict and is not passed on to the caller.
    QCOMPARE(*test::finish(updates->check()).value, std::optional<UpdateStatus>());
    QCOMPARE(updates->status(), UpdateStatus::required);
    QVERIFY(updateSignals.required());
  }

  // Returning after 5 h does not check, after 6 h does; after a failed first
  // check every return checks.
  void resumes() {
    MemoryPreferences prefs;
    AppUpdateSignals updateSignals;
    int fetches = 0;
    bool fail = false;
    auto updates = std::make_unique<UpdateController>(
        updIdentity(), std::make_unique<PlatformUpdater>(QStringLiteral("linux"), QStringLiteral("deb"), nullptr),
        updateSignals, prefs, [&](QList<std::pair<QString, QString>>) -> QCoro::Task<Json> {
          ++fetches;
          if (fail) throw ApiException::network(QStringLiteral("http://127.0.0.1:9"));
          co_return Json{{"status", "ok"}};
        });
    (void)test::finish(updates->check());
    QCOMPARE(fetches, 1);
    now_ = now_.addSecs(5 * 3600);
    updates->onResume();
    // onResume() gives nothing to wait on, so the test watches checking(). When no check was
    // started, the condition holds at once.
    QVERIFY(test::runUntil([&] { return !updates->checking(); }));
    QCOMPARE(fetches, 1);
    // Exactly six hours after the check at 9:00, as the clock stands still in between: the limit
    // itself already counts. The resume at five hours did not restart the wait.
    now_ = now_.addSecs(3600);
    updates->onResume();
    QVERIFY(test::runUntil([&] { return !updates->checking(); }));
    QCOMPARE(fetches, 2);

    auto failing = std::make_unique<UpdateController>(
        updIdentity(), std::make_unique<PlatformUpdater>(QStringLiteral("linux"), QStringLiteral("deb"), nullptr),
        updateSignals, prefs, [&](QList<std::pair<QString, QString>>) -> QCoro::Task<Json> {
          ++fetches;
          throw ApiException::network(QStringLiteral("http://127.0.0.1:9"));
          // Never reached, but it makes the lambda a coroutine. Without any co_return the
          // exception would leave at the call itself.
          co_return Json();
        });
    // The counter is shared with the first controller, whose two fetches must not count here.
    fetches = 0;
    (void)test::finish(failing->check());
    // The clock is not moved, so both returns come zero seconds after a failed check and still
    // fetch: one check and two returns make 3. Waiting inside the loop keeps the second return
    // from meeting a check that is still running.
    for (int i = 0; i < 2; ++i) {
      failing->onResume();
      QVERIFY(test::runUntil([&] { return !failing->checking(); }));
    }
    QCOMPARE(fetches, 3);
  }

  // Nothing to install: failed without a phase change; an opened address
  // sets "opened" until the next verdict.
  // The offer's body by route: a download page has nothing ready to install.
  void offerBodyByRoute_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("versioned");
    QTest::addColumn<QString>("expected");
    L10n scope(QStringLiteral("en"));
    const AppLocalizations& en = *scope.l10n();
    const QString version = QStringLiteral("1.5.0 (20)");
    // Expected texts come from the localisation itself, so a change of wording leaves the rows
    // valid; they test which text is chosen.
    QTest::newRow("download page") << "download" << true << en.updateAvailableBodyDownload(version);
    QTest::newRow("store") << "store" << true << en.updateAvailableBody(version);
    QTest::newRow("download page, no version") << "download" << false << en.updateAvailableBodyGeneric();
  }
  void offerBodyByRoute() {
    QFETCH(QString, method);
    QFETCH(bool, versioned);
    QFETCH(QString, expected);
    L10n scope(QStringLiteral("en"));
    MemoryPreferences prefs;
    AppUpdateSignals updateSignals;
    Json verdict = fake::demoVerdict("update_available");
    verdict["update"]["method"] = method.toStdString();
    // Without "latest" the offer has no version to name, which leads to the generic body.
    if (!versioned) verdict.erase("latest");
    auto updater = std::make_unique<PlatformUpdater>(QStringLiteral("linux"), QStringLiteral("deb"), nullptr,
                                                     [](QUrl) -> QCoro::Task<bool> { co_return true; });
    auto updates = std::make_unique<UpdateController>(
        updIdentity(), std::move(updater), updateSignals, prefs,
        [&](QList<std::pair<QString, QString>>) -> QCoro::Task<Json> { co_return verdict; });
    (void)test::finish(updates->check());
    QCOMPARE(updates->dialogBody(), expected);
  }

  // The fetch reads verdict afresh on each check, so assigning to it scripts the next reply. The
  // opener reports success without opening anything, which leaves the outcome to the verdict.
  void updatePhases() {
    MemoryPreferences prefs;
    AppUpdateSignals updateSignals;
    Json verdict = Json{{"status", "ok"}};
    auto updater = std::make_unique<PlatformUpdater>(
        QStringLiteral("linux"), QStringLiteral("deb"), nullptr,
        [](QUrl) -> QCoro::Task<bool> { co_return true; });
    auto updates = std::make_unique<UpdateController>(
        updIdentity(), std::move(updater), updateSignals, prefs,
        [&](QList<std::pair<QString, QString>>) -> QCoro::Task<Json> { co_return verdict; });
    (void)test::finish(updates->check());
    QCOMPARE(*test::finish(updates->update()).value, UpdateOutcome::failed);
    QCOMPARE(updates->phase(), UpdateController::Phase::idle);
    verdict = fake::demoVerdict("update_available");
    (void)test::finish(updates->check());
    QCOMPARE(*test::finish(updates->update()).value, UpdateOutcome::opened);
    QCOMPARE(updates->phase(), UpdateController::Phase::opened);
    QVERIFY(!updates->showOffer());
    (void)test::finish(updates->check());
    // The reply is the same offer as before, so it is the arrival of a verdict, not a change in
    // it, that resets the phase.
    QCOMPARE(updates->phase(), UpdateController::Phase::idle);
  }
};

// Gives this file its own main() with an event loop but no GUI. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestUpdateController)
#include "tst_update_controller.moc"
