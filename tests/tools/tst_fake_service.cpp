/*
 * Tests the fake HTTP service itself, so that other tests can rely on how it streams, breaks off,
 * stays silent, plays scripted answers, logs requests and keeps accounts. Each test starts its own
 * service, then talks to it over HTTP through a QNetworkAccessManager. Network signals arrive only
 * while an event loop runs, so the waits on a QSignalSpy are what drives each exchange. Routes are
 * set on the running service, before the request that needs them.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <memory>

#include "fake_service.h"

using namespace tavro::fake;

class TestFakeService : public QObject {
  Q_OBJECT

 private slots:
  void eventsArriveOneByOne() {
    FakeService svc;
    QVERIFY(svc.start());
    // Each event after the first is sent only once the client has read the
    // ones before: a server that held the stream back until its end would
    // wait for ever, whatever the machine's speed.
    auto seen = std::make_shared<std::atomic<int>>(0);
    // The first event goes out at once. When the client has counted one blank line the second may
    // follow, after two the last one, and the count ends at 3. The counter is atomic and held by a
    // shared pointer, since the conditions belong to the service and may run on another thread.
    SseEvent two{"delta", "two", 0, {}};
    two.after = [seen] { return *seen >= 1; };
    SseEvent done{"done", "{}", 0, {}};
    done.after = [seen] { return *seen >= 2; };
    svc.on("GET", "/api/stream", Response::events({{"delta", "one", 0}, two, done}));
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(svc.baseUrlString().append("/api/stream").c_str())));
    QByteArray received;
    connect(reply, &QIODevice::readyRead, this, [&] {
      // The count is taken over all bytes so far, not over the new piece, because the two line
      // feeds that end an event may be split between two reads.
      received += reply->readAll();
      *seen = static_cast<int>(received.count("\n\n"));
    });
    // Created before the event loop runs again, so the signal cannot slip past unseen.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(tavro::test::waitLimit(tavro::test::kDefaultWaitMs)));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(seen->load(), 3);
    QVERIFY(received.startsWith("event: delta\ndata: one\n\n"));
    reply->deleteLater();
  }

  void cutOffBodyIsAnError() {
    FakeService svc;
    QVERIFY(svc.start());
    Response r = Response::text(std::string(1000, 'x'));
    // Only 100 of the 1000 bytes are sent. The client has to report an error and not take the
    // short body for a complete one; which error it is does not matter here.
    r.cutAfter = 100;
    svc.on("GET", "/api/cut", r);
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(svc.baseUrlString().append("/api/cut").c_str())));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(tavro::test::waitLimit(tavro::test::kDefaultWaitMs)));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    reply->deleteLater();
  }

  void logsRequestsAndScriptsRoutes() {
    FakeService svc;
    QVERIFY(svc.start());
    // The answers are used up in order: the first POST gets 409, the second 200. The pattern takes
    // one path segment, here the encoded "a%20b".
    svc.onSequence("POST", "/api/items/([^/]+)", {Response::error(409, "conflict"), Response::json({{"ok", true}})});
    QNetworkAccessManager nam;
    for (int expected : {409, 200}) {
      QNetworkRequest req(QUrl(svc.baseUrlString().append("/api/items/a%20b?x=1").c_str()));
      req.setRawHeader("X-Probe", "yes");
      req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
      QNetworkReply* reply = nam.post(req, QByteArray(R"({"k":1})"));
      QSignalSpy finished(reply, &QNetworkReply::finished);
      QVERIFY(finished.wait(tavro::test::waitLimit(tavro::test::kDefaultWaitMs)));
      QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), expected);
      reply->deleteLater();
    }
    const auto log = svc.requests();
    QCOMPARE(log.size(), size_t(2));
    QCOMPARE(log[0].method, std::string("POST"));
    // The log holds the decoded path, with a real space, and keeps the query apart without its
    // question mark.
    QCOMPARE(log[0].path, std::string("/api/items/a b"));
    QCOMPARE(log[0].query, std::string("x=1"));
    // Sent as "X-Probe" and asked for in lower case: header names do not depend on case.
    QCOMPARE(log[0].header("x-probe"), std::string("yes"));
    QCOMPARE(log[0].json()["k"].get<int>(), 1);
  }

  void headThatNeverComes() {
    FakeService svc;
    QVERIFY(svc.start());
    Response r;
    r.neverRespond = true;
    svc.on("GET", "/api/hang", r);
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(svc.baseUrlString().append("/api/hang").c_str())));
    QSignalSpy meta(reply, &QNetworkReply::metaDataChanged);
    // Gives the service 300 ms in which a status line or header would show up as a metaDataChanged
    // signal. The reply must still be open afterwards.
    QTest::qWait(300);
    QCOMPARE(meta.count(), 0);
    QVERIFY(!reply->isFinished());
    reply->abort();
    reply->deleteLater();
    svc.stop();  // returns although a handler is still waiting
  }

  // An account signed up under one of the addresses with plan data of its
  // own names the same plan on its record, its usage and its plan data, as a
  // guest turning into it does; any other address keeps the free plan.
  void signedUpAccountsNameOnePlan_data() {
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("fromGuest");
    QTest::addColumn<QString>("plan");
    // Gives six rows, each of the three addresses once signed up directly and once from a guest
    // session.
    for (const char* email : {"billing-stripe@tavro.app", "billing-manual@tavro.app", "billing-google@tavro.app"}) {
      QTest::addRow("%s", email) << QString::fromLatin1(email) << false << QStringLiteral("pro");
      QTest::addRow("%s, from a guest", email) << QString::fromLatin1(email) << true << QStringLiteral("pro");
    }
    QTest::newRow("any other") << QStringLiteral("someone@tavro.app") << false << QStringLiteral("free");
  }
  void signedUpAccountsNameOnePlan() {
    QFETCH(QString, email);
    QFETCH(bool, fromGuest);
    QFETCH(QString, plan);
    FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    QNetworkAccessManager nam;
    QByteArray token;
    // Sends one request and waits for its answer. The token is captured by reference, so each call
    // uses the one current at that moment. A body that is not JSON gives a discarded value instead
    // of an exception.
    auto call = [&](const char* method, const char* path, const QByteArray& body = {}) {
      QNetworkRequest request(QUrl(QString::fromStdString(svc.baseUrlString() + path)));
      request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
      if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token);
      std::unique_ptr<QNetworkReply> reply(nam.sendCustomRequest(request, method, body));
      QSignalSpy finished(reply.get(), &QNetworkReply::finished);
      // A reply that has already finished would not signal again, and waiting for it would use up
      // the whole time limit.
      if (!reply->isFinished()) finished.wait(tavro::test::waitLimit(tavro::test::kDefaultWaitMs));
      return Json::parse(reply->readAll().toStdString(), nullptr, false);
    };
    // The guest's token stays in place for the two sign-in calls below, which is how the service
    // can tell that this guest is turning into the account.
    if (fromGuest) token = QByteArray::fromStdString(call("POST", "/api/auth/guest", "{}").value("token", ""));
    QCOMPARE(token.isEmpty(), !fromGuest);
    const std::string address = email.toStdString();
    call("POST", "/api/auth/email/start", QByteArray::fromStdString(Json{{"email", address}}.dump()));
    const Json signedIn =
        call("POST", "/api/auth/email/verify", QByteArray::fromStdString(Json{{"email", address}, {"code", "123456"}}.dump()));
    // From here on the calls run as the signed-in account and no longer as the guest.
    token = QByteArray::fromStdString(signedIn.value("token", ""));
    QVERIFY(!token.isEmpty());
    const auto key = [](const Json& holder) { return QString::fromStdString(holder["plan"].value("key", "")); };
    QCOMPARE(key(signedIn["user"]), plan);
    QCOMPARE(key(call("GET", "/api/me")["user"]), plan);
    QCOMPARE(key(call("GET", "/api/usage")), plan);
    QCOMPARE(key(call("GET", "/api/billing")), plan);
  }

  void healthAndHtml() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("GET", "/api/portal", Response::html());
    QNetworkAccessManager nam;
    auto fetch = [&](const char* path) {
      QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(svc.baseUrlString().append(path).c_str())));
      QSignalSpy finished(reply, &QNetworkReply::finished);
      finished.wait(tavro::test::waitLimit(tavro::test::kDefaultWaitMs));
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
      reply->deleteLater();
      return std::make_pair(status, type);
    };
    QCOMPARE(fetch("/api/health").first, 200);
    // Changes the answer of a service that is already running: the same address gives 200 before
    // and 503 after.
    svc.setHealthy(false);
    QCOMPARE(fetch("/api/health").first, 503);
    QVERIFY(fetch("/api/portal").second.startsWith("text/html"));
  }
};

QTEST_GUILESS_MAIN(TestFakeService)
#include "tst_fake_service.moc"
