/*
 * Checks the reading of proposed file changes and of workspace tool activity, and the merging of
 * two lists of proposals. Proposals may arrive in several JSON shapes, all read by
 * workspaceProposalsFrom into one list; the statuses helper flattens that list to text so that
 * order, ids and status can be compared at once. Activities come either finished, from a name and
 * a text summary, or live, from the arguments of a call. The records are values: changing a status
 * gives a new proposal and leaves the old one alone.
 */
#include <QTest>

#include "models/workspace_activity.h"
#include "models/workspace_proposals.h"
#include "support/json_parse.h"

using tavro::Json;
using tavro::WorkspaceProposal;

namespace {

// "proposal:change=status" for every change, in order.
QStringList statuses(const QList<WorkspaceProposal>& proposals) {
  QStringList out;
  for (const auto& p : proposals) {
    // Since + binds tighter than <<, the whole text is appended as one entry per change.
    for (const auto& c : p.changes()) out << p.id() + ':' + c.id() + '=' + c.status();
  }
  return out;
}

}  // namespace

class TestWorkspaceRecords : public QObject {
  Q_OBJECT

 private slots:
  void proposalShapes_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("changes");
    // A bare list of changes becomes one proposal with an empty id, hence nothing before the
    // colon. A change without a status is pending.
    QTest::newRow("bare list of changes") << R"([{"id": "c1", "path": "a.txt"}, {"id": "c2", "path": "b.txt",
        "status": "applied"}])" << QStringList{":c1=pending", ":c2=applied"};
    QTest::newRow("empty proposals") << R"({"proposals": []})" << QStringList{};
    // The second proposal has no changes and so adds no entry to the expected text.
    QTest::newRow("proposals list") << R"({"proposals": [{"id": "p1", "changes": [{"id": "c", "path": "x"}]},
        {"id": "p2", "changes": []}]})"
                                    << QStringList{"p1:c=pending"};
    // "Applied" does not match by case and reads as pending. The change with an empty id and the
    // one without a path are both dropped.
    QTest::newRow("one proposal object") << R"({"id": "p", "changes": [{"id": "c", "path": "x", "status": "Applied"},
        {"id": "", "path": "y"}, {"id": "d"}]})"
                                         << QStringList{"p:c=pending"};
    QTest::newRow("list of proposals") << R"([{"id": "p1", "changes": [{"id": "c", "path": "x"}]},
        {"id": "p2", "changes": [{"id": "d", "path": "y", "status": "rejected"}]}])"
                                       << QStringList{"p1:c=pending", "p2:d=rejected"};
    // One entry without "changes" is enough for the whole list to be read as changes; "p1" then
    // has no path and falls away.
    QTest::newRow("mixed list read as changes")
        << R"([{"id": "p1", "changes": []}, {"id": "c", "path": "x"}])" << QStringList{":c=pending"};
    QTest::newRow("empty list") << "[]" << QStringList{};
    QTest::newRow("text") << R"("x")" << QStringList{};
  }
  void proposalShapes() {
    QFETCH(QString, json);
    QFETCH(QStringList, changes);
    QCOMPARE(statuses(tavro::workspaceProposalsFrom(parse(json))), changes);
  }

  void changeReading() {
    const auto p = WorkspaceProposal::fromJson(parse(R"({"changes": [{"id": "a", "path": "x", "action": "create"},
        {"id": "b", "path": "y", "action": "delete"}, {"id": "c", "path": "z", "action": "rename"}]})"));
    QCOMPARE(p.changes().at(0).action(), tavro::WorkspaceChangeAction::create);
    QCOMPARE(p.changes().at(1).action(), tavro::WorkspaceChangeAction::delete_);
    // "rename" is not a known action and reads as update.
    QCOMPARE(p.changes().at(2).action(), tavro::WorkspaceChangeAction::update);
    QVERIFY(p.hasPending());
    const auto decided = p.withStatus({"a", "b", "c"}, tavro::WorkspaceChangeStatus::applied);
    QVERIFY(!decided.hasPending());
    QVERIFY(p.hasPending());
    // Ids that match no change leave the proposal equal to what it was.
    QCOMPARE(p.withStatus({"zz"}, tavro::WorkspaceChangeStatus::rejected), p);
  }

  // The server list sets which proposals and changes remain, so local "c" and "gone" disappear. A
  // local decision replaces a pending server status, as for "a", while "b", undecided locally,
  // takes the server's applied. Matching needs both ids: "c" under "q" stays pending although "c"
  // under "p" was rejected.
  void merge() {
    const auto local = tavro::workspaceProposalsFrom(parse(R"([
        {"id": "p", "changes": [{"id": "a", "path": "x", "status": "applied"}, {"id": "b", "path": "y"},
                                {"id": "c", "path": "z", "status": "rejected"}]},
        {"id": "gone", "changes": [{"id": "a", "path": "x", "status": "rejected"}]}])"));
    const auto server = tavro::workspaceProposalsFrom(parse(R"([
        {"id": "p", "changes": [{"id": "a", "path": "x"}, {"id": "b", "path": "y", "status": "applied"},
                                {"id": "n", "path": "new"}]},
        {"id": "q", "changes": [{"id": "c", "path": "z"}]}])"));
    QCOMPARE(statuses(tavro::mergeWorkspaceProposals(local, server)),
             (QStringList{"p:a=applied", "p:b=applied", "p:n=pending", "q:c=pending"}));
    // An empty server list does not erase anything; the local one comes back whole.
    QCOMPARE(tavro::mergeWorkspaceProposals(local, {}), local);
    QCOMPARE(tavro::mergeWorkspaceProposals({}, server), server);
  }

  void finishedActivities_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("path");   // "<none>": nothing
    QTest::addColumn<QString>("query");  // "<none>": nothing
    QTest::addColumn<qint64>("start");   // -1: nothing
    QTest::addColumn<qint64>("end");
    QTest::newRow("read with range, colon in path") << R"({"name": "read_file", "input_summary": "a:b.txt:3-9"})"
                                                    << "a:b.txt"
                                                    << "<none>" << qint64(3) << qint64(9);
    QTest::newRow("read without range") << R"({"name": "read_file", "input_summary": "notes.md"})"
                                        << "notes.md"
                                        << "<none>" << qint64(-1) << qint64(-1);
    // In the raw string, \n is a JSON escape, so the summary really ends in a line break. The
    // range must end the text, so here everything stays in the path.
    QTest::newRow("read range then line break") << R"({"name": "read_file", "input_summary": "a:1-2\n"})"
                                                << "a:1-2\n"
                                                << "<none>" << qint64(-1) << qint64(-1);
    QTest::newRow("read without summary") << R"({"name": "read_file"})"
                                          << "<none>"
                                          << "<none>" << qint64(-1) << qint64(-1);
    // Listing without a summary means the current folder ".", while reading without one gives no
    // path.
    QTest::newRow("list without summary") << R"({"name": "list_files"})"
                                          << "."
                                          << "<none>" << qint64(-1) << qint64(-1);
    QTest::newRow("search") << R"({"name": "search_files", "input_summary": "TODO"})"
                            << "<none>"
                            << "TODO" << qint64(-1) << qint64(-1);
    // A search without a summary has an empty query, not an absent one.
    QTest::newRow("search without summary") << R"({"name": "search_files"})"
                                            << "<none>"
                                            << "" << qint64(-1) << qint64(-1);
    // For other tool names the summary is not interpreted, even though it looks like a path with a
    // range.
    QTest::newRow("other tool") << R"({"name": "stat", "input_summary": "a:1-2"})"
                                << "<none>"
                                << "<none>" << qint64(-1) << qint64(-1);
  }
  void finishedActivities() {
    QFETCH(QString, json);
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    const auto a = tavro::WorkspaceActivity::fromJson(parse(json));
    QCOMPARE(a.path().value_or(QStringLiteral("<none>")), path);
    QCOMPARE(a.query().value_or(QStringLiteral("<none>")), query);
    QCOMPARE(a.startLine().value_or(-1), start);
    QCOMPARE(a.endLine().value_or(-1), end);
    QVERIFY(!a.running() && !a.failed() && !a.id() && !a.resultCount());
  }

  void liveActivities() {
    // A live call takes its lines from the arguments, where "4" as text and 9 as a number both
    // read as whole numbers.
    const auto a = tavro::WorkspaceActivity::started("call1", "read_file",
                                                     parse(R"({"path": "src/a.c", "start_line": "4", "end_line": 9})"));
    QVERIFY(a.running());
    QCOMPARE(a.id(), std::optional<QString>("call1"));
    QCOMPARE(a.startLine(), std::optional<qint64>(4));
    QCOMPARE(a.endLine(), std::optional<qint64>(9));
    // Activities are read only from under "tools"; the nameless entry is dropped, and the bare
    // list below gives nothing.
    const auto list = tavro::workspaceActivitiesFrom(parse(R"({"tools": [{"name": "list_files"}, {"name": ""}]})"));
    QCOMPARE(list.size(), 1);
    QVERIFY(tavro::workspaceActivitiesFrom(parse(R"([{"name": "list_files"}])")).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestWorkspaceRecords)
#include "tst_workspace_records.moc"
