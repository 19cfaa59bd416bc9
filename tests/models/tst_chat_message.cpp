/*
 * Checks how a chat message is read from JSON, changed by copying and merged with the server's
 * version of the same reply. Cases that need a reply in progress start from localReply() and build
 * on it through copyWith(), which returns a new message and leaves its source as it was.
 * adoptServer() then joins such a local message with one read by fromJson(), and the checks fix
 * which side wins for each field. Times come from at(), so elapsed times do not depend on the
 * clock.
 */
#include <QTest>

#include "models/chat_message.h"
#include "support/json_parse.h"

using tavro::ChatMessage;
using tavro::Json;

namespace {

// Only the second varies, so at(12) lies exactly 2000 ms after at(10). It must stay within 0 to
// 59, because QTime is invalid outside that range.
QDateTime at(int second) { return QDateTime(QDate(2024, 5, 1), QTime(10, 0, second), Qt::UTC); }

// Has no start time, tools or note; a slot that needs one adds it with copyWith(). The local id
// and the streaming status are what make hasServerId() false and isLive() true in helpers().
ChatMessage localReply() {
  return ChatMessage({.id = "local-a3", .role = "assistant", .content = "", .status = "streaming"});
}

}  // namespace

// QTest finds the private slots through the meta-object and runs them in order of declaration. A
// slot ending in _data is not a test itself: it fills the rows for the slot with the same name,
// which then runs once per row.
class TestChatMessage : public QObject {
  Q_OBJECT

 private slots:
  // Values are streamed in the order of the columns and must match their types; plain literals are
  // stored as QString. Fields that a row's JSON leaves out are expected at their defaults: role
  // assistant, no feedback, research off.
  void reading_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("feedback");  // "" for nothing
    QTest::addColumn<bool>("research");
    QTest::newRow("not an object") << "[1]"
                                   << "assistant"
                                   << "" << false;
    // A role that is present but empty is kept; the assistant default is for a missing one, as in
    // the rows without a role.
    QTest::newRow("empty role stays") << R"({"role": ""})"
                                      << ""
                                      << "" << false;
    QTest::newRow("feedback up") << R"({"role": "user", "feedback": "up"})"
                                 << "user"
                                 << "up" << false;
    QTest::newRow("feedback case matters") << R"({"feedback": "UP"})"
                                           << "assistant"
                                           << "" << false;
    // Only a JSON boolean turns research on, so the text "true" reads as false.
    QTest::newRow("research text is not true") << R"({"research": "true"})"
                                               << "assistant"
                                               << "" << false;
    QTest::newRow("research true") << R"({"research": true})"
                                   << "assistant"
                                   << "" << true;
  }
  void reading() {
    QFETCH(QString, json);
    QFETCH(QString, role);
    QFETCH(QString, feedback);
    QFETCH(bool, research);
    const auto m = ChatMessage::fromJson(parse(json));
    QCOMPARE(m.role(), role);
    // value_or() turns missing feedback into an empty string, which lets one QString column cover
    // both cases.
    QCOMPARE(m.feedback().value_or(QString()), feedback);
    QCOMPARE(m.research(), research);
    // No row gives a status, so each must end as complete, even the one whose JSON is an array.
    QCOMPARE(m.status(), QStringLiteral("complete"));
  }

  void readingParts() {
    // Loosely typed input on purpose: padded text, a number sent as text and a source listed
    // twice. The second argument of fromJson() is the local key.
    const auto m = ChatMessage::fromJson(parse(R"({"id": "m1", "thinking": "  why  ", "thinking_ms": "1200",
        "sources": [{"url": "a"}, {"url": "a"}], "attachments": [{"id": "f", "name": "a.png"}],
        "workspace": {"tools": [{"name": "read_file", "input_summary": "a.c:1-2"}]},
        "workspace_changes": [{"id": "c", "path": "a.c"}], "files": [{"id": "g"}], "automations": [{"id": "au"}],
        "code_runs": [{"id": "r"}], "agents": [{"index": 1, "name": "x"}], "connector_actions": [{"id": "k"}]})"),
                                         QStringLiteral("local-a1"));
    // The key that was passed in wins over the id m1. Without one the key falls back to the id, as
    // the m2 check at the end shows.
    QCOMPARE(m.localKey(), QStringLiteral("local-a1"));
    QCOMPARE(m.thinkingText(), QStringLiteral("why"));
    QCOMPARE(m.thinkingMs(), std::optional<qint64>(1200));
    // Two sources with the same url count as one.
    QCOMPARE(m.sources().size(), 1);
    QCOMPARE(m.attachments().size(), 1);
    // The start line is taken from the summary: "a.c:1-2" gives 1.
    QCOMPARE(m.workspaceTools().first().startLine(), std::optional<qint64>(1));
    QCOMPARE(m.workspaceChanges().size(), 1);
    QCOMPARE(m.files().size(), 1);
    QCOMPARE(m.automations().size(), 1);
    QCOMPARE(m.codeRuns().size(), 1);
    QCOMPARE(m.agents().size(), 1);
    QCOMPARE(m.connectorActions().size(), 1);
    QCOMPARE(ChatMessage::fromJson(parse(R"({"id": "m2"})")).localKey(), QStringLiteral("m2"));
  }

  void copyWith() {
    const auto m = localReply();
    QCOMPARE(m.localKey(), QStringLiteral("local-a3"));
    const auto rated = m.copyWith({.feedback = "up"});
    QCOMPARE(rated.feedback(), std::optional<QString>("up"));
    // The clear flag wins over a value given in the same change. An empty optional could not ask
    // for this, since an unset field means "keep", as the next check shows.
    QVERIFY(!rated.copyWith({.clearFeedback = true, .feedback = "down"}).feedback());
    QCOMPARE(rated.copyWith({}).feedback(), std::optional<QString>("up"));
    const auto renamed = m.copyWith({.content = "Hi", .id = "srv-1", .status = "complete"});
    QCOMPARE(renamed.id(), QStringLiteral("srv-1"));
    // Taking a server id does not move the local key: it stays local-a3 while id() becomes srv-1.
    QCOMPARE(renamed.localKey(), QStringLiteral("local-a3"));
    QCOMPARE(renamed.content(), QStringLiteral("Hi"));
    QCOMPARE(m.content(), QString());
    QCOMPARE(m.copyWith({}), m);
    QVERIFY(m.copyWith({.note = tavro::MessageNote::stopped()}).note()->kind() == tavro::NoteKind::stopped);
  }

  void helpers() {
    QVERIFY(!localReply().hasServerId());
    // A message with an empty id has no server id either, so the check is more than a test for a
    // local prefix.
    QVERIFY(!ChatMessage().hasServerId());
    QVERIFY(ChatMessage::fromJson(parse(R"({"id": "m9"})")).hasServerId());
    QVERIFY(localReply().isLive());
    // Started at second 10: at second 12 the answer is 2000 ms, at second 5 it is 0 and not -5000.
    // Without a start time there is no answer at all.
    const auto started = localReply().copyWith({.startedAt = at(10)});
    QCOMPARE(started.elapsedMs(at(12)), std::optional<qint64>(2000));
    QCOMPARE(started.elapsedMs(at(5)), std::optional<qint64>(0));
    QVERIFY(!localReply().elapsedMs(at(5)));
    // A tool given only a name, with no status, counts as running while the reply streams.
    const auto tooling =
        localReply().copyWith({.tools = QList<tavro::ToolActivity>{tavro::ToolActivity({.name = "web_fetch"})}});
    QVERIFY(tooling.toolRunning());
    QCOMPARE(tavro::MessageNote::fromStreamError("upstream_error", QString("x")).kind(), tavro::NoteKind::upstream);
    QCOMPARE(tavro::MessageNote::fromStreamError("quota").kind(), tavro::NoteKind::other);
  }

  // The local reply carries nearly everything a stream can collect, while the server's JSON holds
  // little. Each later check therefore shows whether a field is kept, replaced or merged.
  void adoptServer() {
    const auto sources = QList<tavro::WebSource>{tavro::WebSource("https://a.example", "A")};
    const auto changes = tavro::workspaceProposalsFrom(parse(R"([{"id": "c", "path": "a.txt", "status": "applied"}])"));
    // C++20 wants designated initializers in the order the fields are declared, so a new field
    // goes in at its declared place, not at the end.
    const auto local =
        localReply().copyWith({.agents = tavro::agentsFrom(parse(R"([{"index": 1, "name": "x"}])")),
                               .content = "streamed",
                               .deviceActions = QList<tavro::DeviceActivity>{tavro::DeviceActivity::started(
                                   "d", "read_location", Json::object(), tavro::DeviceActivityStatus::done)},
                               .note = tavro::MessageNote::interrupted(),
                               .research = true,
                               .searches = QStringList{"q"},
                               .sources = sources,
                               .startedAt = at(1),
                               .thinking = "local thought",
                               .thinkingMs = 50,
                               .workspaceChanges = changes});
    // Marks the agent as seen, a fact that the server's JSON does not carry. It must survive the
    // merge below.
    const auto withSeen =
        local.copyWith({.agents = QList<tavro::AgentActivity>{local.agents().first().withSeenAt(at(2))}});

    const auto server = ChatMessage::fromJson(parse(R"({"id": "srv", "content": "final", "duration_ms": 900,
        "workspace_changes": [{"id": "c", "path": "a.txt", "status": "pending"}],
        "agents": [{"index": 1, "name": "x", "status": "done"}]})"));
    const auto merged = withSeen.adoptServer(server);
    QCOMPARE(merged.id(), QStringLiteral("srv"));
    // Unlike copyWith(), adopting the server's message replaces the local key too.
    QCOMPARE(merged.localKey(), QStringLiteral("srv"));
    QCOMPARE(merged.content(), QStringLiteral("final"));
    // The interrupted note goes, since the server's message has none. Sources, searches, device
    // actions, start time and thinking are also missing there, yet those are kept from the local
    // side.
    QVERIFY(!merged.note());
    QCOMPARE(merged.sources(), sources);
    QCOMPARE(merged.searches(), QStringList{"q"});
    QCOMPARE(merged.deviceActions().size(), 1);
    QCOMPARE(merged.startedAt(), std::optional(at(1)));
    QCOMPARE(merged.thinking(), std::optional<QString>("local thought"));
    QCOMPARE(merged.thinkingMs(), std::optional<qint64>(50));
    QCOMPARE(merged.durationMs(), std::optional<qint64>(900));
    QVERIFY(merged.research());
    // The local "applied" outlasts the server's "pending" for the same change.
    QCOMPARE(merged.workspaceChanges().first().changes().first().status(), QStringLiteral("applied"));
    // The agent is merged field by field: the status comes from the server, the time it was seen
    // from the local copy.
    QCOMPARE(merged.agents().first().status(), QStringLiteral("done"));
    QCOMPARE(merged.agents().first().seenAt(), std::optional(at(2)));

    const auto serverSources = ChatMessage::fromJson(parse(R"({"id": "srv", "sources": [{"url": "b"}],
        "thinking": "server thought"})"));
    // Where the server does send sources or thinking, its values replace the local ones.
    const auto replaced = local.adoptServer(serverSources);
    QCOMPARE(replaced.sources().first().url(), QStringLiteral("b"));
    QCOMPARE(replaced.thinking(), std::optional<QString>("server thought"));

    // An empty local device list takes the server's (none here); a fresh placeholder keeps the server's start.
    const auto bare = localReply().adoptServer(server);
    QVERIFY(bare.deviceActions().isEmpty());
    QVERIFY(!bare.startedAt());
    QVERIFY(!bare.research());
  }

  void copiesShareTheirLists() {
    QList<tavro::ToolActivity> tools;
    for (int i = 0; i < 100; ++i) tools.append(tavro::ToolActivity({.name = QString::number(i)}));
    const auto m = localReply().copyWith({.tools = tools});
    const auto next = m.copyWith({.content = "more"});
    // Equal data pointers prove that changing the content did not copy the tool list. constData()
    // is needed here, because data() on a shared list would detach it.
    QVERIFY(next.tools().constData() == m.tools().constData());
    const ChatMessage copy = next;
    // Stricter than the check above: both messages return the very same QList object, so copying a
    // message shares its whole record.
    QVERIFY(&copy.tools() == &next.tools());
  }
};

// Runs with a QCoreApplication and needs no display. The .moc include must follow the class,
// because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestChatMessage)
#include "tst_chat_message.moc"
