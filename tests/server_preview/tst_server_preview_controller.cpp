// The server preview controller and its pane's state against the fake
// service, with the timers fired by hand: launch and polls, the grace after
// the last pane, stop during a launch, disposal, refusals and failures, and
// which preview addresses may be shown.
#include <QSignalSpy>
#include <QTest>
#include <map>

#include "support/api_test_support.h"
#include "l10n/l10n.h"
#include "support/manual_clock.h"
#include "demo/content_store.h"
#include "server_preview/server_preview_controller.h"
#include "server_preview/server_preview_pane_controller.h"

using namespace tavro;
using namespace std::chrono_literals;
using View = ServerPreviewPaneController::View;
using Phase = ServerPreviewController::Phase;

namespace {

// Destruction runs from the bottom up, so the controller goes before the client it refers to, and
// the client before the service. The clock is declared ahead of the controller and so is in place
// when that one is built.
struct Fixture {
  L10n scope{QStringLiteral("en")};
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  test::ManualClock clock;
  std::unique_ptr<ServerPreviewController> controller;

  Fixture() {
    (void)svc.start();
    svc.installService();
    // The fake reports a preview as ready on its second status read, which gives the launch test
    // one intermediate step to see.
    svc.state().slot<fake::ContentStore>().previewReadyAfter = 2;
    client = test::clientFor(test::baseOf(svc));
    client->setToken(QStringLiteral("demo-token"));
    controller = std::make_unique<ServerPreviewController>(*client);
  }
  // The controller is released by hand so that settle() can let leftover work finish while the
  // client and service still exist.
  ~Fixture() {
    controller.reset();
    test::settle();
  }

  size_t count(const std::string& method, const std::string& path) const {
    size_t n = 0;
    // Adds the comparison result, 0 or 1, for each request to the path, so a GET and a POST to the
    // same address are counted apart.
    for (const auto& request : svc.requestsTo(path)) n += request.method == method;
    return n;
  }
  // No QML engine creates the pane, so componentComplete() is called by hand, after the properties
  // are set. The pane keeps a link to the fixture's controller, so tests declare it after the
  // fixture, which destroys it first. The message is m1 for any conversation, so launches share
  // one request path.
  std::unique_ptr<ServerPreviewPaneController> pane(const QString& conversation = QStringLiteral("c1")) {
    auto made = std::make_unique<ServerPreviewPaneController>();
    made->setController(controller.get());
    made->setConversationId(conversation);
    made->setMessageId(QStringLiteral("m1"));
    made->componentComplete();
    return made;
  }
  // False means that the wait ran out before the Starting view appeared.
  bool started(const std::unique_ptr<ServerPreviewPaneController>& p) {
    p->launch();
    return test::runUntil([&] { return p->view() == View::Starting; });
  }
  // Dereferences the current preview, so it needs a session to exist. Tests that end a session
  // save the path beforehand.
  std::string sessionPath() const { return "/api/server-previews/" + controller->preview()->id().toStdString(); }
};

}  // namespace

class TestServerPreviewController : public QObject {
  Q_OBJECT

 private slots:
  void launchFollowsTheStartUpThenShowsThePage() {
    Fixture f;
    auto pane = f.pane();
    QCOMPARE(pane->view(), View::Invitation);
    pane->launch();
    // Shown at once, before the service has answered the launch request.
    QCOMPARE(pane->view(), View::Machine);
    QVERIFY(test::runUntil([&] { return pane->view() == View::Starting; }));
    QCOMPARE(f.count("POST", "/api/messages/m1/server-preview"), size_t(1));
    QCOMPARE(pane->stepText(), QStringLiteral("Installing dependencies…"));
    // One read 2 s after the answer, the next 2 s after that one's answer.
    QVERIFY(f.clock.pending(2s));
    // advance() returns how many timers fired, so 1 also rules out a second poll running in
    // parallel.
    QCOMPARE(f.clock.advance(2s), 1);
    QVERIFY(test::runUntil([&] { return pane->stepText() == QStringLiteral("Compiling…"); }));
    // The next timer is armed by the answer to the previous read, which is why the test waits for
    // the new step text before advancing again.
    QCOMPARE(f.clock.advance(2s), 1);
    QVERIFY(test::runUntil([&] { return pane->view() == View::Live; }));
    QCOMPARE(f.count("GET", f.sessionPath()), size_t(2));
    QVERIFY(pane->url().toString().endsWith(QStringLiteral("/preview-sites/") + f.controller->preview()->id() + "/"));
    // A live preview leaves no two-second timer behind, so polling has ended.
    QVERIFY(!f.clock.pending(2s));
  }

  void aPaneBackWithinTheGraceKeepsTheSession() {
    Fixture f;
    auto first = f.pane();
    QVERIFY(f.started(first));
    const std::string stop = f.sessionPath() + "/stop";
    // Dropping the last pane starts the grace period; the second pane attaches before the clock
    // moves, so the two seconds must pass without a stop.
    first.reset();
    auto second = f.pane();
    f.clock.advance(2s);
    // The condition is never true, so this simply runs the event loop for its 200 limit and gives
    // an unwanted request time to arrive. The result is ignored on purpose.
    test::runUntil([] { return false; }, 200);
    QCOMPARE(f.count("POST", stop), size_t(0));
    QVERIFY(f.controller->preview());
  }

  void twoSecondsWithoutAPaneSendOneStop() {
    Fixture f;
    auto pane = f.pane();
    QVERIFY(f.started(pane));
    const std::string stop = f.sessionPath() + "/stop";
    pane.reset();
    f.clock.advance(2s);
    QVERIFY(test::runUntil([&] { return f.count("POST", stop) == 1; }));
    QCOMPARE(f.controller->phaseFor(QStringLiteral("c1")), Phase::idle);
    // A second period checks that the grace timer does not fire again and send another stop.
    f.clock.advance(2s);
    test::runUntil([] { return false; }, 200);
    QCOMPARE(f.count("POST", stop), size_t(1));
  }

  void stopDuringALaunchEndsIdleAndStopsTheSessionThatArrives() {
    Fixture f;
    auto pane = f.pane();
    pane->launch();
    f.controller->stop();
    // The launch request is still unanswered, so there is no session id to stop yet. The
    // controller stays in launching and remembers the stop until the answer comes.
    QCOMPARE(f.controller->phaseFor(QStringLiteral("c1")), Phase::launching);
    QVERIFY(test::runUntil([&] { return !f.controller->action(); }));
    QCOMPARE(pane->view(), View::Invitation);
    QVERIFY(test::runUntil([&] {
      // The test does not know the id of the session that arrived, so it looks for any POST whose
      // path ends in /stop.
      for (const auto& request : f.svc.requests())
        if (request.method == "POST" && request.path.ends_with("/stop")) return true;
      return false;
    }));
  }

  void nothingNotifiesAfterDisposal() {
    Fixture f;
    auto pane = f.pane();
    QVERIFY(f.started(pane));
    const std::string stop = f.sessionPath() + "/stop";
    // Puts a read in flight, so that its answer would arrive after disposal. The spy is attached
    // afterwards and so misses whatever the refresh itself announces.
    f.controller->refresh();
    QSignalSpy notified(f.controller.get(), &ServerPreviewController::changed);
    f.controller->dispose();
    // Disposal still has to stop the running session on the service; it silences the controller's
    // signals, not that request.
    QVERIFY(test::runUntil([&] { return f.count("POST", stop) == 1; }));
    test::runUntil([] { return false; }, 200);
    QCOMPARE(notified.size(), 0);
    QCOMPARE(f.clock.active(), 0);
  }

  void refusals_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("retry");
    QTest::addColumn<QString>("message");
    QTest::newRow("account required") << 403 << R"({"code":"account_required"})" << false
                                      << "Create a free account to run your projects in the preview.";
    // The 3600 seconds of retry_after become 60 minutes in the message. This refusal may be
    // retried, while the missing account above may not.
    QTest::newRow("too many") << 429 << R"({"code":"too_many_previews","retry_after":3600})" << true
                              << "You've launched many previews in a short time. Try again in 60 min.";
  }
  void refusals() {
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(bool, retry);
    QFETCH(QString, message);
    Fixture f;
    // Replaces the fake's own launch answer, so it has to be set before launch() is called.
    f.svc.on("POST", "/api/messages/m1/server-preview", fake::Response::json(Json::parse(body.toStdString()), status));
    auto pane = f.pane();
    pane->launch();
    QVERIFY(test::runUntil([&] { return pane->view() == View::Refused; }));
    QCOMPARE(pane->canRetryRefusal(), retry);
    QCOMPARE(pane->messageText(), message);
  }

  void aFailureWithoutAnErrorSaysSoWithoutACode() {
    Fixture f;
    f.svc.on("POST", "/api/messages/m1/server-preview",
             fake::Response::json({{"preview", {{"id", "sp9"}, {"status", "failed"}, {"conversation_id", "c1"}}}}));
    auto pane = f.pane();
    pane->launch();
    QVERIFY(test::runUntil([&] { return pane->view() == View::Failed; }));
    QCOMPARE(pane->messageText(), QStringLiteral("The preview ran into an error."));
    QCOMPARE(pane->errorDetail(), QString());
    // With neither error nor log in the answer, the pane shows a general sentence, an empty detail
    // and no log, rather than a made-up code.
    QVERIFY(!pane->hasLog());
  }

  void theToolbarShowsTheMinutesLeftFrom560Pixels() {
    Fixture f;
    f.svc.on("POST", "/api/messages/m1/server-preview",
             fake::Response::json({{"preview",
                                    {{"id", "sp9"},
                                     {"status", "ready"},
                                     {"url", "https://p.example.com/"},
                                     {"usage", {{"free_seconds_left", 119}}}}}}));
    auto pane = f.pane();
    pane->launch();
    QVERIFY(test::runUntil([&] { return pane->view() == View::Live; }));
    // 119 seconds is one full minute and 59 seconds. The value is rounded down, so the user is not
    // promised a second minute.
    QCOMPARE(pane->usageText(), QStringLiteral("Preview minutes left today: 1"));
    QVERIFY(ServerPreviewPaneController::usageFits(560));
    // The limit is inclusive: 560 fits and 559 does not.
    QVERIFY(!ServerPreviewPaneController::usageFits(559));
  }

  void previewAddressesOutsideTheLoopbackMustBeHttps() {
    Fixture f;
    f.svc.on("POST", "/api/messages/m1/server-preview",
             fake::Response::json({{"preview", {{"id", "sp9"}, {"status", "ready"}, {"url", "http://p.example.com/"}}}}));
    auto pane = f.pane();
    pane->launch();
    // Waits for the launch to finish first; otherwise the checks below could pass simply because
    // no answer had arrived yet.
    QVERIFY(test::runUntil([&] { return !f.controller->action(); }));
    // The service says ready, but the address is plain http on a public host, so the pane does not
    // go live and its url stays empty.
    QCOMPARE(pane->view(), View::Starting);
    QVERIFY(pane->url().isEmpty());
  }

  void previewAddressesOnALocalNetworkNeedALocalService_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("service");
    QTest::addColumn<bool>("usable");
    // Whether an address is usable depends on the service as well: a public one may not point the
    // pane at the user's own machine or network, even over https.
    const QString publicService = QStringLiteral("https://api.tavro.app");
    const QString localService = QStringLiteral("http://127.0.0.1:8787");
    QTest::newRow("public https") << "https://p.example.com/" << publicService << true;
    QTest::newRow("https loopback") << "https://127.0.0.1:9000/" << publicService << false;
    QTest::newRow("https localhost") << "https://localhost/" << publicService << false;
    QTest::newRow("https private 192.168") << "https://192.168.1.20/" << publicService << false;
    QTest::newRow("https private 10") << "https://10.0.0.7:8443/" << publicService << false;
    QTest::newRow("https private 172.16") << "https://172.16.4.2/" << publicService << false;
    QTest::newRow("https link-local") << "https://169.254.169.254/" << publicService << false;
    QTest::newRow("https shared space") << "https://100.64.0.1/" << publicService << false;
    QTest::newRow("https IPv6 loopback") << "https://[::1]/" << publicService << false;
    QTest::newRow("https unique local IPv6") << "https://[fd12::1]/" << publicService << false;
    // An IPv4 address wrapped in IPv6 must be judged by the inner address, here a private one, or
    // the wrapping would get round the rows above.
    QTest::newRow("https mapped private IPv4") << "https://[::ffff:192.168.0.5]/" << publicService << false;
    QTest::newRow("https .local name") << "https://printer.local/" << publicService << false;
    QTest::newRow("https 0.0.0.0") << "https://0.0.0.0/" << publicService << false;
    QTest::newRow("https 172.32 is public") << "https://172.32.0.1/" << publicService << true;
    QTest::newRow("http public") << "http://p.example.com/" << publicService << false;
    QTest::newRow("http loopback, public service") << "http://127.0.0.1:9000/" << publicService << false;
    QTest::newRow("no host") << "https:///x" << publicService << false;
    QTest::newRow("https loopback, local service") << "https://127.0.0.1:9000/" << localService << true;
    QTest::newRow("http loopback, local service") << "http://127.0.0.1:8787/preview-sites/1/" << localService << true;
    // A local service allows plain http for loopback alone; the same private address passes in the
    // next row because it uses https.
    QTest::newRow("http private, local service") << "http://192.168.1.20/" << localService << false;
    QTest::newRow("https private, local service") << "https://192.168.1.20/" << localService << true;
  }
  void previewAddressesOnALocalNetworkNeedALocalService() {
    QFETCH(QString, address);
    QFETCH(QString, service);
    QFETCH(bool, usable);
    QCOMPARE(previewAddressUsable(QUrl(address), QUrl(service)), usable);
  }

  void launchingForAnotherConversationStopsTheRunningSession() {
    Fixture f;
    auto pane = f.pane();
    QVERIFY(f.started(pane));
    // Saved before the second launch, because sessionPath() follows the controller's current
    // preview, which changes.
    const std::string stop = f.sessionPath() + "/stop";
    auto other = f.pane(QStringLiteral("c2"));
    // Both panes share one controller, yet a session running for c1 must not appear in the pane
    // for c2.
    QCOMPARE(other->view(), View::Invitation);
    other->launch();
    QVERIFY(test::runUntil([&] { return f.count("POST", stop) == 1; }));
    QVERIFY(test::runUntil([&] { return other->view() == View::Starting; }));
    // The controller holds one session at a time, so the first pane falls back to its invitation
    // once the second has launched.
    QCOMPARE(pane->view(), View::Invitation);
  }
};

// The pane controllers are tested without windows, so a core application with an event loop is
// enough and no display is needed.
QTEST_GUILESS_MAIN(TestServerPreviewController)
#include "tst_server_preview_controller.moc"
