/*
 * Runs the chunked media upload against a local fake HTTP service and checks both the requests
 * sent and the result. Upload supplies the file and records reads, progress and sessions through
 * callbacks, while outcomeOf() and rangesSent() turn results and requests into short texts to
 * compare. An upload opens a session with a POST, then sends ranges with PUT, and the received
 * count in each answer sets the next offset. One test sends 3 MB through the service's installed
 * handlers; the others script the answers, with 4-byte chunks and at most ten bytes, so offsets
 * are easy to follow.
 */
#include <QTest>

#include "api/abort_trigger.h"
#include "api/media_upload_api.h"
#include "api/upload_api.h"
#include "fake_service.h"
#include "support/api_test_support.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;

namespace {

// "409 {"received":0}" as a scripted answer.
Response answerOf(const QString& line) {
  // Splits at the first blank only, so the body may contain blanks. The text needs a blank after
  // the status, or the number cannot be told from the body.
  const qsizetype blank = line.indexOf(' ');
  const int status = line.left(blank).toInt();
  return Response::text(line.mid(blank + 1).toStdString(), "application/json", status);
}

// Gives "ok att1" for a value, "404 not_found" for an ApiException and the plain text of other
// exceptions. An ApiException without a code shows "null" in its place.
QString outcomeOf(const test::Outcome<Attachment>& o) {
  if (o.value) return "ok " + o.value->id();
  if (o.error) return QString::number(o.error->statusCode()) + " " + o.error->code().value_or("null");
  return QString::fromStdString(o.otherError.value_or("unfinished"));
}

// Holds the file, the arguments and a record of the callbacks. The callbacks keep a pointer to
// this object, so it must outlive the upload and must not be copied: the callbacks of a copy would
// still use the first object.
struct Upload {
  explicit Upload(const QByteArray& file) : data(file) {
    args.mime = "video/mp4";
    args.name = "clip.mp4";
    args.size = file.size();
    // The captured pointer lives in the lambda object and not in the coroutine, so the stored
    // function has to exist until the read is done.
    args.read = [this](qint64 start, qint64 end) -> QCoro::Task<QByteArray> {
      // The end is exclusive here, while the last byte in Content-Range is inclusive: a read of 4
      // to 8 is sent as "4-7".
      reads << qMakePair(start, end);
      co_return data.mid(start, end - start);
    };
    args.onSession = [this](const ChunkedUploadSession& s) { sessions << s.id; };
    args.onProgress = [this](qint64 done, qint64 total) { progress << qMakePair(done, total); };
  }
  QByteArray data;
  ChunkedUploadArgs args;
  QList<QPair<qint64, qint64>> reads;
  QList<QPair<qint64, qint64>> progress;
  QStringList sessions;
};

QStringList rangesSent(const FakeService& svc) {
  QStringList out;
  // Leaves out the POST that opens a session and keeps the PUTs in the order they arrived,
  // including repeated ones.
  for (const Request& r : svc.requests())
    if (r.method == "PUT") out << QString::fromStdString(r.path + " " + r.header("Content-Range"));
  return out;
}

}  // namespace

class TestChunkedUpload : public QObject {
  Q_OBJECT

 private slots:
  void largeFileAgainstTheService() {
    FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    auto api = test::clientFor(test::baseOf(svc));
    MediaUploadApi media(*api);
    QByteArray file(3'000'000, '\0');
    // The varied bytes make a shifted or missing part show up when the file is read back; with
    // zeros alone a shift would go unnoticed.
    for (int i = 0; i < file.size(); ++i) file[i] = char(i * 7);
    Upload up(file);
    const auto outcome = finish(media.uploadChunked(up.args));
    QVERIFY2(outcome.value, qPrintable(outcomeOf(outcome)));
    QCOMPARE(outcome.value->kind(), AttachmentKind::video);
    QCOMPARE(outcome.value->size(), std::optional<qint64>(3'000'000));
    const auto puts = svc.requests();
    QCOMPARE(svc.requestsTo("/api/uploads/chunked").front().body,
             std::string(R"({"name":"clip.mp4","mime":"video/mp4","size":3000000})"));
    const QStringList ranges = rangesSent(svc);
    // With chunks of 1048576 bytes, 3000000 bytes make two full chunks and a last one of 902848.
    QCOMPARE(ranges.size(), 3);
    QVERIFY(ranges[0].endsWith(" bytes 0-1048575/3000000"));
    QVERIFY(ranges[1].endsWith(" bytes 1048576-2097151/3000000"));
    QVERIFY(ranges[2].endsWith(" bytes 2097152-2999999/3000000"));
    QCOMPARE(up.reads.last(), qMakePair(qint64(2097152), qint64(3'000'000)));
    QCOMPARE(up.sessions.size(), 1);
    QCOMPARE(up.progress.last(), qMakePair(qint64(3'000'000), qint64(3'000'000)));
    QCOMPARE(*finish(UploadApi(*api).uploadContent(outcome.value->id())).value, file);
  }

  // Each row scripts the answers to the PUTs and lists the ranges that must follow from them. The
  // sessions column counts calls of onSession, and the outcome is in the form of outcomeOf().
  void rules_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("answers");  // one per chunk, the last repeats
    QTest::addColumn<QStringList>("ranges");   // Content-Range of each chunk sent
    QTest::addColumn<int>("sessions");
    QTest::addColumn<QString>("outcome");
    const QString done = R"(201 {"id":"att1","name":"clip.mp4","kind":"video","size":10})";
    const auto r = [](int n) { return QString(R"(200 {"received":%1})").arg(n); };
    const auto conflict = [](int n) { return QString(R"(409 {"code":"offset_mismatch","received":%1})").arg(n); };
    const QString lost = R"(404 {"code":"not_found"})";

    QTest::newRow("three chunks") << 10 << QStringList{r(4), r(8), done} << QStringList{"s1 0-3", "s1 4-7", "s1 8-9"}
                                  << 1 << "ok att1";
    QTest::newRow("exact multiple of the chunk size")
        << 8 << QStringList{r(4), done} << QStringList{"s1 0-3", "s1 4-7"} << 1 << "ok att1";
    // The service may step back: after 0-3 and 4-7 it reports 2, so the next chunk is 2-5 and does
    // not go on from 8.
    QTest::newRow("received below the offset") << 10 << QStringList{r(4), r(2), r(6), done}
                                               << QStringList{"s1 0-3", "s1 4-7", "s1 2-5", "s1 6-9"} << 1 << "ok att1";
    // A 409 carries the offset to go on from. Two of them send the upload back to 0 and the third
    // to 4, where a normal answer follows.
    QTest::newRow("three 409s are followed")
        << 10 << QStringList{conflict(0), conflict(0), conflict(4), r(8), done}
        << QStringList{"s1 0-3", "s1 0-3", "s1 0-3", "s1 4-7", "s1 8-9"} << 1 << "ok att1";
    QTest::newRow("the fourth 409 is the failure")
        << 10 << QStringList{conflict(0)} << QStringList{"s1 0-3", "s1 0-3", "s1 0-3", "s1 0-3"} << 1
        << "409 offset_mismatch";
    // Five 409s occur in total, but the accepted chunk between them starts the count again, so
    // neither run of two or three reaches the limit.
    QTest::newRow("an accepted chunk resets the 409 count")
        << 10 << QStringList{conflict(0), conflict(0), r(4), conflict(4), conflict(4), conflict(4), r(8), done}
        << QStringList{"s1 0-3", "s1 0-3", "s1 0-3", "s1 4-7", "s1 4-7", "s1 4-7", "s1 4-7", "s1 8-9"} << 1
        << "ok att1";
    // A 404 means the session is gone. A new one is opened and the file is sent again from 0, not
    // from the 4 bytes that s1 had taken.
    QTest::newRow("a lost session starts again once")
        << 10 << QStringList{r(4), lost, r(4), r(8), done}
        << QStringList{"s1 0-3", "s1 4-7", "s2 0-3", "s2 4-7", "s2 8-9"} << 2 << "ok att1";
    QTest::newRow("a second 404 fails") << 10 << QStringList{lost} << QStringList{"s1 0-3", "s2 0-3"} << 2
                                        << "404 not_found";
    // A 200 asks for more data, so received must lie before the end of the file. With 10 of 10
    // nothing is left to send and yet no attachment has come, which is an invalid response.
    QTest::newRow("received at the end of the file")
        << 10 << QStringList{r(10)} << QStringList{"s1 0-3"} << 1 << "200 invalid_response";
    QTest::newRow("negative received") << 10 << QStringList{r(-1)} << QStringList{"s1 0-3"} << 1
                                       << "200 invalid_response";
    // The error keeps the status of the answer, so this is 409 with the client's own code and not
    // offset_mismatch.
    QTest::newRow("409 outside the file")
        << 10 << QStringList{conflict(99)} << QStringList{"s1 0-3"} << 1 << "409 invalid_response";
    // A 200 that leaves the offset at 0 does not count as an accepted chunk. The third such answer
    // ends the upload, which keeps it from looping forever.
    QTest::newRow("no progress") << 10 << QStringList{r(0)} << QStringList{"s1 0-3", "s1 0-3", "s1 0-3"} << 1
                                 << "200 invalid_response";
    QTest::newRow("final answer without id")
        << 10 << QStringList{r(4), r(8), R"(201 {"name":"clip.mp4"})"} << QStringList{"s1 0-3", "s1 4-7", "s1 8-9"} << 1
        << "201 invalid_response";
    QTest::newRow("other refusals end it")
        << 10 << QStringList{r(4), R"(500 {"code":"boom"})"} << QStringList{"s1 0-3", "s1 4-7"} << 1 << "500 boom";
  }

  void rules() {
    QFETCH(int, size);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, ranges);
    QFETCH(int, sessions);
    QFETCH(QString, outcome);
    FakeService svc;
    QVERIFY(svc.start());
    // The second session sends its chunk size as a string. The rows that reach s2 show that "4" is
    // read as 4, since its first range is 0-3.
    svc.onSequence("POST", "/api/uploads/chunked",
                   {Response::json({{"id", "s1"}, {"chunk_bytes", 4}}, 201),
                    Response::json({{"id", "s2"}, {"chunk_bytes", "4"}}, 201)});
    std::vector<Response> scripted;
    for (const QString& a : answers) scripted.push_back(answerOf(a));
    svc.onSequence("PUT", "/api/uploads/chunked/(.+)", scripted);
    auto api = test::clientFor(test::baseOf(svc));
    MediaUploadApi media(*api);
    Upload up(QByteArray("0123456789").left(size));

    QCOMPARE(outcomeOf(finish(media.uploadChunked(up.args))), outcome);
    QStringList sent;
    for (const QString& range : rangesSent(svc)) {
      // "/api/uploads/chunked/s1 bytes 0-3/10" -> "s1 0-3"
      const QStringList parts = range.split(' ');
      // Splitting at blanks gives the path, the word bytes and the range; the session id is the
      // last part of the path. The total after the slash is checked separately below.
      sent << parts[0].section('/', -1) + " " + parts[2].section('/', 0, 0);
    }
    QCOMPARE(sent, ranges);
    QCOMPARE(up.sessions.size(), sessions);
    for (const QString& range : rangesSent(svc)) QVERIFY(range.endsWith(QString("/%1").arg(size)));
  }

  // A held session is used without a POST and without calling onSession. The upload still begins
  // at 0, and the 409 tells it that 8 bytes are there, so it jumps to 8-9. That jump is reported
  // as progress as well, hence 8 of 10 before 10 of 10.
  void resumesAHeldSession() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.onSequence("PUT", "/api/uploads/chunked/held",
                   {answerOf(R"(409 {"received":8})"), answerOf(R"(201 {"id":"att2"})")});
    auto api = test::clientFor(test::baseOf(svc));
    MediaUploadApi media(*api);
    Upload up("0123456789");
    up.args.session = ChunkedUploadSession{"held", 4};
    QCOMPARE(outcomeOf(finish(media.uploadChunked(up.args))), QString("ok att2"));
    QVERIFY(up.sessions.isEmpty());
    QCOMPARE(svc.requestsTo("/api/uploads/chunked").size(), size_t(0));
    QCOMPARE(rangesSent(svc),
             (QStringList{"/api/uploads/chunked/held bytes 0-3/10", "/api/uploads/chunked/held bytes 8-9/10"}));
    QCOMPARE(svc.requests().back().body, std::string("89"));
    QCOMPARE(up.progress, (QList<QPair<qint64, qint64>>{{8, 10}, {10, 10}}));
  }

  // The trigger fires inside the progress callback of the first chunk, so the second must not be
  // sent. An abort appears as a network error with status 0 and the base URL.
  void abortBetweenChunks() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("POST", "/api/uploads/chunked", Response::json({{"id", "s1"}, {"chunk_bytes", 4}}, 201));
    svc.on("PUT", "/api/uploads/chunked/s1", Response::json({{"received", 4}}));
    auto api = test::clientFor(test::baseOf(svc));
    MediaUploadApi media(*api);
    AbortTrigger abort;
    Upload up("0123456789");
    up.args.abortTrigger = &abort;
    up.args.onProgress = [&](qint64, qint64) { abort.trigger(); };
    const auto outcome = finish(media.uploadChunked(up.args));
    QCOMPARE(outcomeOf(outcome), QString("0 network"));
    QCOMPARE(outcome.error->baseUrl(), test::baseOf(svc));
    QCOMPARE(rangesSent(svc).size(), 1);
  }

  void sessionStartAndReadFailures() {
    FakeService svc;
    QVERIFY(svc.start());
    // The first answer lacks chunk_bytes and is refused as invalid, with its status 201 kept. The
    // second has 4.4, which is cut to 4.
    svc.onSequence("POST", "/api/uploads/chunked",
                   {Response::json({{"id", "s1"}}, 201), Response::json({{"id", "s1"}, {"chunk_bytes", 4.4}}, 201)});
    svc.on("DELETE", "/api/uploads/chunked/s1", Response::noContent());
    auto api = test::clientFor(test::baseOf(svc));
    MediaUploadApi media(*api);
    const auto noChunk = finish(media.startChunkedUpload("video/mp4", "a.mp4", 10));
    QCOMPARE(noChunk.error->statusCode(), 201);
    QCOMPARE(noChunk.error->code(), QString("invalid_response"));
    QCOMPARE(finish(media.startChunkedUpload("video/mp4", "a.mp4", 10)).value->chunkBytes, qint64(4));

    Upload up("0123456789");
    up.args.session = ChunkedUploadSession{"s1", 4};
    // The co_return is not reached, but it makes the lambda a coroutine. The exception is
    // therefore kept in the task and thrown when the task is awaited, and it must come out of the
    // upload unchanged.
    up.args.read = [](qint64, qint64) -> QCoro::Task<QByteArray> {
      throw std::runtime_error("disk gone");
      co_return QByteArray();
    };
    QCOMPARE(outcomeOf(finish(media.uploadChunked(up.args))), QString("disk gone"));
    QVERIFY(finish(media.abandonChunkedUpload("s1")).value);
    QCOMPARE(svc.requests().back().method, std::string("DELETE"));
  }
};

QTEST_GUILESS_MAIN(TestChunkedUpload)
#include "tst_chunked_upload.moc"
