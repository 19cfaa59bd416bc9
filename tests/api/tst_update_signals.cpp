/*
 * Checks what the client tells the service about itself and what it learns about updates from the
 * answers. Identity headers are added on the way out; on the way back, a build header or a 426
 * refusal is turned into a signal. A refusal that names an update is remembered, and from then on
 * ordinary requests are answered locally with the same error until the requirement is cleared. The
 * request counts of the fake service show which calls really went out.
 */
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include "fake_service.h"
#include "support/api_test_support.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;
using test::js;

class TestUpdateSignals : public QObject {
  Q_OBJECT

 private slots:
  void identityHeadersOnlyWhenAbsent() {
    FakeService svc;
    QVERIFY(svc.start());
    AppUpdateSignals updates;
    updates.setIdentity(ClientIdentity("linux", "2.0.0+7", "appimage"));
    // The wrapped client is used directly, without an API client around it, so the headers seen
    // can come only from the request or from the identity.
    auto client = updates.wrap(std::make_unique<QNetworkAccessManager>());
    QNetworkRequest request(QUrl(test::baseOf(svc) + "/api/x"));
    // Set by the caller beforehand, so it must win over the identity's "2.0.0+7", while the two
    // absent headers are filled in.
    request.setRawHeader("X-Tavro-Version", "9.9.9");
    QPointer<QNetworkReply> reply = client->send(request, "GET", std::nullopt);
    QSignalSpy finished(reply.data(), &QNetworkReply::finished);
    QVERIFY(finished.wait(tavro::test::waitLimit(tavro::test::kDefaultWaitMs)));
    const Request seen = svc.requests().back();
    QCOMPARE(seen.header("X-Tavro-Version"), std::string("9.9.9"));
    QCOMPARE(seen.header("X-Tavro-Platform"), std::string("linux"));
    QCOMPARE(seen.header("X-Tavro-Distribution"), std::string("appimage"));
  }

  void webBuildHeader() {
    FakeService svc;
    QVERIFY(svc.start());
    // The header name matches in any letter case and the trailing space is cut from the value.
    svc.on("GET", "/api/a", Response::noContent().header("X-TAVRO-WEB-BUILD", "2026.12.1 "));
    // Nothing is left of this value after trimming, so it must not emit a signal; the count of 1
    // below covers both calls.
    svc.on("GET", "/api/blank", Response::noContent().header("x-tavro-web-build", "   "));
    auto api = test::clientFor(test::baseOf(svc));
    QSignalSpy builds(&api->updateSignals(), &AppUpdateSignals::webBuild);
    QVERIFY(finish(api->callJson("GET", "/api/a")).value);
    QVERIFY(finish(api->callJson("GET", "/api/blank")).value);
    QCOMPARE(builds.count(), 1);
    QCOMPARE(builds.first().first().toString(), QString("2026.12.1"));
  }

  void requiredUpdateLatches() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("GET", "/api/conversations", Response::json({{"code", "update_required"}, {"minimum", "3.0.0"}}, 426));
    svc.on("GET", "/api/me", Response::json({{"id", "u1"}}));
    auto api = test::clientFor(test::baseOf(svc));
    QSignalSpy required(&api->updateSignals(), &AppUpdateSignals::updateRequired);

    const auto first = finish(api->callJson("GET", "/api/conversations"));
    QCOMPARE(first.error->statusCode(), 426);
    QCOMPARE(first.error->code(), QString("update_required"));
    QCOMPARE(required.count(), 1);
    QCOMPARE(js(*api->updateSignals().required()), QString(R"({"code":"update_required","minimum":"3.0.0"})"));

    // The count is taken after the refusal, so any further request that goes out would show up as
    // a difference.
    const size_t seen = svc.requestCount();
    const auto local = finish(api->request("GET", "/api/me"));
    QCOMPARE(local.error->statusCode(), 426);
    QCOMPARE(js(local.error->body()), QString(R"({"code":"update_required","minimum":"3.0.0"})"));
    QCOMPARE(svc.requestCount(), seen);  // never reached the service
    QCOMPARE(required.count(), 1);       // local answers call nobody

    // The version check has to get through while everything else is held back, or the client could
    // never learn that the requirement has ended.
    const auto check = finish(api->callJson("GET", "/api/app/version?platform=linux&version=1.0.0%2B1"));
    QVERIFY(check.value);
    QCOMPARE(svc.requestsTo("/api/app/version").size(), size_t(1));

    // Clearing the stored requirement opens the way again: the same call that was just refused
    // locally now reaches the service.
    api->updateSignals().setRequired(std::nullopt);  // the version check found none
    QCOMPARE(js(*finish(api->request("GET", "/api/me")).value), QString(R"({"id":"u1"})"));
  }

  void whichRefusalsLatch_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("latches");
    // Status 426 alone does not latch: the body must carry the code "update_required" or an
    // "update" that is an object. Text under "update" is not enough.
    QTest::newRow("code") << QByteArray(R"({"code":"update_required"})") << true;
    QTest::newRow("update object") << QByteArray(R"({"update":{}})") << true;
    QTest::newRow("update text") << QByteArray(R"({"update":"soon"})") << false;
    QTest::newRow("other code") << QByteArray(R"({"code":"upgrade"})") << false;
    QTest::newRow("not json") << QByteArray("Upgrade Required") << false;
  }

  void whichRefusalsLatch() {
    QFETCH(QByteArray, body);
    QFETCH(bool, latches);
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("POST", "/api/x", Response::text(body.toStdString(), "application/json", 426));
    auto api = test::clientFor(test::baseOf(svc));
    QSignalSpy required(&api->updateSignals(), &AppUpdateSignals::updateRequired);
    QCOMPARE(finish(api->callJson("POST", "/api/x", Json::object())).error->statusCode(), 426);
    QCOMPARE(api->updateSignals().required().has_value(), latches);
    QCOMPARE(required.count(), latches ? 1 : 0);
    // The second call fails either way, so only the request count tells the cases apart: 1 if it
    // was answered locally, 2 if the service refused it again.
    QVERIFY(finish(api->callJson("POST", "/api/x", Json::object())).error);
    QCOMPARE(svc.requestCount(), latches ? size_t(1) : size_t(2));
  }
};

QTEST_GUILESS_MAIN(TestUpdateSignals)
#include "tst_update_signals.moc"
