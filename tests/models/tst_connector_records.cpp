/*
 * Checks the records for connector action cards and for the catalog of connectors and MCP servers:
 * how loose JSON is read, which addresses are accepted, when a card has expired and how a list of
 * cards is updated. resultAddress() and expiry() run over rows of data, the other slots hold their
 * input themselves. The list checks build cards with card() and compare them through statuses();
 * they also require that the list passed in stays unchanged or, when nothing applies, is handed
 * back without a copy.
 */
#include <QTest>

#include "models/connector_actions.h"
#include "models/connectors_catalog.h"
#include "support/json_parse.h"

using tavro::ConnectorActionCard;
using tavro::Json;

namespace {

ConnectorActionCard card(const QString& id, const QString& status) {
  return ConnectorActionCard({.id = id, .status = status});
}

// Gives one "id:status" text per card, such as "b:superseded", so a single comparison covers
// order, ids and statuses.
QStringList statuses(const QList<ConnectorActionCard>& cards) {
  QStringList out;
  for (const auto& c : cards) out << c.id() + ':' + c.status();
  return out;
}

}  // namespace

class TestConnectorRecords : public QObject {
  Q_OBJECT

 private slots:
  // An address is kept only if its scheme is https and it has a host. Anything else must read as
  // no address, not as an empty one.
  void resultAddress_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("kept");
    QTest::newRow("https") << "https://github.com/o/r/pull/4" << true;
    // The scheme is compared without regard to case, but the address is returned as it was
    // written.
    QTest::newRow("https upper case scheme") << "HTTPS://github.com/x" << true;
    QTest::newRow("http") << "http://github.com/o/r/pull/4" << false;
    // The third slash starts the path, which leaves the host empty.
    QTest::newRow("no host") << "https:///path" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("relative") << "/o/r/pull/4" << false;
    QTest::newRow("empty") << "" << false;
  }
  void resultAddress() {
    QFETCH(QString, url);
    QFETCH(bool, kept);
    const auto c = ConnectorActionCard::fromJson(Json{{"id", "c"}, {"result", {{"url", url.toStdString()}}}});
    QCOMPARE(c.resultUrl().has_value(), kept);
    if (kept) QCOMPARE(*c.resultUrl(), url);
    // The install address of a connector follows the same rule, so the same rows serve for both.
    const auto info = tavro::ConnectorInfo::fromJson(Json{{"id", "gmail"}, {"install_url", url.toStdString()}});
    QCOMPARE(info.installUrl().has_value(), kept);
  }

  void cardReading() {
    // Mixes right and wrong types: a number among the replaced ids, booleans and a count sent as
    // text, and a file entry without a path.
    const auto c = ConnectorActionCard::fromJson(parse(R"({"id": "a1", "connector": "github",
      "kind": "github_pull_request", "input": {"title": "Fix", "include_tests": false, "tests_section": "  ## Tests "},
      "display": {"replaces": ["a0", 3], "after_external_content": "true", "warnings": {"secrets": ["KEY"]},
        "tests": {"passed": "4", "stale": true}, "files": [{"path": "a.c", "diff": "@@ -1 +1 @@\n-a\n+b"}, {"diff": "x"}]},
      "result": {"text": "ok", "is_error": "true", "branch_created": true, "files": ["a.c"]}, "editable": ["title"]})"));
    // The JSON has no status, and a card without one is pending.
    QCOMPARE(c.status(), QStringLiteral("pending"));
    QVERIFY(c.isPullRequest());
    QCOMPARE(c.text("title"), QStringLiteral("Fix"));
    QCOMPARE(c.text("missing"), QString());
    // The number 3 is kept as the text "3".
    QCOMPARE(c.replaces(), (QStringList{"a0", "3"}));
    // The text "true" does not count as true here, nor for is_error below.
    QVERIFY(!c.afterExternalContent());
    QVERIFY(!c.includeTestsByDefault());
    QCOMPARE(c.testsSection(), QStringLiteral("## Tests"));
    // The option depends on a tests section with visible text, not on include_tests, which is
    // false here. The blankSection case is the reverse: include_tests is true, but the section is
    // only spaces, so there is no option.
    QVERIFY(c.hasTestsOption());
    QCOMPARE(c.secretWarnings(), QStringList{"KEY"});
    QVERIFY(c.workflowWarnings().isEmpty());
    const auto tests = c.pullRequestTests();
    // A passed count does not rule out notRun(); the count sent as "4" is still read as 4.
    QVERIFY(tests && tests->notRun() && tests->stale());
    QCOMPARE(tests->passed(), std::optional<qint64>(4));
    const auto files = c.pullRequestFiles();
    // The entry that has a diff but no path is dropped.
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().action(), QStringLiteral("update"));
    QCOMPARE(files.first().lines().size(), 2);
    QCOMPARE(files.first().lines().at(1).newLine(), std::optional<int>(1));
    QVERIFY(!c.isError() && c.branchCreated());
    QCOMPARE(c.resultText(), std::optional<QString>("ok"));

    const auto blankSection =
        ConnectorActionCard::fromJson(parse(R"({"input": {"include_tests": true, "tests_section": "   "}})"));
    QVERIFY(!blankSection.hasTestsOption());
    QVERIFY(blankSection.includeTestsByDefault());
    QVERIFY(!blankSection.pullRequestTests());
    // The object without an id and the bare number are skipped. A single object in place of an
    // array gives an empty list, even though it has an id.
    QVERIFY(tavro::connectorActionCardsFrom(parse(R"([{"id": "a"}, {"kind": "x"}, 4])")).size() == 1);
    QVERIFY(tavro::connectorActionCardsFrom(parse(R"({"id": "a"})")).isEmpty());
  }

  void expiry_data() {
    QTest::addColumn<QString>("status");
    // Offsets are relative to the fixed time in expiry(), so -60 means one minute ago.
    QTest::addColumn<int>("expiresInSeconds");  // 0: no expiry
    QTest::addColumn<bool>("expired");
    QTest::newRow("pending, past") << "pending" << -60 << true;
    QTest::newRow("pending, future") << "pending" << 60 << false;
    QTest::newRow("pending, no expiry") << "pending" << 0 << false;
    // A past date matters only while the card is pending; a finished card does not expire.
    QTest::newRow("done, past") << "done" << -60 << false;
    // The status alone is enough, although the date is still a minute ahead.
    QTest::newRow("expired status") << "expired" << 60 << true;
  }
  void expiry() {
    QFETCH(QString, status);
    QFETCH(int, expiresInSeconds);
    QFETCH(bool, expired);
    const QDateTime now = QDateTime::fromString(QStringLiteral("2024-05-01T10:00:00Z"), Qt::ISODate);
    Json json{{"id", "c"}, {"status", status.toStdString()}};
    // The time is UTC, so the ISO text ends in Z and is read back as the same moment in any time
    // zone.
    if (expiresInSeconds != 0) json["expires_at"] = now.addSecs(expiresInSeconds).toString(Qt::ISODate).toStdString();
    QCOMPARE(ConnectorActionCard::fromJson(json).isExpiredAt(now), expired);
  }

  void superseding() {
    const QList<ConnectorActionCard> cards{card("a", "done"), card("b", "pending"), card("c", "rejected"),
                                           card("d", "pending")};
    // a and c are no longer pending and zz is unknown, so nothing changes. The equal data pointers
    // show that the list came back without being copied.
    const auto same = tavro::withSupersededCards(cards, {"a", "c", "zz"});
    QVERIFY(same.constData() == cards.constData());
    QVERIFY(tavro::withSupersededCards(cards, {}).constData() == cards.constData());
    // Of the two named cards only b is pending and becomes superseded; a stays done. d is pending
    // too, but was not named.
    const auto changed = tavro::withSupersededCards(cards, {"a", "b"});
    QCOMPARE(statuses(changed), (QStringList{"a:done", "b:superseded", "c:rejected", "d:pending"}));
    QCOMPARE(statuses(cards), (QStringList{"a:done", "b:pending", "c:rejected", "d:pending"}));
  }

  void replacingCards() {
    const QList<ConnectorActionCard> cards{card("a", "pending"), card("b", "pending")};
    // A card with a known id takes the place of the old one, keeping the order. An unknown id is
    // added at the end.
    QCOMPARE(statuses(tavro::withConnectorActionCard(cards, card("a", "done"))), (QStringList{"a:done", "b:pending"}));
    QCOMPARE(statuses(tavro::withConnectorActionCard(cards, card("c", "running"))),
             (QStringList{"a:pending", "b:pending", "c:running"}));
    QCOMPARE(cards.first().copyWith({.status = "expired"}).status(), QStringLiteral("expired"));
    QCOMPARE(cards.first().copyWith({}), cards.first());
  }

  void summary() {
    QCOMPARE(tavro::ConnectorsSummary::fromJson(parse(R"([{"available": true}])")), tavro::ConnectorsSummary());
    const auto s = tavro::ConnectorsSummary::fromJson(
        parse(R"({"available": true, "active": [{"name": "gmail"}, {"id": "x"}], "pull_requests": 1})"));
    // pull_requests is the number 1, not a boolean, so it reads as false.
    QVERIFY(s.available() && !s.pullRequests());
    QCOMPARE(s.active().size(), 1);
  }

  void catalog() {
    Json json = parse(R"({
      "connectors": [{"id": "gmail", "status": "reauth"}, {"id": "notion", "allowed": "false"}, {"status": "x"},
                     {"id": "github", "allowed": false, "status": "active"}],
      "mcp": {"available": true, "limit": 1, "servers": [{"id": "s1",
              "auth": "oauth", "tools": [{"name": "t"}, {"title": "no name"}]}, {"name": "no id"}]}})");
    // moc reads a double slash inside a raw string as a comment: the address goes in apart.
    json["mcp"]["servers"][0]["url"] = "https://mcp.example.com:8443/x";
    const auto catalog = tavro::ConnectorsCatalog::fromJson(json);
    // Four entries go in and three come out: the one with only a status has no id.
    QCOMPARE(catalog.connectors().size(), 3);
    const auto& gmail = catalog.connectors().at(0);
    // The reauth status asks for a new connection, and such a connector does not count as
    // connected.
    QVERIFY(gmail.allowed() && gmail.needsReconnect() && !gmail.connected());
    QCOMPARE(gmail.label(), QStringLiteral("Gmail"));
    // The text "false" does not block a connector; only a real false does, as for github.
    QVERIFY(catalog.connectors().at(1).allowed());
    // Gmail and GitHub have labels of their own, while this connector falls back to its id.
    QCOMPARE(catalog.connectors().at(1).label(), QStringLiteral("notion"));
    QCOMPARE(catalog.connectors().at(1).status(), QStringLiteral("disconnected"));
    QVERIFY(!catalog.connectors().at(2).allowed());
    QCOMPARE(catalog.connectors().at(2).label(), QStringLiteral("GitHub"));
    const auto& server = catalog.mcp().servers().first();
    // The port 8443 is not part of the host.
    QCOMPARE(server.host(), QStringLiteral("mcp.example.com"));
    QVERIFY(server.usesOAuth() && server.active());
    QCOMPARE(server.tools().size(), 1);
    // The limit is 1, and server s1 already reaches it.
    QVERIFY(catalog.mcp().full());
    QVERIFY(!catalog.isEmpty());

    const auto empty = tavro::ConnectorsCatalog::fromJson(Json());
    QVERIFY(empty.isEmpty());
    // Even a catalog with no servers reports full, so full() must not be read as "has servers".
    QVERIFY(empty.mcp().full());
    // When no host can be found in the address, its raw text is shown instead.
    QCOMPARE(tavro::McpServerInfo::fromJson(parse(R"({"url": "not an address"})")).host(),
             QStringLiteral("not an address"));
  }
};

QTEST_GUILESS_MAIN(TestConnectorRecords)
#include "tst_connector_records.moc"
