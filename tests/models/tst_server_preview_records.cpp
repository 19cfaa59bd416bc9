// Server preview records read leniently: the heartbeat bounds, the address
// kept only while ready and only over http or https with a host, and closing.
#include <QTest>

#include "models/server_preview.h"

using tavro::Json;
using tavro::ServerPreview;
using tavro::ServerPreviewStatus;

// Nearly every record here is given an id, because tryParse returns nothing without one and the
// checks dereference its result.
class TestServerPreviewRecords : public QObject {
  Q_OBJECT

 private slots:
  // The bounds 10 and 120 are themselves accepted. A value outside them is not pulled to the
  // nearest bound but replaced by the default, so 9 and 121 both give 30.
  void heartbeatSeconds_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("9") << "9" << qint64(30);
    QTest::newRow("121") << "121" << qint64(30);
    QTest::newRow("abc") << R"("abc")" << qint64(30);
    QTest::newRow("missing") << "" << qint64(30);
    QTest::newRow("10") << "10" << qint64(10);
    QTest::newRow("120") << "120" << qint64(120);
    QTest::newRow("text 45") << R"("45")" << qint64(45);
    QTest::newRow("12.6") << "12.6" << qint64(13);
  }
  void heartbeatSeconds() {
    QFETCH(QString, value);
    QFETCH(qint64, seconds);
    Json json = {{"id", "sp1"}};
    // Cells hold JSON source, so 9 becomes a number and "45" with its quotes a string. An empty
    // cell leaves the key out altogether.
    if (!value.isEmpty()) json["heartbeat_seconds"] = Json::parse(value.toStdString());
    QCOMPARE(ServerPreview::tryParse(json)->heartbeatSeconds(), seconds);
  }

  // An empty "kept" cell means that no address is expected, since the check turns an absent one
  // into an empty QUrl.
  void address_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("kept");
    QTest::newRow("https, trimmed") << "ready" << "  https://p1.example.com/app  " << "https://p1.example.com/app";
    QTest::newRow("http") << "ready" << "http://p1.example.com/" << "http://p1.example.com/";
    QTest::newRow("ftp") << "ready" << "ftp://p1.example.com/" << "";
    QTest::newRow("javascript") << "ready" << "javascript:alert(1)" << "";
    QTest::newRow("relative") << "ready" << "/app" << "";
    QTest::newRow("no host") << "ready" << "https:///app" << "";
    QTest::newRow("starting") << "starting" << "https://p1.example.com/" << "";
    // Status is matched by exact case; the address is well formed and is dropped only because of
    // the status.
    QTest::newRow("READY reads as starting") << "READY" << "https://p1.example.com/" << "";
  }
  void address() {
    QFETCH(QString, status);
    QFETCH(QString, url);
    QFETCH(QString, kept);
    const auto preview = ServerPreview::tryParse({{"id", "sp1"}, {"status", status.toStdString()}, {"url", url.toStdString()}});
    QVERIFY(preview);
    QCOMPARE(preview->url().value_or(QUrl()).toString(), kept);
  }

  void lenientFields() {
    // Each of these values is present but not accepted: "Web" is no known mode, "running" no known
    // status, and an error object with only a message gives no error.
    const auto bare = ServerPreview::tryParse({{"id", "sp1"}, {"mode", "Web"}, {"status", "running"}, {"error", {{"message", "x"}}}});
    QCOMPARE(bare->status(), ServerPreviewStatus::starting);
    QVERIFY(!bare->mode());
    QCOMPARE(bare->engine(), QStringLiteral("server"));
    QCOMPARE(bare->stack(), QString());
    QVERIFY(!bare->error());
    QCOMPARE(bare->usage(), tavro::ServerPreviewUsage{});
    // An engine given as empty text stays empty; only a missing one becomes "server". The credits
    // flag does not accept the text "true".
    const auto paid = ServerPreview::tryParse({{"id", "sp1"}, {"engine", ""}, {"usage", {{"paid_with_credits", "true"}}}});
    QCOMPARE(paid->engine(), QString());
    QVERIFY(!paid->usage().paidWithCredits);
    QVERIFY(!ServerPreview::tryParse(Json::object()));
    QVERIFY(!ServerPreview::tryParse(Json("sp1")));
  }

  void closing() {
    const auto idle = ServerPreview::tryParse(
        {{"id", "sp1"}, {"status", "ready"}, {"url", "https://p.example.com/"}, {"stop_reason", "idle"}});
    // closed() returns a new record: the address goes along with the ready status, and the earlier
    // stop reason stays unless the caller passes another, as "replaced" does below.
    const ServerPreview kept = idle->closed();
    QCOMPARE(kept.status(), ServerPreviewStatus::stopped);
    QVERIFY(!kept.url());
    QCOMPARE(kept.stopReason(), std::optional<QString>(QStringLiteral("idle")));
    QCOMPARE(idle->closed(QStringLiteral("replaced")).stopReason(), std::optional<QString>(QStringLiteral("replaced")));
  }
};

QTEST_GUILESS_MAIN(TestServerPreviewRecords)
#include "tst_server_preview_records.moc"
