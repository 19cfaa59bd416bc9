/*
 * Checks a reply stream from the request that opens it to its end. Sending, editing or retrying a
 * message gives a MessageStream once the server has accepted the request, or an error if it has
 * not; events flow only after listen(), so a Recorder is attached between the two. Most tests run
 * against a fake server that can delay, hold or cut its answer. Two feed the stream a hand-made
 * network reply instead, to fix a way of ending that a real connection gives only at times. A
 * normal end leaves the stream open until cancel(), while a time-out closes it.
 */
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <memory>

#include "api/message_api.h"
#include "fake_service.h"
#include "util/preferences.h"
#include "api/server_config.h"
#include "support/api_test_support.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;

namespace {

// What a stream delivered, in order.
struct Recorder {
  // Build it before listen(), or the first events are missed. The handlers hold `this`, so a
  // Recorder must not be moved, and must outlive whatever the stream still sends.
  explicit Recorder(MessageStream& stream) {
    clock.start();
    QObject::connect(&stream, &MessageStream::received, &stream, [this](const tavro::SseEvent& e) {
      // An event "delta" with the data "one" is logged as "delta:one". Errors and the end go into
      // the same list, so one comparison checks content and order together.
      log << e.event + ":" + e.data;
    });
    QObject::connect(&stream, &MessageStream::failed, &stream, [this](const StreamError& e) {
      log << "error:" + e.message;
      errors << e;
    });
    QObject::connect(&stream, &MessageStream::ended, &stream, [this] {
      log << "end";
      ended = true;
    });
  }
  QStringList log;
  // Kept whole beside the log, for the tests that look at the kind or the duration of an error.
  QList<StreamError> errors;
  bool ended = false;
  // Runs from construction, just before listen(), and so gives a lower bound for how long a
  // time-out took.
  QElapsedTimer clock;
};

// A reply whose head announces `announced` bytes and whose body ends after
// `body` with no error: how Qt may end a body cut short, depending on when
// it sees the connection close.
class CleanlyEndedShortReply : public QNetworkReply {
 public:
  // `announced` may be larger than the body; that gap is what the stream has to notice. The device
  // is opened unbuffered, so reads go straight to readData().
  CleanlyEndedShortReply(QByteArray body, qint64 announced) : body_(std::move(body)) {
    setHeader(QNetworkRequest::ContentLengthHeader, announced);
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
    QNetworkReply::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  // Finished is set before the signals go out, so a handler that asks already sees the reply as
  // complete. No error signal is sent, which is the point of this class.
  void end() {
    setFinished(true);
    emit readyRead();
    emit finished();
  }
  // Pure virtual in QNetworkReply, so it has to be here; there is no connection to stop.
  void abort() override {}
  bool isSequential() const override { return true; }
  // The part of the body not yet read, plus whatever the base class holds. Of 50 bytes with 20
  // read, 30 remain.
  qint64 bytesAvailable() const override { return body_.size() - read_ + QIODevice::bytesAvailable(); }

 protected:
  // Copies what fits and moves the read position on. Once the body is used up, n is 0, so it
  // returns 0 and copies nothing.
  qint64 readData(char* out, qint64 max) override {
    const qint64 n = qMin(max, body_.size() - read_);
    std::memcpy(out, body_.constData() + read_, size_t(n));
    read_ += n;
    return n;
  }

 private:
  QByteArray body_;
  // Position of the next byte to hand out, from 0 up to the size of body_.
  qint64 read_ = 0;
};

// Opens a stream but does not listen to it, so that the caller can attach its handlers first.
// Returns null if the request was refused, which is why callers verify the pointer before using
// it.
std::unique_ptr<MessageStream> open(ApiClient& api, const QString& conversation = "c1") {
  auto outcome = finish(MessageApi(api).sendMessage(conversation, {.content = "Bonjour"}));
  if (!outcome.value) return nullptr;
  return std::move(*outcome.value);
}

}  // namespace

class TestMessageStream : public QObject {
  Q_OBJECT

 private slots:
  // Checks the exact path, body and headers that each operation sends. Bodies are compared as
  // text, so the order of the keys counts as well.
  void requestsOfTheThreeOperations() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("POST", ".*", Response::events({{"done", "{}", 0}}));
    auto api = test::clientFor(test::baseOf(svc));
    api->setToken("tok");
    api->updateSignals().setIdentity(ClientIdentity("linux", "1.0.0", "deb"));
    // "name" stands before "files" in the expected bodies too: the order of insertion must
    // survive.
    const Json workspace = {{"name", "site"}, {"files", 3}};
    // The slash in this id and the blank in "m 2" below try ids that are awkward in a path. An
    // HTTP request line cannot hold a raw blank, so the paths compared below are in decoded form.
    auto a = finish(MessageApi(*api).sendMessage("c/1", {.attachments = {"a1", "a2"},
                                             .content = "hi",
                                             .research = true,
                                             .tier = TavroTier::complex,
                                             .workspace = workspace}));
    auto b = finish(MessageApi(*api).sendMessage("c2", {.content = "hi", .tier = TavroTier::quick}));
    auto c = finish(MessageApi(*api).editMessage("m1", {.content = "new", .tier = TavroTier::standard, .workspace = workspace}));
    auto d = finish(MessageApi(*api).retryMessage("m 2", {.research = true, .tier = TavroTier::standard}));
    QVERIFY(a.value && b.value && c.value && d.value);
    const auto log = svc.requests();
    QCOMPARE(log.size(), size_t(4));
    QCOMPARE(log[0].path, std::string("/api/conversations/c/1/messages"));
    QCOMPARE(log[0].body, std::string(R"({"content":"hi","tier":"complex","attachments":["a1","a2"],)"
                                      R"("workspace":{"name":"site","files":3},"research":true})"));
    // Options that were not set are left out of the body altogether, not sent as null or false.
    QCOMPARE(log[1].body, std::string(R"({"content":"hi","tier":"quick"})"));
    QCOMPARE(log[2].path, std::string("/api/messages/m1/edit"));
    // The standard tier goes over the wire as "default"; the other two tiers used here keep their
    // names.
    QCOMPARE(log[2].body, std::string(R"({"content":"new","tier":"default","workspace":{"name":"site","files":3}})"));
    QCOMPARE(log[3].path, std::string("/api/messages/m 2/retry"));
    QCOMPARE(log[3].body, std::string(R"({"tier":"default","research":true})"));
    QCOMPARE(log[0].header("Authorization"), std::string("Bearer tok"));
    QCOMPARE(log[0].header("Content-Type"), std::string("application/json; charset=utf-8"));
    QCOMPARE(log[0].header("X-Tavro-Platform"), std::string("linux"));
    // None of these streams was listened to, so each is closed by hand.
    for (auto* s : {&a, &b, &c, &d}) (*s->value)->cancel();
    test::settle();
  }

  void eventsArriveAsTheyAreSent() {
    FakeService svc;
    QVERIFY(svc.start());
    // "Bon" is sent once the client took in "start", and the rest once the
    // test saw both: a client that held events back until the end would wait
    // for ever.
    auto received = std::make_shared<std::atomic<int>>(0);
    // Shared and atomic because the `after` conditions read these values from within the fake
    // server while the test changes them.
    auto rest = std::make_shared<std::atomic<bool>>(false);
    fake::SseEvent bon{"delta", "Bon", 0, {}};
    // Opens once the client has delivered one event, which can only be "start".
    bon.after = [received] { return *received >= 1; };
    fake::SseEvent jour{"delta", "jour", 0, {}};
    jour.after = [rest] { return rest->load(); };
    svc.on("POST", "/api/conversations/c1/messages",
           Response::events({{"start", R"({"id":"m1"})", 0}, bon, jour, {"done", "{}", 0}}));
    auto api = test::clientFor(test::baseOf(svc));
    auto stream = open(*api);
    QVERIFY(stream);
    Recorder rec(*stream);
    // A second handler next to the Recorder's; its count is what releases "Bon".
    connect(stream.get(), &MessageStream::received, this, [received] { ++*received; });
    stream->listen();
    // "start" and "Bon" are in, while "jour" waits for `rest`. This proves that events are
    // delivered while the reply is still open.
    QTRY_VERIFY(rec.log.size() >= 2);
    QVERIFY(!rec.ended);  // the rest is still to come
    *rest = true;
    QTRY_VERIFY(rec.ended);
    QCOMPARE(rec.log, (QStringList{R"(start:{"id":"m1"})", "delta:Bon", "delta:jour", "done:{}", "end"}));
    QVERIFY(!stream->isClosed());  // a normal end leaves the client to cancel
    stream->cancel();
    // Cancelling twice must do no harm.
    stream->cancel();
    QVERIFY(stream->isClosed());
    test::settle();
  }

  void firstByteGuard() {
    FakeService svc;
    QVERIFY(svc.start());
    // The head arrives, so the stream opens, but no event follows.
    svc.on("POST", ".*", Response::silentStream());
    ApiTimings t = test::fastTimings();
    t.streamFirstByte = std::chrono::milliseconds(200);
    auto api = test::clientFor(test::baseOf(svc), t);
    auto stream = open(*api);
    QVERIFY(stream);
    // Twice the limit of 200 ms: a guard that ran from the opening would already have fired before
    // anything was listening.
    QTest::qWait(400);  // the guard starts only when the events are listened to
    Recorder rec(*stream);
    stream->listen();
    QTRY_VERIFY(rec.ended);
    // Slightly under 200 ms, as a timer may fire a little early.
    QVERIFY(rec.clock.elapsed() >= 180);
    QCOMPARE(rec.log, (QStringList{QString::fromUtf8("error:Premier octet du flux non reçu"), "end"}));
    QCOMPARE(rec.errors.front().kind, StreamError::Kind::FirstByteTimeout);
    // The error carries the limit that was set, not the time measured.
    QCOMPARE(rec.errors.front().duration, std::chrono::milliseconds(200));
    QVERIFY(stream->isClosed());
    QTRY_COMPARE(svc.abortedStreams(), 1);  // the request was aborted
    stream->cancel();                                          // harmless after the time-out
  }

  void cancelClosesTheConnection() {
    FakeService svc;
    QVERIFY(svc.start());
    Response r = Response::events({{"delta", "one", 0}});
    // Keeps the connection open after the one event, so the server does not end the stream by
    // itself and only cancel() can close it.
    r.holdOpen = true;
    svc.on("POST", ".*", r);
    auto api = test::clientFor(test::baseOf(svc));
    auto stream = open(*api);
    QVERIFY(stream);
    Recorder rec(*stream);
    stream->listen();
    QTRY_COMPARE(rec.log.size(), 1);
    QCOMPARE(svc.abortedStreams(), 0);
    stream->cancel();
    QTRY_COMPARE(svc.abortedStreams(), 1);
    // Gives a late signal time to show up before the log is compared.
    QTest::qWait(50);
    QCOMPARE(rec.log, QStringList{"delta:one"});  // nothing after cancel, not even the end
  }

  // "late" may reach the client in the same read as "done". Cancelling from within the handler
  // must stop the events already taken in as well as those still to come.
  void cancelInsideAnEvent() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("POST", ".*", Response::events({{"delta", "a", 0}, {"done", "{}", 0}, {"delta", "late", 0}}));
    auto api = test::clientFor(test::baseOf(svc));
    auto stream = open(*api);
    QVERIFY(stream);
    QStringList seen;
    connect(stream.get(), &MessageStream::received, this, [&](const tavro::SseEvent& e) {
      seen << e.event;
      if (e.event == "done") stream->cancel();
    });
    stream->listen();
    QTRY_VERIFY(stream->isClosed());
    QTest::qWait(50);
    QCOMPARE(seen, (QStringList{"delta", "done"}));
  }

  void cutOffBeforeDone_data() {
    QTest::addColumn<bool>("chunked");
    QTest::newRow("announced length") << false;
    QTest::newRow("chunked") << true;
  }

  // The server breaks off in the middle of an event, in two ways: short of an announced length, or
  // in a chunked body without its proper end.
  void cutOffBeforeDone() {
    QFETCH(bool, chunked);
    FakeService svc;
    QVERIFY(svc.start());
    // One complete event, then a line without the blank line that would close its event. Having no
    // event name, it is delivered under the default name "message".
    const std::string frames = fake::SseEvent{"delta", "one", 0, {}}.frame() + "data: partial";
    Response r;
    if (chunked) {
      r = Response::events({{"delta", "one", 0}});
      r.chunks.push_back({"data: partial", 0});
      r.dropAtEnd = true;
    } else {
      // The announced length covers 100 blanks more than will be sent; cutAfter stops right behind
      // the partial line.
      r = Response::text(frames + std::string(100, ' '), "text/event-stream");
      r.cutAfter = static_cast<long long>(frames.size());
    }
    svc.on("POST", ".*", r);
    auto api = test::clientFor(test::baseOf(svc));
    auto stream = open(*api);
    QVERIFY(stream);
    Recorder rec(*stream);
    stream->listen();
    QTRY_VERIFY(rec.ended);
    // Events before the cut, the open last event, then the end.
    QCOMPARE(rec.log.first(), QString("delta:one"));
    // Counted from the back because a chunked cut may or may not put an error in between. With an
    // announced length, the full log is the first event, the error, the partial event and the end.
    QCOMPARE(rec.log.mid(rec.log.size() - 2), (QStringList{"message:partial", "end"}));
    if (!chunked) {
      // The break is reported in place, before the end of the text.
      QCOMPARE(rec.log.size(), 4);
      QVERIFY(rec.log[1].startsWith("error:"));
      QCOMPARE(rec.errors.front().kind, StreamError::Kind::Transport);
    }
    stream->cancel();
    test::settle();
  }

  // The same cut, ended by Qt as if the body were whole: still a break.
  void aShortBodyEndedCleanlyIsACut() {
    const QByteArray frames = "event: delta\ndata: one\n\ndata: partial";
    // Announces 100 bytes more than the body has. Comparing that length with what arrived is the
    // only way to see the cut, as the reply itself reports no error.
    auto* reply = new CleanlyEndedShortReply(frames, frames.size() + 100);
    MessageStream stream(nullptr, reply, std::chrono::milliseconds(3000));
    Recorder rec(stream);
    // Listening comes before end(), so that the reply's signals find the stream connected.
    stream.listen();
    reply->end();
    QTRY_VERIFY(rec.ended);
    QCOMPARE(rec.log.size(), 4);
    QCOMPARE(rec.log.first(), QString("delta:one"));
    QVERIFY(rec.log[1].startsWith("error:"));
    QCOMPARE(rec.errors.front().kind, StreamError::Kind::Transport);
    QCOMPARE(rec.log.mid(2), (QStringList{"message:partial", "end"}));
    stream.cancel();
    test::settle();
  }

  // A whole body with its length is no break.
  void aWholeBodyWithItsLengthEndsWithoutError() {
    const QByteArray frames = "event: done\ndata: {}\n\n";
    // The same reply class with the true length. It shows that the error in the test above comes
    // from the missing bytes and not from the way the reply ends.
    auto* reply = new CleanlyEndedShortReply(frames, frames.size());
    MessageStream stream(nullptr, reply, std::chrono::milliseconds(3000));
    Recorder rec(stream);
    stream.listen();
    reply->end();
    QTRY_VERIFY(rec.ended);
    QCOMPARE(rec.log, (QStringList{"done:{}", "end"}));
    stream.cancel();
    test::settle();
  }

  void refusals() {
    FakeService svc;
    QVERIFY(svc.start());
    // A success status does not make a stream: this answer is JSON with status 201, so the call
    // fails with that status and nobody is signed out.
    svc.on("POST", "/api/conversations/created/messages", Response::json({{"id", "x"}}, 201));
    svc.on("POST", "/api/conversations/gone/messages", Response::error(401, "unauthenticated"));
    svc.on("POST", "/api/conversations/old/messages", Response::error(426, "update_required"));
    auto api = test::clientFor(test::baseOf(svc));
    api->setToken("tok");
    int signOuts = 0;
    api->setOnUnauthorized([&] { ++signOuts; });

    const auto created = finish(MessageApi(*api).sendMessage("created", {.content = "x"}));
    QCOMPARE(created.error->statusCode(), 201);
    QCOMPARE(signOuts, 0);
    QCOMPARE(finish(MessageApi(*api).sendMessage("gone", {.content = "x"})).error->statusCode(), 401);
    // The 401 calls the handler once, and the 426 that follows must not call it.
    QCOMPARE(signOuts, 1);
    QCOMPARE(finish(MessageApi(*api).sendMessage("old", {.content = "x"})).error->statusCode(), 426);
    // After a 426 the client refuses further calls by itself. The retry fails with the same status
    // and code, and the server's request count stays where it was.
    const size_t seen = svc.requestCount();
    const auto latched = finish(MessageApi(*api).retryMessage("m1", {.tier = TavroTier::standard}));
    QCOMPARE(latched.error->statusCode(), 426);
    QCOMPARE(latched.error->code(), QString("update_required"));
    QCOMPARE(svc.requestCount(), seen);
  }

  // Opening a stream takes the same way to a mirror as a plain call. The home server refuses the
  // connection, the mirror is elected, and the message is posted there exactly once.
  void opensUnderFailover() {
    FakeService home, mirror;
    QVERIFY(home.start() && mirror.start());
    const QString gone = test::baseOf(home);
    home.stop();
    mirror.on("POST", "/api/conversations/c1/messages", Response::events({{"done", "{}", 0}}));
    MemoryPreferences prefs;
    BuildSettings b;
    b.defaultBaseUrl = gone;
    b.apiMirrors = test::baseOf(mirror);
    // Declared before the client, whose callbacks refer to it.
    ServerConfig config(prefs, b);
    ApiClient api([&] { return config.url(); }, [&] { return config.failoverCandidates(); },
                  [] { return QString("en"); }, [&](QString url) { return config.electMirror(url); },
                  test::fastTimings());
    auto stream = open(api);
    QVERIFY(stream);
    Recorder rec(*stream);
    stream->listen();
    QTRY_VERIFY(rec.ended);
    QCOMPARE(rec.log, (QStringList{"done:{}", "end"}));
    QCOMPARE(mirror.requestsTo("/api/conversations/c1/messages").size(), size_t(1));
    stream->cancel();
    test::settle();
  }

  void noHeadInTime() {
    FakeService svc;
    QVERIFY(svc.start());
    Response hang;
    hang.neverRespond = true;
    svc.on("POST", ".*", hang);
    ApiTimings t = test::fastTimings();
    // Limits the wait for the head of the answer, so sendMessage() itself fails and there is no
    // stream. The guard for the first event is a separate limit that applies only later, once the
    // stream is listened to.
    t.streamHead = std::chrono::milliseconds(200);
    auto api = test::clientFor(test::baseOf(svc), t);
    const auto outcome = finish(MessageApi(*api).sendMessage("c1", {.content = "x"}));
    QCOMPARE(outcome.error->code(), QString("network"));
    // The error names the server that did not answer.
    QCOMPARE(outcome.error->baseUrl(), test::baseOf(svc));
  }
};

QTEST_GUILESS_MAIN(TestMessageStream)
#include "tst_message_stream.moc"
