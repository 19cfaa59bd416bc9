/*
 * Checks the HTTP client beneath the API classes: the headers it sends, how it reads answers, and
 * when it gives up. Fake services record each request and play back prepared answers, so a test
 * can look at both ends of a call. Two ways of calling are compared throughout: request(), which
 * always yields an object, and callJson(), which keeps whatever JSON came. Network failures,
 * sign-in pages and unreadable answers all have to arrive as an error with a fixed code.
 */
#include <QElapsedTimer>
#include <QTest>

#include "api/sse.h"
#include "fake_service.h"
#include "support/api_test_support.h"
#include "support/test_support.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;
using test::js;

class TestApiClient : public QObject {
  Q_OBJECT

 private slots:
  // Pins the default waits. Tests with a shorter or replaced set of timings would not notice a
  // change here.
  void defaultWaits() {
    const ApiTimings t;
    QCOMPARE(t.jsonHead, std::chrono::milliseconds(25'000));
    QCOMPARE(t.jsonBody, std::chrono::milliseconds(25'000));
    QCOMPARE(t.healthProbe, std::chrono::milliseconds(6'000));
    QCOMPARE(t.streamHead, std::chrono::milliseconds(90'000));
    QCOMPARE(t.streamFirstByte, std::chrono::milliseconds(45'000));
    QCOMPARE(t.streamRefusalBody, std::chrono::milliseconds(25'000));
    QCOMPARE(t.upload, std::chrono::milliseconds(300'000));
    QCOMPARE(t.download, std::chrono::milliseconds(120'000));
  }

  void headersOfPlainCalls() {
    FakeService svc;
    QVERIFY(svc.start());
    // Answers with a description of the request itself, so headers can be checked in the reply as
    // well as in the service's record.
    svc.on("*", "/api/echo", &Response::echo);
    auto api = test::clientFor(test::baseOf(svc));

    const Json echoed = *finish(api->request("GET", "/api/echo")).value;
    QCOMPARE(js(echoed["headers"]["X-Tavro-Files"]), QString(R"("image, video, document")"));
    Request r = svc.requests().back();
    QCOMPARE(r.header("Accept"), std::string("application/json"));
    QCOMPARE(r.header("X-Tavro-Creations"), std::string("project, stacks"));
    QCOMPARE(r.header("X-Tavro-Files"), std::string("image, video, document"));
    QCOMPARE(r.header("Accept-Language"), std::string("fr"));
    QVERIFY(!r.hasHeader("Content-Type"));
    QVERIFY(!r.hasHeader("Authorization"));
    QVERIFY(!r.hasHeader("X-Tavro-Device"));
    QVERIFY(!r.hasHeader("X-Tavro-Platform"));  // no identity set yet
    QVERIFY(r.body.empty());

    QString device;
    // The function is asked again for each request. Changing the variable further down is enough
    // to change the header, with no second call to set it.
    api->setDeviceHeader([&device] { return device; });
    api->setToken("tok");
    api->updateSignals().setIdentity(ClientIdentity("linux", "1.0.0+3", "deb"));
    QVERIFY(finish(api->callJson("POST", "/api/echo", Json{{"a", "é"}})).value);
    r = svc.requests().back();
    QVERIFY(!r.hasHeader("X-Tavro-Device"));  // empty capability list
    QCOMPARE(r.header("Content-Type"), std::string("application/json; charset=utf-8"));
    QCOMPARE(r.header("Authorization"), std::string("Bearer tok"));
    // The letter survives the trip as UTF-8, in line with the charset named in the header.
    QCOMPARE(r.json()["a"].get<std::string>(), std::string("é"));
    QCOMPARE(r.header("X-Tavro-Platform"), std::string("linux"));
    QCOMPARE(r.header("X-Tavro-Version"), std::string("1.0.0+3"));
    QCOMPARE(r.header("X-Tavro-Distribution"), std::string("deb"));

    device = "run_command, send_message";
    QStringList order;
    // The identity headers are missing from this list although the identity is set above; the
    // requests before this show that they are sent all the same. With no token or no JSON body,
    // the last two entries would drop out.
    for (const auto& [name, value] : api->headers(QString("t"), true)) order << name;
    QCOMPARE(order, (QStringList{"Accept", "X-Tavro-Creations", "X-Tavro-Files", "X-Tavro-Device", "Accept-Language",
                                 "Content-Type", "Authorization"}));
    // The session token is still set, yet an anonymous call must not send it.
    QVERIFY(finish(api->request("DELETE", "/api/echo", {.anonymous = true})).value);
    r = svc.requests().back();
    QCOMPARE(r.header("X-Tavro-Device"), std::string("run_command, send_message"));
    QVERIFY(!r.hasHeader("Authorization"));
    QVERIFY2(!r.hasHeader("Content-Type"), qPrintable(QString::fromStdString(r.header("Content-Type"))));
    // A bearer given with the call takes the place of the session token. A POST without a body has
    // no Content-Type, so the method alone does not decide that header.
    QVERIFY(finish(api->request("POST", "/api/echo", {.bearer = QString("guest")})).value);
    r = svc.requests().back();
    QCOMPARE(r.header("Authorization"), std::string("Bearer guest"));
    QVERIFY(!r.hasHeader("Content-Type"));
    QVERIFY(r.body.empty());
  }

  // The hook that ends the session may run only when the refused request carried the token that is
  // still the session's, and the caller did not ask for silence. In the other rows a 401 says
  // nothing about the current session.
  void unauthorized_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("hookCalls");
    QTest::newRow("session token") << "session" << 1;
    QTest::newRow("session token, callJson") << "any" << 1;
    QTest::newRow("anonymous") << "anonymous" << 0;
    QTest::newRow("another bearer") << "bearer" << 0;
    QTest::newRow("notifyUnauthorized false") << "quiet" << 0;
    QTest::newRow("token changed in flight") << "changed" << 0;
    QTest::newRow("no session") << "none" << 0;
  }

  void unauthorized() {
    QFETCH(QString, mode);
    QFETCH(int, hookCalls);
    FakeService svc;
    QVERIFY(svc.start());
    Response refused = Response::error(401, "unauthenticated", "Token expired");
    // Holding the answer back for 300 ms leaves time to replace the token while the request is
    // under way.
    refused.headDelayMs = mode == "changed" ? 300 : 0;
    svc.on("*", "/api/me", refused);
    auto api = test::clientFor(test::baseOf(svc));
    if (mode != "none") api->setToken("session-token");
    int calls = 0;
    api->setOnUnauthorized([&] { ++calls; });

    ApiClient::RequestOptions options;
    options.anonymous = mode == "anonymous";
    if (mode == "bearer") options.bearer = "other-token";
    options.notifyUnauthorized = mode != "quiet";
    test::Outcome<Json> outcome;
    if (mode == "any") {
      outcome = finish(api->callJson("GET", "/api/me"));
    } else {
      // Started without waiting, so that the test can act before the answer arrives.
      auto pending = test::start(api->request("GET", "/api/me", options));
      if (mode == "changed") {
        // Waits until the service has the request. Changing the token earlier could send the new
        // one, and the row would then test an ordinary 401.
        QVERIFY(QTest::qWaitFor([&] { return svc.requestCount() == 1; }, tavro::test::waitLimit(tavro::test::kDefaultWaitMs)));
        api->setToken("new-session-token");
      }
      QVERIFY(QTest::qWaitFor([&] { return pending->done; }, tavro::test::waitLimit(tavro::test::kDefaultWaitMs)));
      outcome = *pending;
    }
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->statusCode(), 401);
    QCOMPARE(outcome.error->code(), QString("unauthenticated"));
    // The error reaches the caller in each mode; only the number of hook calls differs.
    QCOMPARE(calls, hookCalls);
  }

  void answers() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("GET", "/api/empty", Response::noContent());
    svc.on("GET", "/api/list", Response::json(Json::array({1, 2})));
    svc.on("GET", "/api/object", Response::json({{"k", "v"}}));
    svc.on("GET", "/api/portal", Response::html());
    svc.on("GET", "/api/portal-as-json",
           Response::text("  \n<!DOCTYPE html><html><body>Sign in</body></html>", "application/json"));
    svc.on("GET", "/api/text", Response::text("hello"));
    svc.on("GET", "/api/broken-utf8", Response::text("{\"k\":\"a\xff\"}", "application/json"));
    svc.on("GET", "/api/refused", Response::text("not json", "text/plain", 409));
    auto api = test::clientFor(test::baseOf(svc));

    // For an empty answer or a list, request() gives an empty object. callJson() gives null and
    // the list itself.
    QCOMPARE(js(*finish(api->request("GET", "/api/empty")).value), js(Json::object()));
    QVERIFY(finish(api->callJson("GET", "/api/empty")).value->is_null());
    QCOMPARE(js(*finish(api->request("GET", "/api/list")).value), js(Json::object()));
    QCOMPARE(js(*finish(api->callJson("GET", "/api/list")).value), QString("[1,2]"));
    QCOMPARE(js(*finish(api->request("GET", "/api/object")).value), QString(R"({"k":"v"})"));
    // The byte FF is not valid UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, and the rest
    // of the answer stays readable.
    QCOMPARE((*finish(api->callJson("GET", "/api/broken-utf8")).value)["k"].get<std::string>(),
             std::string("a\xef\xbf\xbd"));

    // One page is declared as HTML, the other claims to be JSON and is recognised by its first
    // tag. Status 0 marks them as not coming from the service, even though HTTP said 200.
    for (const char* path : {"/api/portal", "/api/portal-as-json"}) {
      const auto portal = finish(api->request("GET", path));
      QVERIFY(portal.error);
      QCOMPARE(portal.error->statusCode(), 0);
      QCOMPARE(portal.error->code(), QString("captive_portal"));
      QCOMPARE(portal.error->baseUrl(), test::baseOf(svc));
    }
    // Text that is neither JSON nor a page is a bad answer from the service, so the real status
    // stays.
    const auto text = finish(api->callJson("GET", "/api/text"));
    QCOMPARE(text.error->statusCode(), 200);
    QCOMPARE(text.error->code(), QString("invalid_response"));
    // A refusal with an unreadable body is still reported by its status, only without a code.
    const auto refused = finish(api->callJson("GET", "/api/refused"));
    QCOMPARE(refused.error->statusCode(), 409);
    QVERIFY(!refused.error->code());
  }

  // Answers nested 100,000 deep are refused while parsing: an invalid answer,
  // a refusal without a code, an event with no fields.
  void deeplyNestedAnswers() {
    FakeService svc;
    QVERIFY(svc.start());
    const std::string deep = test::deeplyNested(100'000);
    svc.on("GET", "/api/deep", Response::text(deep, "application/json"));
    svc.on("GET", "/api/deep-refusal", Response::text(deep, "application/json", 422));
    auto api = test::clientFor(test::baseOf(svc));
    // Both ways of calling are tried, since they treat an unusual answer differently elsewhere.
    for (bool any : {false, true}) {
      QCoro::Task<Json> call = any ? api->callJson("GET", "/api/deep") : api->request("GET", "/api/deep");
      const auto answer = finish(std::move(call));
      QVERIFY(answer.error);
      QCOMPARE(answer.error->statusCode(), 200);
      QCOMPARE(answer.error->code(), QString("invalid_response"));
    }
    const auto refused = finish(api->request("GET", "/api/deep-refusal"));
    QCOMPARE(refused.error->statusCode(), 422);
    QVERIFY(!refused.error->code());
    // An event does not fail: data that cannot be parsed reads as an empty object.
    QCOMPARE(js(tavro::SseEvent{.data = QString::fromStdString(deep)}.json()), js(Json::object()));
  }

  void captivePortalTest_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("portal");
    // The body "x" gives nothing away, so the type alone decides, whatever its upper or lower
    // case.
    QTest::newRow("html type") << QByteArray("Text/HTML; charset=utf-8") << QByteArray("x") << true;
    QTest::newRow("xhtml type") << QByteArray("application/xhtml+xml") << QByteArray("x") << true;
    // A declared JSON type does not help a body that opens with a doctype after blanks.
    QTest::newRow("doctype after blanks")
        << QByteArray("application/json") << QByteArray(" \r\n<!DOCTYPE HTML>") << true;
    QTest::newRow("html tag") << QByteArray() << QByteArray("<html lang=en>") << true;
    QTest::newRow("head tag") << QByteArray() << QByteArray("<HEAD>") << true;
    QTest::newRow("comment") << QByteArray() << QByteArray("<!-- portal -->") << true;
    // 130 blanks push the tag past the first 128 bytes, which are all that is searched.
    QTest::newRow("beyond 128 bytes") << QByteArray() << QByteArray(130, ' ') + "<html>" << false;
    // The tag has to be the first thing after the blanks; one later in the text does not count.
    QTest::newRow("plain text") << QByteArray("text/plain") << QByteArray("hello <html>") << false;
  }

  void captivePortalTest() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(bool, portal);
    QCOMPARE(ApiClient::looksLikeCaptivePortal(contentType, body), portal);
  }

  // The first route never answers and runs into the wait for the head. The second sends its head
  // and half of the JSON, then stalls, and runs into the wait for the body.
  void deadlines() {
    FakeService svc;
    QVERIFY(svc.start());
    Response hang;
    hang.neverRespond = true;
    svc.on("GET", "/api/hang", hang);
    Response stall;
    stall.chunked = true;
    // Each chunk comes with its delay in milliseconds. The second is 3000 ms late against a body
    // wait of 300 ms.
    stall.chunks = {{"{\"a\":", 0}, {"1}", 3000}};
    svc.on("GET", "/api/stall", stall);
    ApiTimings t = test::fastTimings();
    t.jsonHead = std::chrono::milliseconds(200);
    t.jsonBody = std::chrono::milliseconds(300);
    auto api = test::clientFor(test::baseOf(svc), t);

    for (const char* path : {"/api/hang", "/api/stall"}) {
      QElapsedTimer clock;
      clock.start();
      const auto outcome = finish(api->callJson("GET", path));
      QVERIFY(outcome.error);
      QCOMPARE(outcome.error->statusCode(), 0);
      QCOMPARE(outcome.error->code(), QString("network"));
      QCOMPARE(outcome.error->baseUrl(), test::baseOf(svc));
      // Less than the 3000 ms of the late chunk, so passing proves that the deadline ended the
      // call and not the rest of the answer.
      QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    }
    // With the service stopped the connection itself fails, and this gives the same code as a wait
    // that ran out.
    svc.stop();
    const auto refused = finish(api->callJson("GET", "/api/x"));
    QCOMPARE(refused.error->code(), QString("network"));
  }

  void redirectsKeepTheTokenOnlyAtHome() {
    FakeService home, other;
    QVERIFY(home.start());
    QVERIFY(other.start());
    // A relative address stays on the same service, so the token goes along.
    home.on("GET", "/api/here", Response::json({{"ok", 1}}, 302).header("Location", "/api/target"));
    home.on("GET", "/api/target", Response::json({{"at", "home"}}));
    home.on("GET", "/api/away",
            Response::json({{"ok", 1}}, 307).header("Location", other.baseUrlString() + "/api/target"));
    other.on("GET", "/api/target", Response::json({{"at", "other"}}));
    Response seeOther = Response::noContent();
    // With 303 the client must follow with a GET, whatever the first method was.
    seeOther.status = 303;
    seeOther.header("Location", "/api/target");
    home.on("POST", "/api/seeother", seeOther);
    auto api = test::clientFor(test::baseOf(home));
    api->setToken("secret");

    QCOMPARE(js((*finish(api->callJson("GET", "/api/here")).value)["at"]), QString("\"home\""));
    QCOMPARE(home.requestsTo("/api/target").back().header("Authorization"), std::string("Bearer secret"));

    QCOMPARE(js((*finish(api->callJson("GET", "/api/away")).value)["at"]), QString("\"other\""));
    const Request abroad = other.requestsTo("/api/target").back();
    // The token is dropped on the way to another service, while harmless headers such as the
    // language are kept.
    QVERIFY(!abroad.hasHeader("Authorization"));
    QCOMPARE(abroad.header("Accept-Language"), std::string("fr"));

    QCOMPARE(js((*finish(api->callJson("POST", "/api/seeother", Json{{"x", 1}})).value)["at"]), QString("\"home\""));
    const Request after = home.requestsTo("/api/target").back();
    QCOMPARE(after.method, std::string("GET"));
    // The body is gone after the switch to GET, so its Content-Type has to go too.
    QVERIFY(!after.hasHeader("Content-Type"));

    // A 401 from the foreign host is not the session's.
    other.on("GET", "/api/target", Response::error(401, "nope"));
    int calls = 0;
    api->setOnUnauthorized([&] { ++calls; });
    // The request went to the other service without the session token, so its refusal must not
    // sign the user out.
    QCOMPARE(finish(api->callJson("GET", "/api/away")).error->statusCode(), 401);
    QCOMPARE(calls, 0);
  }

  // Fixes the order in which a wrapped answer is searched. Lists are taken from "data" first, then
  // from the named key, and a bare list stands for itself; anything else gives an empty list.
  void envelopes() {
    const Json both = {{"items", {1}}, {"data", {2}}};
    QCOMPARE(js(ApiClient::listOf(both, "items")), QString("[2]"));
    QCOMPARE(js(ApiClient::listOf(Json{{"items", {1}}, {"data", "x"}}, "items")), QString("[1]"));
    QCOMPARE(js(ApiClient::listOf(Json::array({3}), "items")), QString("[3]"));
    QCOMPARE(js(ApiClient::listOf(Json("x"), "items")), QString("[]"));
    const Json item = {{"data", {{"d", 1}}}, {"file", {{"f", 1}}}, {"upload", "x"}};
    // The named keys are tried before "data". Since "upload" holds a text and not an object, the
    // search moves on to "file".
    QCOMPARE(js(ApiClient::itemOf(item, "upload", {"file", "attachment"})), QString(R"({"f":1})"));
    QCOMPARE(js(ApiClient::itemOf(item, "upload")), QString(R"({"d":1})"));
    // With no wrapper found, the answer itself is the item.
    QCOMPARE(js(ApiClient::itemOf(Json{{"a", 1}}, "upload")), QString(R"({"a":1})"));
    QCOMPARE(js(ApiClient::itemOf(Json::array({1}), "upload")), QString("[1]"));
  }

  void identifiersAreOnePathSegment() {
    // The slash, the question mark and the hash would otherwise end the path segment. The accented
    // letter becomes its two UTF-8 bytes, C3 and A9.
    QCOMPARE(ApiClient::segment(QString::fromUtf8("c/1 é?#")), QString("c%2F1%20%C3%A9%3F%23"));
    auto api = test::clientFor("https://api.example/base");
    const QUrl url = api->uri("/api/conversations/" + ApiClient::segment("a/b") + "?q=1");
    // The path of the base address is kept, the encoded slash is not decoded again, and the query
    // stays a query.
    QCOMPARE(url.toString(QUrl::FullyEncoded), QString("https://api.example/base/api/conversations/a%2Fb?q=1"));
  }

  void baseUrlIsReadPerAttempt() {
    FakeService a, b;
    QVERIFY(a.start());
    QVERIFY(b.start());
    QString current = test::baseOf(a);
    // The client gets functions instead of values. The first reads the variable by reference, so
    // assigning to it redirects the same client.
    ApiClient api([&] { return current; }, [] { return QStringList(); }, [] { return QStringLiteral("de"); },
                  [](QString) -> QCoro::Task<> { co_return; }, test::fastTimings());
    a.on("GET", "/api/x", Response::noContent());
    b.on("GET", "/api/x", Response::noContent());
    QVERIFY(finish(api.callJson("GET", "/api/x")).value);
    current = test::baseOf(b);
    QVERIFY(finish(api.callJson("GET", "/api/x")).value);
    // The second call must have gone to the other service without a new client being made.
    QCOMPARE(a.requestCount(), size_t(1));
    QCOMPARE(b.requestsTo("/api/x").front().header("Accept-Language"), std::string("de"));
  }
};

QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
