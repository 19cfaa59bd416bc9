// The store-build state against the fake service: its gate from the first
// load's answer, a guest who sends nothing, one history load per app, how a
// fresh build state lands in the history and the app's last build, local
// patches after saves and deletions, checks, and a refused start that carries
// its checklist.
#include <QSignalSpy>
#include <QTest>

#include "support/api_test_support.h"
#include "support/screen_fixture.h"
#include "demo/store_builds.h"
#include "l10n/l10n.h"
#include "store_builds/store_build_controller.h"

using namespace tavro;
using namespace tavro::storebuild;
using Gate = tavro::StoreBuildController::BuildGate;

namespace {

struct SbcFixture {
  L10n scope{QStringLiteral("en")};
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  std::unique_ptr<StoreBuildController> controller;

  explicit SbcFixture(bool guest = false) {
    (void)svc.start();
    svc.installService();
    client = test::clientFor(test::baseOf(svc));
    client->setToken(QStringLiteral("demo-token"));
    controller = std::make_unique<StoreBuildController>(*client, guest);
  }
  ~SbcFixture() {
    controller.reset();
    test::settle();
  }
  size_t count(const std::string& path) const { return svc.requestsTo(path).size(); }
  bool loaded() { return test::finish(controller->load()).value.has_value(); }
  QStringList appIds() const {
    QStringList ids;
    for (const BuildApp& app : controller->apps()) ids.append(app.id());
    return ids;
  }
};

StoreBuild sbcBuild(const char* id, const char* status, const char* app = "a1") {
  return StoreBuild::fromJson(fake::Json{{"id", id}, {"status", status}, {"app_id", app}});
}

fake::Json sbcOverview() {
  return {{"enabled", true},
          {"allowed", true},
          {"accounts", {{{"id", "g1"}, {"kind", "google"}}, {{"id", "p1"}, {"kind", "apple"}}}},
          {"apps",
           {{{"id", "a1"}, {"name", "One"}, {"google_account_id", "g1"}, {"last_build", {{"id", "b2"}, {"status", "succeeded"}}}},
            {{"id", "a2"}, {"name", "Two"}, {"conversation_id", "c_9"}}}}};
}

}  // namespace

class TestStoreBuildController : public QObject {
  Q_OBJECT

 private slots:
  void aGuestIsGatedAndSendsNothing() {
    SbcFixture f(true);
    QCOMPARE(f.controller->gate(), Gate::guest);
    QVERIFY(f.loaded());
    QCOMPARE(f.controller->gate(), Gate::guest);
    QCOMPARE(f.svc.requestCount(), size_t(0));
  }

  void theSessionDecidesWhoNeedsAnAccount() {
    L10n scope(QStringLiteral("en"));
    test::SessionFixture f;
    QVERIFY(StoreBuildController::needsAccount(*f.session));  // nobody signed in
    QVERIFY(f.run(f.session->continueAsGuestTask()));
    QVERIFY(StoreBuildController::needsAccount(*f.session));
    {
      StoreBuildController guest(*f.api, StoreBuildController::needsAccount(*f.session));
      QVERIFY(test::finish(guest.load()).value);
      QCOMPARE(guest.gate(), Gate::guest);
      QCOMPARE(f.svc.requestsTo("/api/build").size(), size_t(0));
    }
    QVERIFY(f.run(f.session->login(QStringLiteral("demo@tavro.app"), QStringLiteral("demo-password"), {})));
    QVERIFY(!StoreBuildController::needsAccount(*f.session));
    StoreBuildController member(*f.api, StoreBuildController::needsAccount(*f.session));
    QVERIFY(test::finish(member.load()).value);
    QCOMPARE(member.gate(), Gate::open);
    QCOMPARE(member.apps().size(), 1);
  }

  void gateFromTheFirstAnswer_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Gate>("gate");
    QTest::newRow("refused build_disabled") << 503 << R"({"code": "build_disabled"})" << Gate::disabled;
    QTest::newRow("refused account_required") << 403 << R"({"code": "account_required"})" << Gate::guest;
    QTest::newRow("server error") << 500 << R"({"message": "boom"})" << Gate::error;
    QTest::newRow("enabled false, allowed true") << 200 << R"({"enabled": false, "allowed": true})" << Gate::disabled;
    QTest::newRow("not allowed, account required") << 200 << R"({"allowed": false, "reason": "account_required"})"
                                                   << Gate::guest;
    QTest::newRow("not allowed for another reason") << 200 << R"({"allowed": false, "reason": "quota"})"
                                                    << Gate::open;
    QTest::newRow("enabled text 0") << 200 << R"({"enabled": "0"})" << Gate::disabled;
  }
  void gateFromTheFirstAnswer() {
    QFETCH(int, status);
    QFETCH(QString, answer);
    QFETCH(Gate, gate);
    SbcFixture f;
    f.svc.on("GET", "/api/build", fake::Response::json(fake::Json::parse(answer.toStdString()), status));
    QCOMPARE(f.controller->gate(), Gate::loading);
    QSignalSpy gateChanged(f.controller.get(), &StoreBuildController::gateChanged);
    QVERIFY(f.loaded());
    QCOMPARE(f.controller->gate(), gate);
    QCOMPARE(gateChanged.count(), 1);
    QCOMPARE(f.controller->loadErrorText().isEmpty(), status == 200);
    if (status == 200) return;
    const QString english = f.controller->loadErrorText();
    QSignalSpy reworded(f.controller.get(), &StoreBuildController::loadErrorChanged);
    f.scope.setLanguage(QStringLiteral("fr"));
    QCOMPARE(reworded.count(), 1);
    QVERIFY(f.controller->loadErrorText() != english);
  }

  void aReloadKeepsTheGateUntilItsAnswer_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Gate>("before");
    QTest::newRow("after an error") << 500 << "" << Gate::error;
    QTest::newRow("after build_disabled") << 503 << "build_disabled" << Gate::disabled;
  }
  void aReloadKeepsTheGateUntilItsAnswer() {
    QFETCH(int, status);
    QFETCH(QString, code);
    QFETCH(Gate, before);
    SbcFixture f;
    f.svc.onSequence("GET", "/api/build",
                     {fake::Response::error(status, code.toStdString()), fake::Response::json(sbcOverview())});
    QVERIFY(f.loaded());
    QCOMPARE(f.controller->gate(), before);
    f.svc.holdAnswers("GET", "/api/build");
    auto reload = test::start(f.controller->load());
    QVERIFY(test::runUntil([&] { return f.svc.heldAnswers() == 1; }));
    QCOMPARE(f.controller->gate(), before);
    f.svc.releaseAnswers();
    QVERIFY(test::runUntil([&] { return reload->done; }));
    QCOMPARE(f.controller->gate(), Gate::open);
    QVERIFY(!f.controller->loadError());
    QCOMPARE(f.appIds(), (QStringList{"a1", "a2"}));
    QCOMPARE(f.controller->appsModel()->rowCount(), 2);
    QCOMPARE(f.controller->accountsOf(StoreKind::apple).first().id(), QStringLiteral("p1"));
    QCOMPARE(f.controller->appForConversation(QStringLiteral("c_9"))->id(), QStringLiteral("a2"));
    QVERIFY(!f.controller->appForConversation(std::nullopt));
  }

  void twoHistoryLoadsMakeOneRequest() {
    SbcFixture f;
    f.svc.on("GET", "/api/build/builds", fake::Response::json({{"builds", {{{"id", "b1"}}}}}));
    f.svc.holdAnswers("GET", "/api/build/builds");
    auto first = test::start(f.controller->loadHistory(QStringLiteral("a1")));
    auto second = test::start(f.controller->loadHistory(QStringLiteral("a1")));
    QVERIFY(second->done);
    QVERIFY(f.controller->loadingHistory(QStringLiteral("a1")));
    f.svc.releaseAnswers();
    QVERIFY(test::runUntil([&] { return first->done; }));
    QCOMPARE(f.count("/api/build/builds"), size_t(1));
    QCOMPARE(f.controller->history(QStringLiteral("a1"))->size(), 1);
    QVERIFY(!f.controller->loadingHistory(QStringLiteral("a1")));
  }

  void aFailedHistoryLoadLeavesAnEmptyOne() {
    SbcFixture f;
    f.svc.on("GET", "/api/build/builds", fake::Response::error(500, "boom"));
    const auto outcome = test::finish(f.controller->loadHistory(QStringLiteral("a1")));
    QVERIFY(outcome.value);
    QVERIFY(f.controller->history(QStringLiteral("a1")));
    QVERIFY(f.controller->history(QStringLiteral("a1"))->isEmpty());
  }

  void noteBuild_data() {
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("lastBuild");
    QTest::addColumn<QStringList>("history");
    QTest::newRow("older finished build: history only") << "b1" << "failed" << "b2" << QStringList{"b2", "b1"};
    QTest::newRow("the last build itself") << "b2" << "failed" << "b2" << QStringList{"b2", "b1"};
    QTest::newRow("a new active build") << "b3" << "queued" << "b3" << QStringList{"b3", "b2", "b1"};
    QTest::newRow("a new finished build") << "b4" << "succeeded" << "b2" << QStringList{"b4", "b2", "b1"};
  }
  void noteBuild() {
    QFETCH(QString, build);
    QFETCH(QString, status);
    QFETCH(QString, lastBuild);
    QFETCH(QStringList, history);
    SbcFixture f;
    f.svc.on("GET", "/api/build", fake::Response::json(sbcOverview()));
    f.svc.on("GET", "/api/build/builds",
             fake::Response::json({{"builds", {{{"id", "b2"}, {"status", "succeeded"}}, {{"id", "b1"}, {"status", "running"}}}}}));
    QVERIFY(f.loaded());
    QVERIFY(test::finish(f.controller->loadHistory(QStringLiteral("a1"))).value);
    QSignalSpy changed(f.controller.get(), &StoreBuildController::changed);
    const StoreBuild fresh = sbcBuild(build.toUtf8().constData(), status.toUtf8().constData());
    f.controller->noteBuild(fresh, QStringLiteral("a2"));  // the build's own app wins
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.controller->app(QStringLiteral("a1"))->lastBuild()->id(), lastBuild);
    const QList<StoreBuild> kept = f.controller->history(QStringLiteral("a1")).value_or(QList<StoreBuild>());
    QStringList ids;
    for (const StoreBuild& b : kept) ids.append(b.id());
    QCOMPARE(ids, history);
    QCOMPARE(kept.at(ids.indexOf(build)).status(), fresh.status());
    QVERIFY(!f.controller->history(QStringLiteral("a2")));
  }

  void savesAndDeletionsPatchTheState() {
    SbcFixture f;
    f.svc.on("GET", "/api/build", fake::Response::json(sbcOverview()));
    QVERIFY(f.loaded());
    f.svc.on("POST", "/api/build/apps", fake::Response::json({{"app", {{"id", "a3"}, {"name", "New"}}}}, 201));
    f.svc.on("PATCH", "/api/build/apps/a2", fake::Response::json({{"app", {{"id", "a2"}, {"name", "Renamed"}}}}));
    BuildAppDraft draft;
    draft.name = QStringLiteral("New");
    QVERIFY(test::finish(f.controller->saveApp(draft, std::nullopt)).value);
    QCOMPARE(f.appIds(), (QStringList{"a3", "a1", "a2"}));
    QVERIFY(test::finish(f.controller->saveApp(draft, QStringLiteral("a2"))).value);
    QCOMPARE(f.appIds(), (QStringList{"a3", "a1", "a2"}));
    QCOMPARE(f.controller->app(QStringLiteral("a2"))->name(), QStringLiteral("Renamed"));
    QCOMPARE(f.controller->appsModel()->data(f.controller->appsModel()->index(2), BuildAppListModel::NameRole),
             QVariant(QStringLiteral("Renamed")));

    f.controller->setChecklist(QStringLiteral("a1"), {ChecklistItem({.key = QStringLiteral("icon")})});
    f.svc.on("GET", "/api/build/builds", fake::Response::json(fake::Json::array()));
    QVERIFY(test::finish(f.controller->loadHistory(QStringLiteral("a1"))).value);
    f.svc.on("DELETE", "/api/build/apps/a1", fake::Response::noContent());
    QVERIFY(test::finish(f.controller->deleteApp(QStringLiteral("a1"))).value);
    QCOMPARE(f.appIds(), (QStringList{"a3", "a2"}));
    QVERIFY(!f.controller->checklist(QStringLiteral("a1")));
    QVERIFY(!f.controller->history(QStringLiteral("a1")));

    f.svc.on("DELETE", "/api/build/accounts/g1", fake::Response::noContent());
    QVERIFY(test::finish(f.controller->deleteAccount(QStringLiteral("g1"))).value);
    QCOMPARE(f.controller->accounts().size(), 1);
    QCOMPARE(f.controller->accountsModel()->rowCount(), 1);

    // A key for an app that is not listed changes nothing.
    f.svc.on("POST", "/api/build/apps/zz/keystore", fake::Response::json({{"keystore", {{"alias", "k"}}}}));
    QSignalSpy changed(f.controller.get(), &StoreBuildController::changed);
    QVERIFY(test::finish(f.controller->generateKeystore(QStringLiteral("zz"))).value);
    QCOMPARE(changed.count(), 0);
  }

  void checksKeepTheirListOrTheirError() {
    SbcFixture f;
    QVERIFY(f.loaded());
    const QString app = f.controller->apps().first().id();
    f.svc.holdAnswers("POST", "/api/build/apps/.*/check");
    auto check = test::start(f.controller->check(app));
    QVERIFY(f.controller->checking(app));
    f.svc.releaseAnswers();
    QVERIFY(test::runUntil([&] { return check->done; }));
    QVERIFY(check->value);
    QVERIFY(!f.controller->checking(app));
    QCOMPARE(f.controller->checklist(app)->size(), check->value->size());
    QCOMPARE(f.controller->checklist(app)->first().key(), QStringLiteral("creation"));

    f.svc.on("POST", "/api/build/apps/.*/check", fake::Response::error(502, "runner_unavailable"));
    const auto failed = test::finish(f.controller->check(app));
    QVERIFY(failed.error);
    QCOMPARE(f.controller->checkError(app)->code(), QStringLiteral("runner_unavailable"));
    QCOMPARE(f.controller->checklist(app)->size(), check->value->size());
    QVERIFY(!f.controller->checking(app));
  }

  void aStartedBuildBecomesTheLastAndRefreshesTheQuota() {
    SbcFixture f;
    QVERIFY(f.loaded());
    const QString app = f.controller->apps().first().id();
    QCOMPARE(f.controller->overview()->quota().used(), qint64(0));
    const auto started =
        test::finish(f.controller->startBuild(app, std::nullopt, false, false, {BuildTarget::androidApk}));
    QVERIFY(started.value);
    QCOMPARE(f.controller->app(app)->lastBuild()->id(), started.value->id());
    QVERIFY(test::runUntil([&] { return f.controller->overview()->quota().used() == 1; }));
  }

  void aRefusedStartCarriesItsChecklist() {
    SbcFixture f;
    QVERIFY(f.loaded());
    const QString app = f.controller->apps().first().id();
    {
      std::lock_guard lock(f.svc.state().lock());
      f.svc.state().slot<fake::StoreBuildDemo>().refuseStartWith =
          fake::Json::array({{{"key", "icon"}, {"status", "missing"}}, {{"key", "google_app"}, {"status", "error"}}});
    }
    const auto refused =
        test::finish(f.controller->startBuild(app, std::nullopt, false, false, {BuildTarget::androidAab}));
    QVERIFY(refused.error);
    const QList<ChecklistItem> checklist = checklistFrom(refused.error->body());
    QCOMPARE(checklist.size(), 2);
    f.controller->setChecklist(app, checklist);
    QCOMPARE(f.controller->checklist(app)->at(1).resolvedAction().value_or(QString()), QStringLiteral("create_google_app"));
    QVERIFY(!f.controller->app(app)->lastBuild());
  }

  void nothingNotifiesAfterDisposal() {
    SbcFixture f;
    f.svc.holdAnswers("GET", "/api/build");
    auto load = test::start(f.controller->load());
    QVERIFY(test::runUntil([&] { return f.svc.heldAnswers() == 1; }));
    QSignalSpy changed(f.controller.get(), &StoreBuildController::changed);
    f.controller->dispose();
    f.svc.releaseAnswers();
    QVERIFY(test::runUntil([&] { return load->done; }));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(f.controller->appsModel()->rowCount(), 0);
  }
};

QTEST_GUILESS_MAIN(TestStoreBuildController)
#include "tst_store_build_controller.moc"
