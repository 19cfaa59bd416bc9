#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include "fake_service.h"

using namespace tavro::fake;

class TestFakeService : public QObject {
  Q_OBJECT

 private slots:
  void eventsArriveOneByOne() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("GET", "/api/stream", Response::events({{"delta", "one", 0}, {"delta", "two", 300}, {"done", "{}", 300}}));
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(svc.baseUrlString().append("/api/stream").c_str())));
    QElapsedTimer clock;
    clock.start();
    QList<qint64> arrivals;
    QByteArray received;
    connect(reply, &QIODevice::readyRead, this, [&] {
      received += reply->readAll();
      while (received.count("\n\n") > arrivals.size()) arrivals.append(clock.elapsed());
    });
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(tavro::test::waitLimit(tavro::test::kDefaultWaitMs)));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(arrivals.size(), 3);
    // Each event is seen about when it is sent, not all at the end.
    QVERIFY2(arrivals[2] - arrivals[0] >= 450, qPrintable(QString::number(arrivals[2] - arrivals[0])));
    QVERIFY(received.startsWith("event: delta\ndata: one\n\n"));
    reply->deleteLater();
  }

  void cutOffBodyIsAnError() {
    FakeService svc;
    QVERIFY(svc.start());
    Response r = Response::text(std::string(1000, 'x'));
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
    QCOMPARE(log[0].path, std::string("/api/items/a b"));
    QCOMPARE(log[0].query, std::string("x=1"));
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
    QTest::qWait(300);
    QCOMPARE(meta.count(), 0);
    QVERIFY(!reply->isFinished());
    reply->abort();
    reply->deleteLater();
    svc.stop();  // returns although a handler is still waiting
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
    svc.setHealthy(false);
    QCOMPARE(fetch("/api/health").first, 503);
    QVERIFY(fetch("/api/portal").second.startsWith("text/html"));
  }
};

QTEST_GUILESS_MAIN(TestFakeService)
#include "tst_fake_service.moc"
