/*
 * Feeds hand-written JSON to the readers for web sources, tool calls, media jobs, code runs,
 * generated files, agents, device actions and memory updates, then compares the records that come
 * out. Beyond reading, it checks the functions that fold a later event into a list, which return a
 * new list and leave the caller's one as it was. Qt Test calls the private slots, and a slot with
 * a _data companion runs once for each row that the companion adds. The slots share no state, so
 * they can run alone or in any order. Row cells are streamed in the order of the addColumn calls,
 * with the same types.
 */
#include <QSet>
#include <QTest>

#include "models/agents.h"
#include "models/device_activity.h"
#include "models/generated_files.h"
#include "models/memories.h"
#include "models/tool_activity.h"
#include "models/web_sources.h"
#include "support/json_parse.h"

using tavro::Json;
using tavro::ToolActivity;
using tavro::ToolStatus;

namespace {

// The default code is an absent optional, not empty text, so a call with two arguments builds an
// event that carries no code and an empty label. The designated initialisers must follow the order
// in which the fields are declared.
ToolActivity tool(const QString& name, ToolStatus status, const QString& label = {}, std::optional<QString> code = {}) {
  return ToolActivity({.name = name, .status = status, .label = label, .code = code});
}

// Fixed UTC times keep the agent checks independent of the clock and the local time zone. The
// minute must lie in 0 to 59, or QTime is invalid.
QDateTime at(int minute) { return QDateTime(QDate(2024, 5, 1), QTime(10, minute), Qt::UTC); }

}  // namespace

// Row cells are held by meta-type, so this type has to be known there before addColumn and QFETCH
// use it. The macro belongs at global scope, outside the namespaces.
Q_DECLARE_METATYPE(tavro::ToolActivity)

class TestReplyParts : public QObject {
  Q_OBJECT

 private slots:
  // Five entries go in and two come out. The empty address and the bare 5 are dropped, and the
  // third entry, once trimmed, repeats the first address, so the first one with title "A" stands
  // for both.
  void sources() {
    Json list = parse(R"([{"title": " A "}, {"url": "", "title": "empty"}, {"title": "B"}, {"title": "C"}, 5])");
    list[0]["url"] = "https://www.example.com/a";
    list[2]["url"] = "  https://www.example.com/a ";
    list[3]["url"] = "not an address";
    const auto sources = tavro::sourcesFrom(list);
    QCOMPARE(sources.size(), 2);
    QCOMPARE(sources.first().title(), QStringLiteral("A"));
    QCOMPARE(sources.first().domain(), QStringLiteral("example.com"));
    QVERIFY(sources.first().uri());
    // Text that is no address still counts as a source, and its domain falls back to the text
    // itself.
    QCOMPARE(sources.last().domain(), QStringLiteral("not an address"));
    QCOMPARE(tavro::WebSource("x", "").label(), QStringLiteral("x"));
    QVERIFY(!tavro::WebSource("ftp:x", "").uri());
    // Only a list is read; a single source object is not taken as a list of one.
    QVERIFY(tavro::sourcesFrom(parse(R"({"url": "x"})")).isEmpty());
  }

  // An event updates an entry with the same name that is still running; otherwise it is appended.
  void toolEvents_data() {
    QTest::addColumn<QList<ToolActivity>>("before");
    QTest::addColumn<ToolActivity>("event");
    QTest::addColumn<QList<ToolActivity>>("after");
    const auto running = tool("web_fetch", ToolStatus::running, "example.com");
    // The event has an empty label, so "example.com" from the running entry survives the merge.
    QTest::newRow("done merges, keeps label") << QList{running} << tool("web_fetch", ToolStatus::done)
                                              << QList{tool("web_fetch", ToolStatus::done, "example.com")};
    QTest::newRow("new label and code replace")
        << QList{tool("web_fetch", ToolStatus::running, "old", QString("c"))}
        << tool("web_fetch", ToolStatus::error, "new", QString("timeout"))
        << QList{tool("web_fetch", ToolStatus::error, "new", QString("timeout"))};
    // Unlike the label, the code is taken from the event even when absent, so "c" does not outlive
    // the update.
    QTest::newRow("absent code clears the old one")
        << QList{tool("web_fetch", ToolStatus::running, "l", QString("c"))} << tool("web_fetch", ToolStatus::done)
        << QList{tool("web_fetch", ToolStatus::done, "l")};
    // A finished entry is closed to updates, which keeps two calls of the same tool as two
    // entries.
    QTest::newRow("finished entry: new call appended")
        << QList{tool("web_fetch", ToolStatus::done, "a")} << tool("web_fetch", ToolStatus::running, "b")
        << QList{tool("web_fetch", ToolStatus::done, "a"), tool("web_fetch", ToolStatus::running, "b")};
    QTest::newRow("other tool appended") << QList{running} << tool("web_search", ToolStatus::running)
                                         << QList{running, tool("web_search", ToolStatus::running)};
    QTest::newRow("no name ignored") << QList{running} << tool("", ToolStatus::done) << QList{running};
  }
  void toolEvents() {
    QFETCH(QList<ToolActivity>, before);
    QFETCH(ToolActivity, event);
    QFETCH(QList<ToolActivity>, after);
    // Taken before the call so that the last comparison can show that the input list was not
    // changed in place.
    const auto copy = before;
    QCOMPARE(tavro::withToolEvent(before, event), after);
    QCOMPARE(before, copy);
  }

  void toolReading() {
    // Status words match by exact case, and one that does not match reads as running.
    QCOMPARE(ToolActivity::fromJson(parse(R"({"name": "x", "status": "DONE"})")).status(), ToolStatus::running);
    QCOMPARE(ToolActivity::fromJson(parse(R"({"name": "x", "status": "error", "label": " l "})")).label(),
             QStringLiteral("l"));
    // Of these four, the failed fetch_url and the web_search do not count, which leaves one
    // web_fetch and one fetch_url: 2 pages.
    const QList<ToolActivity> tools{tool("web_fetch", ToolStatus::done), tool("fetch_url", ToolStatus::done),
                                    tool("fetch_url", ToolStatus::error), tool("web_search", ToolStatus::done)};
    QCOMPARE(tavro::pagesRead(tools), 2);
  }

  void jobsAndRuns() {
    using tavro::MediaJob;
    const QList<MediaJob> jobs{MediaJob("a")};
    // Comparing the data pointers is stricter than comparing the lists: a job with an empty id
    // must hand back the same shared storage, without a copy.
    QVERIFY(tavro::withMediaJob(jobs, MediaJob("")).constData() == jobs.constData());
    QCOMPARE(tavro::withMediaJob(jobs, MediaJob("b")).size(), 2);
    QCOMPARE(tavro::withMediaJob(jobs, MediaJob("a")).size(), 1);

    // The second run has no id and is dropped. In the first, an unknown status reads as done, a
    // missing language as "text" and a blank title as nothing.
    const auto runs = tavro::codeRunsFrom(parse(R"([{"id": "r", "status": "weird", "title": "  "}, {"code": "x"}])"));
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().status(), tavro::CodeRunStatus::done);
    QCOMPARE(runs.first().language(), QStringLiteral("text"));
    QVERIFY(!runs.first().title());
    // The id "r" is already listed, so the size stays 1 and the output changes only in the
    // returned list.
    const auto updated = tavro::withCodeRun(runs, tavro::CodeRun::fromJson(parse(R"({"id": "r", "output": "42"})")));
    QCOMPARE(updated.size(), 1);
    QCOMPARE(updated.first().output(), QStringLiteral("42"));
    QCOMPARE(runs.first().output(), QString());
  }

  // Both enums travel as int, which spares them a meta-type declaration. A known kind is used as
  // given; otherwise the MIME type decides.
  void generatedFiles_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("size");  // -1: nothing
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("documentType");
    using K = tavro::GeneratedFileKind;
    using D = tavro::GeneratedDocumentType;
    // "picture" is not a known kind, so the MIME type, matched without regard to case, makes it an
    // image. The numeric size 12.6 is rounded to 13.
    QTest::newRow("unknown kind, image MIME")
        << R"({"id": "f", "name": "a.bin", "kind": "picture", "mime": "Image/PNG", "size": 12.6})" << int(K::image)
        << qint64(13) << "bin" << int(D::other);
    QTest::newRow("unknown kind, zip MIME") << R"({"id": "f", "name": "a", "mime": "application/zip", "size": "12"})"
                                            << int(K::file) << qint64(12) << "" << int(D::other);
    // A size given as text must be a whole number: "12" is read in the row above, while "12.5"
    // gives no size.
    QTest::newRow("upper-case DOCX") << R"({"id": "f", "name": "Report.DOCX", "kind": "document", "size": "12.5"})"
                                     << int(K::document) << qint64(-1) << "docx" << int(D::word);
    QTest::newRow("name ending with a dot")
        << R"({"id": "f", "name": "notes.", "kind": "text"})" << int(K::text) << qint64(-1) << "" << int(D::other);
    // The name has no extension, so the document type has to come from the MIME type.
    QTest::newRow("spreadsheet by MIME")
        << R"({"id": "f", "name": "x", "kind": "document", "mime": "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"})"
        << int(K::document) << qint64(-1) << "" << int(D::excel);
    QTest::newRow("pdf MIME") << R"({"id": "f", "name": "x", "mime": "application/pdf"})" << int(K::pdf) << qint64(-1)
                              << "" << int(D::pdf);
  }
  void generatedFiles() {
    QFETCH(QString, json);
    QFETCH(int, kind);
    QFETCH(qint64, size);
    QFETCH(QString, extension);
    QFETCH(int, documentType);
    const auto file = tavro::GeneratedFile::fromJson(parse(json));
    QCOMPARE(int(file.kind()), kind);
    QCOMPARE(file.size().value_or(-1), size);
    QCOMPARE(file.extension(), extension);
    QCOMPARE(int(file.documentType()), documentType);
  }

  // A video cannot become an attachment, while a text file can and carries its size along.
  void generatedFileUse() {
    const auto video = tavro::GeneratedFile::fromJson(parse(R"({"id": "v", "name": "a.bin", "mime": "Video/MP4"})"));
    QVERIFY(video.isVideo() && !video.isDocument());
    QVERIFY(!video.toAttachment());
    const auto doc = tavro::GeneratedFile::fromJson(parse(R"({"id": "d", "name": "a.md", "kind": "text", "size": 3})"));
    const auto attachment = doc.toAttachment();
    QVERIFY(attachment && doc.isDocument());
    QCOMPARE(attachment->kind(), tavro::AttachmentKind::text);
    QCOMPARE(attachment->size(), std::optional<qint64>(3));
    // The set relies on equality and hash agreeing: the doubled doc collapses, leaving 2 members.
    QSet<tavro::GeneratedFile> set{doc, doc, video};
    QCOMPARE(set.size(), 2);
    QCOMPARE(tavro::generatedFilesFrom(parse(R"([{"id": ""}, {"id": "x"}])")).size(), 1);
    // A file without an id must not add a second entry, even when the list already holds one like
    // it.
    const QList<tavro::GeneratedFile> noIds{tavro::GeneratedFile()};
    QCOMPARE(tavro::withGeneratedFile(noIds, tavro::GeneratedFile()).size(), 1);

    Json link = Json::object();
    link["url"] = "https://files.example.com/u/1";
    QVERIFY(tavro::UploadLink::fromJson(link).uri());
    // An upload address needs a host, so the empty one here is refused, as is the data address
    // below.
    link["url"] = "https:///nohost";
    QVERIFY(!tavro::UploadLink::fromJson(link).uri());
    link["url"] = "data:text/plain,x";
    QVERIFY(!tavro::UploadLink::fromJson(link).uri());
  }

  void agents() {
    using tavro::AgentActivity;
    // Index 0 has a blank name and is dropped; the others come back sorted by index, with names
    // trimmed and a missing kind read as "research".
    const auto listed = tavro::agentsFrom(parse(R"([{"index": 2, "name": "b"}, {"index": 1, "name": " a "},
        {"index": 0, "name": "  "}])"));
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.first().name(), QStringLiteral("a"));
    QCOMPARE(listed.first().kind(), QStringLiteral("research"));

    auto live = tavro::withAgentEvent({}, AgentActivity::fromJson(parse(R"({"index": 2, "name": "b"})")), at(1));
    // This agent already carries a time, at(0), which wins over the at(2) passed here. The agent
    // before it had none and took at(1).
    live = tavro::withAgentEvent(live, AgentActivity::fromJson(parse(R"({"index": 1, "name": "a"})"), at(0)), at(2));
    const auto update = AgentActivity::fromJson(parse(R"({"index": 2, "name": "b", "status": "done", "steps": 4})"));
    // The update for index 2 changes status and steps but keeps the first time seen, at(1), not
    // at(5).
    const auto after = tavro::withAgentEvent(live, update, at(5));
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(0).seenAt(), std::optional(at(0)));
    QCOMPARE(after.at(1).seenAt(), std::optional(at(1)));
    QVERIFY(after.at(1).done());
    QCOMPARE(after.at(1).steps(), qint64(4));
    QCOMPARE(tavro::withAgentEvent(live, AgentActivity(), at(9)), live);

    // The final list decides who remains: index 1 is gone, index 2 keeps its earlier time, and
    // index 7 is new and has no time.
    const auto final = tavro::withFinalAgents(
        after,
        tavro::agentsFrom(parse(R"([{"index": 2, "name": "b", "status": "done"}, {"index": 7, "name": "new"}])")));
    QCOMPARE(final.size(), 2);
    QCOMPARE(final.at(0).seenAt(), std::optional(at(1)));
    QVERIFY(!final.at(1).seenAt());
  }

  void deviceActivity() {
    using tavro::DeviceActivity;
    using S = tavro::DeviceActivityStatus;
    const auto calendar = DeviceActivity::started("t1", "read_calendar", Json::object(), S::pendingConsent);
    QVERIFY(calendar.canRemember());
    const auto command = DeviceActivity::started("t2", "run_command", parse(R"({"command": "ls -la"})"), S::running);
    QVERIFY(!command.canRemember());
    QCOMPARE(command.command(), std::optional<QString>("ls -la"));
    // Exit code 0 must stay distinct from no exit code, hence the comparison with an optional.
    const auto finished = command.copyWith(S::done, QString("out"), 0);
    QCOMPARE(finished.exitCode(), std::optional<qint64>(0));
    // Arguments left out of copyWith keep their old values, so "out" survives the change to
    // failed.
    const auto again = finished.copyWith(S::failed);
    QCOMPARE(again.output(), std::optional<QString>("out"));
    QCOMPARE(again.status(), S::failed);
    QVERIFY(!command.output());
  }

  void memoryUpdate() {
    const auto update = tavro::MemoryUpdate::fromJson(parse(R"({"content": ""})"));
    QCOMPARE(update.action(), QStringLiteral("save"));
    QVERIFY(!update.content());
  }
};

// The guiless main needs no display. The moc include after it is required because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(TestReplyParts)
#include "tst_reply_parts.moc"
