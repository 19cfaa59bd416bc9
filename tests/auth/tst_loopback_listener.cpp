// The loopback listener of the browser returns: bound on both loopback
// addresses from the start, one answer per request, malformed and oversized
// heads refused, connections not yet answered dropped on close.

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "platform/loopback_listener.h"
#include "support/api_test_support.h"

using namespace tavro;

namespace {

// Sends `raw` and reads until the listener closes the connection.
QByteArray exchange(const QHostAddress& host, quint16 port, const QByteArray& raw) {
  QTcpSocket socket;
  socket.connectToHost(host, port);
  // The returned text cannot pass for an answer, which would start with "HTTP/1.1", so
  // portStaysBound can compare with it to show that nobody listens.
  if (!socket.waitForConnected(5000)) return "no connection";
  socket.write(raw);
  QByteArray out;
  // The listener under test is created in this same thread and can only accept and answer while
  // events run, so the wait goes through runUntil instead of blocking on the socket. A connection
  // dropped without an answer also ends unconnected and gives an empty result.
  test::runUntil([&] {
    out += socket.readAll();
    return socket.state() == QAbstractSocket::UnconnectedState;
  });
  return out + socket.readAll();
}

// The target goes into the request line as it is, so callers percent-encode it themselves. The
// empty line at the end closes the head.
QByteArray get(const QByteArray& target, const QByteArray& host = "localhost") {
  return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: test\r\n\r\n";
}

// Port 0 asks for any free port, and the probe gives it back when it is destroyed on return.
bool hasIpv6Loopback() {
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

}  // namespace

class TestLoopbackListener : public QObject {
  Q_OBJECT

 private slots:
  void answersOnBothLoopbackAddresses() {
    LoopbackListener listener;
    listener.listen();
    QVERIFY(listener.port() > 0);
    std::vector<LoopbackRequest> seen;
    listener.setHandler([&](const LoopbackRequest& request) {
      seen.push_back(request);
      return request.path() == "/ok" ? LoopbackAnswer::html("<p>hi</p>") : LoopbackAnswer::notFound();
    });
    const QByteArray port = QByteArray::number(listener.port());
    const QByteArray ok =
        exchange(QHostAddress::LocalHost, listener.port(), get("/ok?code=a%20b", "localhost:" + port));
    QVERIFY2(ok.startsWith("HTTP/1.1 200 OK\r\n"), ok.constData());
    QVERIFY(ok.contains("Content-Type: text/html; charset=utf-8\r\n"));
    QVERIFY(ok.contains("Connection: close\r\n"));
    QVERIFY(ok.endsWith("\r\n\r\n<p>hi</p>"));
    // The address joins the Host header with the raw target, so "%20" stays encoded here. Only the
    // fully decoded query value below turns "a%20b" into "a b".
    QCOMPARE(seen.back().address.toString(QUrl::FullyEncoded), "http://localhost:" + port + "/ok?code=a%20b");
    QCOMPARE(seen.back().query().queryItemValue("code", QUrl::FullyDecoded), QString("a b"));

    const QByteArray missing = exchange(QHostAddress::LocalHost, listener.port(), get("/favicon.ico"));
    QVERIFY(missing.startsWith("HTTP/1.1 404 Not Found\r\n"));
    QVERIFY(missing.contains("Content-Length: 0\r\n"));

    // The skip ends the test at this point, after the IPv4 checks have already run.
    if (!hasIpv6Loopback()) QSKIP("this computer has no IPv6 loopback");
    const QByteArray v6 = exchange(QHostAddress::LocalHostIPv6, listener.port(), get("/ok", "[::1]:" + port));
    QVERIFY(v6.startsWith("HTTP/1.1 200 OK\r\n"));
    // QUrl::host() leaves out the brackets that the Host header needs around an IPv6 address.
    QCOMPARE(seen.back().address.host(), QString("::1"));
  }

  // The port is never released between choosing it and listening on it.
  void portStaysBound() {
    LoopbackListener listener;
    listener.listen();
    QTcpServer intruder;
    // A failed listen leaves the server unbound, so the same object can try the second address.
    QVERIFY(!intruder.listen(QHostAddress::LocalHost, listener.port()));
    if (hasIpv6Loopback()) QVERIFY(!intruder.listen(QHostAddress::LocalHostIPv6, listener.port()));
    listener.close();
    QVERIFY(!listener.isListening());
    QCOMPARE(exchange(QHostAddress::LocalHost, listener.port(), get("/")), QByteArray("no connection"));
  }

  void untrustedHeads_data() {
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("answer");  // start of the answer, or "" when dropped
    QTest::newRow("not http") << QByteArray("HELLO\r\n\r\n") << QByteArray("HTTP/1.1 400 Bad Request\r\n");
    QTest::newRow("absolute target") << QByteArray("GET http://evil.example/ HTTP/1.1\r\n\r\n")
                                     << QByteArray("HTTP/1.1 400 Bad Request\r\n");
    // The header value alone fills kMaxHead, so the request line and the header name push the head
    // over the limit.
    QTest::newRow("oversized head") << "GET /ok HTTP/1.1\r\nX: " + QByteArray(LoopbackListener::kMaxHead, 'a') +
                                           "\r\n\r\n"
                                    << QByteArray();
  }
  void untrustedHeads() {
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, answer);
    LoopbackListener listener;
    listener.listen();
    int handled = 0;
    listener.setHandler([&](const LoopbackRequest&) {
      ++handled;
      return LoopbackAnswer::html("x");
    });
    const QByteArray got = exchange(QHostAddress::LocalHost, listener.port(), raw);
    // An empty expectation has to be compared as "nothing received": every array starts with an
    // empty one, so startsWith alone would accept any answer.
    QVERIFY2(answer.isEmpty() ? got.isEmpty() : got.startsWith(answer), got.left(80).constData());
    QCOMPARE(handled, 0);
  }

  // A Host header with anything but a host and a port is not used.
  void untrustedHostHeader() {
    LoopbackListener listener;
    listener.listen();
    QUrl address;
    listener.setHandler([&](const LoopbackRequest& request) {
      address = request.address;
      return LoopbackAnswer::notFound();
    });
    exchange(QHostAddress::LocalHost, listener.port(), get("/auth/callback?code=1", "user@evil.example/x"));
    QCOMPARE(address.toString(), "http://127.0.0.1:" + QString::number(listener.port()) + "/auth/callback?code=1");
  }

  // Closing drops a connection that sent nothing yet, but an answer already
  // given still reaches its browser, even when the handler closes the listener.
  void closeDropsUnansweredConnections() {
    LoopbackListener listener;
    listener.listen();
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, listener.port());
    QVERIFY(idle.waitForConnected(5000));
    listener.setHandler([&](const LoopbackRequest&) {
      // The callback closes the listener while this request is being served. The body is 64 KiB
      // long so that an answer cut short by the close shows up in the check of its end.
      return LoopbackAnswer::html(QString(64 * 1024, QLatin1Char('x')), [&] { listener.close(); });
    });
    const QByteArray answered = exchange(QHostAddress::LocalHost, listener.port(), get("/done"));
    QVERIFY(answered.startsWith("HTTP/1.1 200 OK\r\n"));
    QVERIFY(answered.endsWith(QByteArray(64 * 1024, 'x')));
    // The idle socket sent nothing, so only the close made from the callback can end it.
    QVERIFY(test::runUntil([&] { return idle.state() == QAbstractSocket::UnconnectedState; }));
  }
};

QTEST_GUILESS_MAIN(TestLoopbackListener)
#include "tst_loopback_listener.moc"
