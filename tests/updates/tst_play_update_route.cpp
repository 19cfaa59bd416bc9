// The Android store route over a scripted store: what each store state
// starts and answers, the chain of pages opened when the store cannot help
// (the store's app link, its web page, the update's own address), and the
// return to the foreground and the install of a downloaded update.

#include <QTest>

#include "support/api_test_support.h"
#include "updates/platform_updater.h"
#include "updates/play_updates.h"

using namespace tavro;

namespace {

// The three addresses in the order in which the chain tries them. The first has the scheme
// "market" and the other two share "https", so telling the last two apart takes the whole text.
const QString kPlayMarket = QStringLiteral("market://details?id=com.brintel.tavro");
const QString kPlayWeb = QStringLiteral("https://play.google.com/store/apps/details?id=com.brintel.tavro");
const QString kPlayOwn = QStringLiteral("https://tavro.example/android");

// A store whose answers the test sets; it records what it was asked.
class ScriptedPlayStore : public PlayUpdates {
 public:
  /// Nothing: asking for the state fails.
  std::optional<PlayUpdateState> state = PlayUpdateState{};
  PlayResult immediate = PlayResult::success;
  PlayResult flexible = PlayResult::success;
  bool failStart = false;
  bool failComplete = false;
  QStringList calls;

  QCoro::Task<PlayUpdateState> updateState() override {
    calls << QStringLiteral("state");
    // The call is recorded before the exception is thrown, here and in the three functions below,
    // so a failed request still appears in the list. The exception reaches whoever awaits the
    // task.
    if (!state) throw PlayUpdateException(QStringLiteral("ERROR_API_NOT_AVAILABLE"), QStringLiteral("no store"));
    co_return *state;
  }
  QCoro::Task<PlayResult> startImmediateUpdate() override {
    calls << QStringLiteral("immediate");
    if (failStart) throw PlayUpdateException(QStringLiteral("ERROR_INTERNAL"), QStringLiteral("broken"));
    co_return immediate;
  }
  QCoro::Task<PlayResult> startFlexibleUpdate() override {
    calls << QStringLiteral("flexible");
    if (failStart) throw PlayUpdateException(QStringLiteral("ERROR_INTERNAL"), QStringLiteral("broken"));
    co_return flexible;
  }
  QCoro::Task<> completeFlexibleUpdate() override {
    calls << QStringLiteral("complete");
    if (failComplete) throw PlayUpdateException(QStringLiteral("ERROR_INSTALL"), QStringLiteral("refused"));
    co_return;
  }
};

// The store route of an Android store installation; the launcher records
// every address it is handed and accepts those whose scheme or whole text
// `accepts` lists.
struct PlayRoute {
  // Shared with the updater, so a test can set the store's answers after the route has been built
  // and read the recorded calls afterwards.
  std::shared_ptr<ScriptedPlayStore> store = std::make_shared<ScriptedPlayStore>();
  QStringList attempts;
  // With these defaults the first address tried is accepted, which is why most expectations hold
  // just the store's app link.
  QStringList accepts{QStringLiteral("market"), QStringLiteral("https")};
  // Declared after the store because members are initialised in order and this one is given the
  // store. Its launcher captures the address of this object, so a route must not be copied or
  // moved.
  PlatformUpdater updater;

  explicit PlayRoute(const QString& distribution = QStringLiteral("store"),
                     const QString& platform = QStringLiteral("android"))
      : updater(platform, distribution, nullptr,
                [this](QUrl address) -> QCoro::Task<bool> {
                  // Noted before the answer is given, so refused addresses are listed as well.
                  attempts << address.toString();
                  // An entry such as "https" accepts each address of that scheme, while a full
                  // address accepts only itself: with just kPlayWeb listed, kPlayOwn is refused
                  // although both are https.
                  co_return accepts.contains(address.scheme()) || accepts.contains(address.toString());
                },
                store) {}
};

// The two flags in the middle say whether an immediate and a flexible update are allowed, in that
// order.
PlayUpdateState playState(PlayAvailability availability, bool immediate, bool flexible, bool downloaded = false) {
  return PlayUpdateState{availability, immediate, flexible, downloaded};
}

}  // namespace

// Lets Qt Test keep this type in a table column. The macro has to stand at global scope, so it
// comes after the unnamed namespace.
Q_DECLARE_METATYPE(PlayUpdateState)

class TestPlayUpdateRoute : public QObject {
  Q_OBJECT

 private slots:
  // Each store state: what the route asks the store for and what it answers.
  // Whenever the store cannot help, the store's app link opens.
  void storeStates_data() {
    QTest::addColumn<PlayUpdateState>("state");
    QTest::addColumn<bool>("required");
    // Results and outcomes are stored as int, so the state is the only type here that needs a
    // metatype, and a mismatch prints its numbers.
    QTest::addColumn<int>("immediate");  // the store's answer to an immediate update
    QTest::addColumn<int>("flexible");   // and to a flexible one
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("outcome");
    const int success = int(PlayResult::success), denied = int(PlayResult::denied), failed = int(PlayResult::failed);
    const QStringList immediateCalls{QStringLiteral("state"), QStringLiteral("immediate")};
    const QStringList flexibleCalls{QStringLiteral("state"), QStringLiteral("flexible")};
    const QStringList stateOnly{QStringLiteral("state")};
    const auto o = [](UpdateOutcome outcome) { return int(outcome); };
    using A = PlayAvailability;

    // The downloaded flag counts first for an optional update: the answer is "downloaded" although
    // the store reports no update available, and nothing is started.
    QTest::newRow("downloaded, not required") << playState(A::none, true, true, true) << false << success << success
                                              << stateOnly << o(UpdateOutcome::downloaded);
    // For a required update the waiting download is not merely reported; the immediate update is
    // started as if there were none.
    QTest::newRow("downloaded but required: installed at once")
        << playState(A::available, true, true, true) << true << success << success << immediateCalls
        << o(UpdateOutcome::started);
    // A flexible update that succeeds answers "downloaded", as the install is still to come; an
    // immediate one answers "started".
    QTest::newRow("optional: flexible, downloaded")
        << playState(A::available, true, true) << false << success << success << flexibleCalls
        << o(UpdateOutcome::downloaded);
    // A person who declines is not sent to the store's page. Only a failure, as in the next row,
    // leads on to the link.
    QTest::newRow("optional: flexible declined") << playState(A::available, true, true) << false << success << denied
                                                 << flexibleCalls << o(UpdateOutcome::cancelled);
    QTest::newRow("optional: flexible failed, the store link")
        << playState(A::available, true, true) << false << success << failed << flexibleCalls
        << o(UpdateOutcome::opened);
    QTest::newRow("optional, no flexible: immediate")
        << playState(A::available, true, false) << false << success << success << immediateCalls
        << o(UpdateOutcome::started);
    QTest::newRow("required: immediate") << playState(A::available, true, true) << true << success << success
                                         << immediateCalls << o(UpdateOutcome::started);
    QTest::newRow("required: immediate declined") << playState(A::available, true, true) << true << denied << success
                                                  << immediateCalls << o(UpdateOutcome::cancelled);
    QTest::newRow("required: immediate failed, the store link")
        << playState(A::available, true, true) << true << failed << success << immediateCalls
        << o(UpdateOutcome::opened);
    // An immediate update that is already in progress is taken up again even though the store no
    // longer allows a new one.
    QTest::newRow("required, immediate not allowed but in progress")
        << playState(A::inProgress, false, true) << true << success << success << immediateCalls
        << o(UpdateOutcome::started);
    // The flexible way is open here but is not used for a required update; the route goes to the
    // store's page instead.
    QTest::newRow("required, immediate not allowed: the store link")
        << playState(A::available, false, true) << true << success << success << stateOnly
        << o(UpdateOutcome::opened);
    // Both ways are allowed, yet the missing update decides: no start is asked for.
    QTest::newRow("no update in the store: the store link")
        << playState(A::none, true, true) << false << success << success << stateOnly << o(UpdateOutcome::opened);
  }
  void storeStates() {
    QFETCH(PlayUpdateState, state);
    QFETCH(bool, required);
    QFETCH(int, immediate);
    QFETCH(int, flexible);
    QFETCH(QStringList, calls);
    QFETCH(int, outcome);
    PlayRoute route;
    route.store->state = state;
    route.store->immediate = PlayResult(immediate);
    route.store->flexible = PlayResult(flexible);
    AppUpdateInfo info;
    info.url = kPlayOwn;
    info.required = required;
    // The route stays with the store although the update brings an address of its own.
    QCOMPARE(route.updater.routeFor(info), UpdateRoute::play);
    QCOMPARE(int(*test::finish(route.updater.run(info)).value), outcome);
    QCOMPARE(route.store->calls, calls);
    // Only the outcome "opened" may have touched the launcher, and then with one address, since
    // the first is accepted by default. All other outcomes must leave the list empty.
    QCOMPARE(route.attempts,
             outcome == int(UpdateOutcome::opened) ? QStringList{kPlayMarket} : QStringList{});
  }

  // A store that fails outright, or fails to start an update, falls back
  // like one that cannot help.
  void storeErrors_data() {
    QTest::addColumn<bool>("stateFails");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("asking for the state") << true << QStringList{QStringLiteral("state")};
    QTest::newRow("starting the update") << false
                                         << QStringList{QStringLiteral("state"), QStringLiteral("immediate")};
  }
  void storeErrors() {
    QFETCH(bool, stateFails);
    QFETCH(QStringList, calls);
    PlayRoute route;
    // An empty state makes the scripted store throw when it is asked. The other row gets a state
    // that allows an update, so the failure comes one step later.
    route.store->state = stateFails ? std::nullopt
                                    : std::optional<PlayUpdateState>(playState(PlayAvailability::available, true, true));
    route.store->failStart = true;
    AppUpdateInfo info;
    // Being required sends the second row to the immediate update; an optional one would have
    // asked for the flexible one.
    info.required = true;
    QCOMPARE(*test::finish(route.updater.run(info)).value, UpdateOutcome::opened);
    QCOMPARE(route.store->calls, calls);
    QCOMPARE(route.attempts, QStringList{kPlayMarket});
  }

  // The chain: the store's app link, its https page, the update's address;
  // the first that opens ends it. Addresses the allow-list refuses are never
  // handed to the launcher.
  void fallbackChain_data() {
    QTest::addColumn<QStringList>("accepts");
    QTest::addColumn<QString>("address");  // "" for none
    QTest::addColumn<QStringList>("attempts");
    QTest::addColumn<bool>("opened");
    QTest::newRow("the store link") << QStringList{QStringLiteral("market")} << kPlayOwn << QStringList{kPlayMarket}
                                    << true;
    // The app link is refused and the web page accepted, so the list ends there and kPlayOwn is
    // not tried.
    QTest::newRow("no store app: its web page")
        << QStringList{kPlayWeb} << kPlayOwn << QStringList{kPlayMarket, kPlayWeb} << true;
    QTest::newRow("only the update's address")
        << QStringList{kPlayOwn} << kPlayOwn << QStringList{kPlayMarket, kPlayWeb, kPlayOwn} << true;
    QTest::newRow("nothing opens") << QStringList{} << kPlayOwn << QStringList{kPlayMarket, kPlayWeb, kPlayOwn}
                                   << false;
    QTest::newRow("nothing opens, no address") << QStringList{} << "" << QStringList{kPlayMarket, kPlayWeb} << false;
    // The expected list stops after the web page: the intent address is dropped before the
    // launcher sees it, so the result equals that of a row with no address.
    QTest::newRow("an address off the allow-list is refused")
        << QStringList{} << "intent://tavro.example/x" << QStringList{kPlayMarket, kPlayWeb} << false;
  }
  void fallbackChain() {
    QFETCH(QStringList, accepts);
    QFETCH(QString, address);
    QFETCH(QStringList, attempts);
    QFETCH(bool, opened);
    PlayRoute route;
    // Without a state the store fails at the first question, so each row goes straight to the
    // chain.
    route.store->state.reset();
    route.accepts = accepts;
    AppUpdateInfo info;
    if (!address.isEmpty()) info.url = address;
    QCOMPARE(*test::finish(route.updater.run(info)).value, opened ? UpdateOutcome::opened : UpdateOutcome::failed);
    QCOMPARE(route.attempts, attempts);
  }

  // Back in the foreground: only a store installation asks the store; a
  // downloaded update is reported, a required one in progress restarts.
  void resumes_data() {
    QTest::addColumn<QString>("distribution");
    QTest::addColumn<PlayUpdateState>("state");
    QTest::addColumn<bool>("stateFails");
    QTest::addColumn<bool>("required");
    QTest::addColumn<int>("immediate");
    QTest::addColumn<QStringList>("calls");
    // The answer to a resume is optional, and -1 marks the case without one.
    QTest::addColumn<int>("outcome");  // -1 for nothing
    using A = PlayAvailability;
    const int success = int(PlayResult::success);
    const QStringList stateOnly{QStringLiteral("state")};
    const QStringList restarted{QStringLiteral("state"), QStringLiteral("immediate")};
    QTest::newRow("downloaded") << "store" << playState(A::none, false, false, true) << false << false << success
                                << stateOnly << int(UpdateOutcome::downloaded);
    QTest::newRow("required, in progress: restarted")
        << "store" << playState(A::inProgress, true, true) << false << true << success << restarted
        << int(UpdateOutcome::started);
    // Declining gives no outcome here, while the same answer during a normal run gives
    // "cancelled".
    QTest::newRow("required, in progress, declined again")
        << "store" << playState(A::inProgress, true, true) << false << true << int(PlayResult::denied) << restarted
        << -1;
    QTest::newRow("optional, in progress: left alone")
        << "store" << playState(A::inProgress, true, true) << false << false << success << stateOnly << -1;
    // Resuming only takes up what was already begun. An update that is merely available starts
    // nothing, even when it is required.
    QTest::newRow("required, only available: left to the check")
        << "store" << playState(A::available, true, true) << false << true << success << stateOnly << -1;
    // The state in this row only fills its column; the failure flag replaces it with an empty one.
    QTest::newRow("store error swallowed") << "store" << PlayUpdateState{} << true << true << success << stateOnly
                                           << -1;
    // The state would be reported as downloaded in a store installation. The empty call list shows
    // that the store is not even asked.
    QTest::newRow("not a store installation") << "direct" << playState(A::none, false, false, true) << false << true
                                              << success << QStringList{} << -1;
  }
  void resumes() {
    QFETCH(QString, distribution);
    QFETCH(PlayUpdateState, state);
    QFETCH(bool, stateFails);
    QFETCH(bool, required);
    QFETCH(int, immediate);
    QFETCH(QStringList, calls);
    QFETCH(int, outcome);
    PlayRoute route(distribution);
    route.store->state = stateFails ? std::nullopt : std::optional<PlayUpdateState>(state);
    route.store->immediate = PlayResult(immediate);
    // Two levels of optional: the outer one is filled when the task finished without an exception,
    // the inner one when there is an outcome to report.
    const std::optional<UpdateOutcome> got = *test::finish(route.updater.resume(required)).value;
    QCOMPARE(got ? int(*got) : -1, outcome);
    QCOMPARE(route.store->calls, calls);
    // No resume opens a page, not even after a store error or a refusal, unlike a run that fails.
    QVERIFY(route.attempts.isEmpty());
  }

  // Other platforms never reach the store, whatever it would say.
  void resumeElsewhere() {
    // The distribution is right and only the platform differs, so the platform alone has to keep
    // the store out.
    PlayRoute route(QStringLiteral("store"), QStringLiteral("linux"));
    route.store->state = playState(PlayAvailability::none, false, false, true);
    QVERIFY(!*test::finish(route.updater.resume(true)).value);
    QVERIFY(route.store->calls.isEmpty());
  }

  // Installing a downloaded update asks the store; its refusal is not thrown.
  void completesDownloaded() {
    PlayRoute route;
    QVERIFY(test::finish(route.updater.completeDownloaded()).value);
    // Set on the same route, so the list below holds both calls: the one that worked and the one
    // that was refused.
    route.store->failComplete = true;
    const auto failing = test::finish(route.updater.completeDownloaded());
    QVERIFY(failing.value);
    QVERIFY(!failing.otherError);
    // The extra parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(route.store->calls, (QStringList{QStringLiteral("complete"), QStringLiteral("complete")}));
  }

  // This build's own store service is absent: the route opens the store's
  // pages, and installing or resuming does nothing.
  void thisBuildHasNoStoreService() {
    QStringList attempts;
    // Built without the store argument, so the updater uses its own default. The launcher accepts
    // each address, and the chain therefore ends at the app link.
    PlatformUpdater updater(QStringLiteral("android"), QStringLiteral("store"), nullptr,
                            [&](QUrl address) -> QCoro::Task<bool> {
                              attempts << address.toString();
                              co_return true;
                            });
    AppUpdateInfo info;
    QCOMPARE(*test::finish(updater.run(info)).value, UpdateOutcome::opened);
    QCOMPARE(attempts, QStringList{kPlayMarket});
    // There is no state to read, so even a required update gives no outcome, and the install below
    // finishes without an exception.
    QVERIFY(!*test::finish(updater.resume(true)).value);
    QVERIFY(test::finish(updater.completeDownloaded()).value);
  }
};

QTEST_GUILESS_MAIN(TestPlayUpdateRoute)
#include "tst_play_update_route.moc"
