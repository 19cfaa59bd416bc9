/*
 * Checks how a client moves from its home server to a mirror. A call that gets no genuine API
 * answer starts an election, which probes /api/health on the other candidates; the failed call is
 * then repeated on the winner, and the choice is written to the preferences for the next start.
 * Wired joins a ServerConfig, which holds the current address, to a client that asks it for that
 * address. The tests count the requests each fake server received, since that shows who was
 * probed, what was repeated and what was left alone. The last test checks a single probe without
 * any election.
 */
#include <QTest>

#include "fake_service.h"
#include "util/preferences.h"
#include "api/server_config.h"
#include "support/api_test_support.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;
using test::js;

namespace {

// The app-wide pair as start-up wires it, on build values of the test.
struct Wired {
  // The caller keeps prefs alive for as long as this object, because an election writes the chosen
  // mirror to it. The client's callbacks hold `this`, so a Wired must stay where it was built.
  Wired(Preferences& prefs, const QString& home, const QStringList& mirrors)
      : config(prefs,
               [&] {
                 BuildSettings b;
                 b.defaultBaseUrl = home;
                 // The build setting is one string, so the mirrors are joined with commas: two
                 // addresses become "first,second", and an empty list gives an empty string.
                 b.apiMirrors = mirrors.join(',');
                 return b;
               }()),
        api([this] { return config.url(); }, [this] { return config.failoverCandidates(); },
            [] { return QStringLiteral("en"); }, [this](QString url) { return config.electMirror(url); },
            test::fastTimings()) {}
  // Declared before api so that it is built first and destroyed last: the client's callbacks reach
  // into it. They ask for the address anew through url(), which is how an elected mirror takes
  // effect without a new client.
  ServerConfig config;
  test::TestClient api;
};

}  // namespace

// The tests share no state: each one starts its own fake servers, on addresses of their own.
class TestFailover : public QObject {
  Q_OBJECT

 private slots:
  // Home fails both calls after about 100 ms, and the sick candidate keeps the election going for
  // about 400 ms more. The second failure therefore falls inside the election that the first one
  // began, and must join it instead of starting another.
  void twoFailuresShareOneElection() {
    FakeService home, slowSick, mirror;
    QVERIFY(home.start() && slowSick.start() && mirror.start());
    // Both calls fail together at home; the election outlasts them both.
    Response portal = Response::html();
    portal.headDelayMs = 100;
    // An HTML page where JSON is expected, which the client treats as a captive portal.
    home.on("*", "/api/.*", portal);
    Response sick = Response::error(503, "down");
    sick.headDelayMs = 400;
    slowSick.on("GET", "/api/health", sick);
    // Only the two calls are set up here. The fake's own answer to /api/health is what makes this
    // mirror electable.
    mirror.on("GET", "/api/me", Response::json({{"id", "u1"}}));
    mirror.on("GET", "/api/usage", Response::json({{"used", 3}}));
    MemoryPreferences prefs;
    {
      // The inner block ends this client before the next start is played below, while prefs lives
      // on as the stored settings would.
      Wired w(prefs, test::baseOf(home), {test::baseOf(slowSick), test::baseOf(mirror)});
      w.api.setToken("t");
      w.api.updateSignals().setIdentity(ClientIdentity("linux", "1.0.0", "deb"));

      // Both calls are started before either is waited for, so they are under way at the same
      // time.
      auto a = test::start(w.api.callJson("GET", "/api/me"));
      auto b = test::start(w.api.request("GET", "/api/usage"));
      QVERIFY(QTest::qWaitFor([&] { return a->done && b->done; }, tavro::test::waitLimit(tavro::test::kDefaultWaitMs)));
      QVERIFY2(a->value, a->error ? a->error->what() : "");
      QVERIFY2(b->value, b->error ? b->error->what() : "");
      QCOMPARE(js(*a->value), QString(R"({"id":"u1"})"));
      QCOMPARE(js(*b->value), QString(R"({"used":3})"));
      QCOMPARE(slowSick.requestsTo("/api/health").size(), size_t(1));  // one election
      QCOMPARE(mirror.requestsTo("/api/health").size(), size_t(1));
      QCOMPARE(mirror.requestsTo("/api/me").size(), size_t(1));
      // Asked once only: the repeat goes to the mirror and not back to home.
      QCOMPARE(home.requestsTo("/api/me").size(), size_t(1));
      // The probe carries none of the client's headers; the repeated call all of them.
      const Request probe = mirror.requestsTo("/api/health").front();
      for (const char* name : {"Authorization", "X-Tavro-Platform", "X-Tavro-Creations", "Accept"})
        QVERIFY2(!probe.hasHeader(name), name);
      const Request repeated = mirror.requestsTo("/api/me").front();
      QCOMPARE(repeated.header("Authorization"), std::string("Bearer t"));
      QCOMPARE(repeated.header("X-Tavro-Platform"), std::string("linux"));
      QCOMPARE(w.config.url(), test::baseOf(mirror));
      // The choice is both in use and stored, so that the next start can read it.
      QCOMPARE(prefs.getString(ServerConfig::kMirrorKey), test::baseOf(mirror));
    }
    // Next start: the remembered mirror while it is configured, then no longer.
    QCOMPARE(Wired(prefs, test::baseOf(home), {test::baseOf(slowSick), test::baseOf(mirror)}).config.url(), test::baseOf(mirror));
    // The stored mirror is missing from this list, so the default base is used again.
    QCOMPARE(Wired(prefs, test::baseOf(home), {test::baseOf(slowSick)}).config.url(), test::baseOf(home));
  }

  void unreachableHomeFailsOver() {
    FakeService home, mirror;
    QVERIFY(home.start() && mirror.start());
    // Read while the server still runs; once it has stopped, nothing listens at that address and
    // connecting is refused.
    const QString gone = test::baseOf(home);
    home.stop();  // refuses connections
    mirror.on("GET", "/api/me", Response::json({{"id", "u3"}}));
    MemoryPreferences prefs;
    Wired w(prefs, gone, {test::baseOf(mirror)});
    QCOMPARE(js(*finish(w.api.callJson("GET", "/api/me")).value), QString(R"({"id":"u3"})"));
  }

  void captivePortalStartsAnElection() {
    FakeService portal, mirror;
    QVERIFY(portal.start() && mirror.start());
    portal.on("*", ".*", Response::html());
    mirror.on("GET", "/api/me", Response::json({{"id", "u2"}}));
    MemoryPreferences prefs;
    Wired w(prefs, test::baseOf(portal), {test::baseOf(mirror)});
    QCOMPARE(js(*finish(w.api.callJson("GET", "/api/me")).value), QString(R"({"id":"u2"})"));
    // Home has just failed the call, so probing it again could only cost time.
    QCOMPARE(portal.requestsTo("/api/health").size(), size_t(0));  // the current base is skipped
  }

  // The two candidates fail the probe in different ways: one reports itself unhealthy, the other
  // sends the right body under the wrong content type.
  void noHealthyMirrorGivesTheFirstFailure() {
    FakeService home, sick, plain;
    QVERIFY(home.start() && sick.start() && plain.start());
    home.on("GET", "/api/me", Response::html());
    sick.setHealthy(false);
    plain.on("GET", "/api/health", Response::text(R"({"status":"ok"})", "text/plain"));
    MemoryPreferences prefs;
    Wired w(prefs, test::baseOf(home), {test::baseOf(sick), test::baseOf(plain)});
    const auto outcome = finish(w.api.callJson("GET", "/api/me"));
    // The caller gets the failure of its own call at home, not that of a probe.
    QCOMPARE(outcome.error->code(), QString("captive_portal"));
    QCOMPARE(outcome.error->baseUrl(), test::baseOf(home));
    QCOMPARE(home.requestsTo("/api/me").size(), size_t(1));  // not repeated
    QCOMPARE(plain.requestsTo("/api/health").size(), size_t(1));
    // An election without a winner leaves the address as it was.
    QCOMPARE(w.config.url(), test::baseOf(home));
  }

  // A 503 in the API's own error form is an answer from the server, so it goes straight to the
  // caller. The mirror gets no request at all, not even a probe.
  void refusalsAreNotFailedOver() {
    FakeService home, mirror;
    QVERIFY(home.start() && mirror.start());
    home.on("GET", "/api/me", Response::error(503, "down"));
    MemoryPreferences prefs;
    Wired w(prefs, test::baseOf(home), {test::baseOf(mirror)});
    QCOMPARE(finish(w.api.callJson("GET", "/api/me")).error->statusCode(), 503);
    QCOMPARE(mirror.requestCount(), size_t(0));
  }

  void onlyTheDefaultBaseMeansNoRepeat() {
    FakeService home;
    QVERIFY(home.start());
    const QString gone = test::baseOf(home);
    home.stop();
    MemoryPreferences prefs;
    Wired w(prefs, gone, {});
    QCOMPARE(w.config.failoverCandidates(), QStringList{gone});
    // Finding no mirror is a normal result, given as false and not as an error.
    QCOMPARE(finish(w.api.electReachableMirror()).value, std::optional<bool>(false));
    // With nowhere else to go, the call ends with its first failure, the refused connection.
    QCOMPARE(finish(w.api.callJson("GET", "/api/me")).error->code(), QString("network"));
  }

  // Each row changes one thing from the "ok" row, so a failing row points to the rule that broke.
  // Healthy means status 200, a JSON content type in whatever case, and an object whose "status"
  // is the string "ok", all in time.
  void healthProbe_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("healthy");
    QTest::newRow("ok") << 200 << QByteArray("application/json; charset=utf-8") << QByteArray(R"({"status":"ok"})") << 0
                        << true;
    QTest::newRow("json type in capitals")
        << 200 << QByteArray("Application/JSON") << QByteArray(R"({"status":"ok"})") << 0 << true;
    QTest::newRow("text type") << 200 << QByteArray("text/plain") << QByteArray(R"({"status":"ok"})") << 0 << false;
    QTest::newRow("not ok") << 200 << QByteArray("application/json") << QByteArray(R"({"status":"degraded"})") << 0
                            << false;
    QTest::newRow("status 1") << 200 << QByteArray("application/json") << QByteArray(R"({"status":1})") << 0 << false;
    QTest::newRow("list") << 200 << QByteArray("application/json") << QByteArray(R"(["ok"])") << 0 << false;
    QTest::newRow("503") << 503 << QByteArray("application/json") << QByteArray(R"({"status":"ok"})") << 0 << false;
    // The head comes after 3000 ms while healthProbe() allows 300 ms for this row, so the probe
    // gives up first.
    QTest::newRow("too slow") << 200 << QByteArray("application/json") << QByteArray(R"({"status":"ok"})") << 3000
                              << false;
  }

  void healthProbe() {
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(int, delayMs);
    QFETCH(bool, healthy);
    FakeService svc;
    QVERIFY(svc.start());
    Response r = Response::text(body.toStdString(), contentType.toStdString(), status);
    r.headDelayMs = delayMs;
    svc.on("GET", "/api/health", r);
    ApiTimings t = test::fastTimings();
    // Only the slow row may run out of time: a loaded machine can take longer
    // than a short limit to answer at once.
    if (delayMs > 0) t.healthProbe = std::chrono::milliseconds(300);
    // The client's own base is an address that is not meant to answer. The probe must use the
    // address it is given.
    auto api = test::clientFor("http://127.0.0.1:1", t);
    // An unhealthy server is reported as the value false; an error here would leave the optional
    // empty and fail the comparison.
    QCOMPARE(finish(api->probeHealth(test::baseOf(svc))).value, std::optional<bool>(healthy));
  }
};

QTEST_GUILESS_MAIN(TestFailover)
#include "tst_failover.moc"
