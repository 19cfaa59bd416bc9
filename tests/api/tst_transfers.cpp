/*
 * Sends files to a local fake service and fetches them back through the upload, message and
 * general API clients. Each test sets up routes, points a client at the service's address, runs a
 * call to its end and then looks at the outcome, which holds a value or an error, and often at the
 * request the service recorded. The failure cases pin down two things together: the error code and
 * the status, which is 0 when the failure is not put down to an answer of the service.
 */
#include <QTest>

#include "api/abort_trigger.h"
#include "api/message_api.h"
#include "api/multipart.h"
#include "api/upload_api.h"
#include "fake_service.h"
#include "support/api_test_support.h"

using namespace tavro;
using namespace tavro::fake;
using test::finish;
using test::js;

class TestTransfers : public QObject {
  Q_OBJECT

 private slots:
  void uploadWithProgress() {
    FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    auto api = test::clientFor(test::baseOf(svc));
    api->setToken("tok");
    const QByteArray bytes(200'000, 'x');
    QList<std::pair<qint64, qint64>> progress;
    // The callback fills a local list by reference, which works because finish does not return
    // before the upload has ended.
    const auto outcome = finish(UploadApi(*api).upload(nullptr, bytes, "text/plain", "notes.txt", [&](qint64 sent, qint64 total) {
      progress.append({sent, total});
    }));
    QVERIFY2(outcome.value, outcome.error ? outcome.error->what() : "");
    const Attachment attachment = *outcome.value;
    QCOMPARE(attachment.name(), QString("notes.txt"));
    QCOMPARE(attachment.size(), std::optional<qint64>(200'000));
    QCOMPARE(attachment.kind(), AttachmentKind::text);
    QVERIFY(!progress.isEmpty());
    // Progress counts the whole multipart body, not just the file, so the final total is above the
    // 200,000 bytes of content. The last report must also have sent equal to total.
    QVERIFY(progress.last().first == progress.last().second && progress.last().second > 200'000);
    const Request r = svc.requestsTo("/api/uploads").front();
    QCOMPARE(r.header("Authorization"), std::string("Bearer tok"));
    QVERIFY(r.header("Content-Type").rfind("multipart/form-data; boundary=", 0) == 0);
    // Reads the content back under the id from the answer, which shows that the bytes survived the
    // multipart wrapping unchanged.
    const auto stored = finish(UploadApi(*api).uploadContent(attachment.id()));
    QCOMPARE(*stored.value, bytes);
  }

  void partNamesAndTypes() {
    FakeService svc;
    QVERIFY(svc.start());
    // The answer has no "upload" object but offers both "file" and "data"; the id "f1" checked
    // below shows that "file" is taken first.
    svc.on("POST", "/api/uploads", Response::json({{"file", {{"id", "f1"}}}, {"data", {{"id", "d1"}}}}, 201));
    auto api = test::clientFor(test::baseOf(svc));
    // Two hostile inputs at once: a media type without a slash, which falls back to
    // application/octet-stream, and a file name with a quote and a line break. Sent raw, the quote
    // would end the name and the break would start a header of its own, so they must appear as %22
    // and %0D%0A.
    const auto outcome = finish(UploadApi(*api).upload(nullptr, "abc", "not a type", "a\"b\r\nContent-Type: text/html.txt"));
    QCOMPARE(outcome.value->id(), QString("f1"));
    const std::string body = svc.requests().back().body;
    QVERIFY2(body.find("name=\"file\"; filename=\"a%22b%0D%0AContent-Type: text/html.txt\"\r\n"
                       "Content-Type: application/octet-stream\r\n\r\nabc\r\n") != std::string::npos,
             body.c_str());
    // The type is trimmed and put in lower case, and parameters are kept. A line break or a
    // missing slash gives no value at all, since the result ends up in a header.
    QCOMPARE(ApiClient::mediaType(" Image/PNG "), std::optional<QString>("image/png"));
    QCOMPARE(ApiClient::mediaType("text/plain; charset=\"utf-8\""),
             std::optional<QString>("text/plain; charset=\"utf-8\""));
    QVERIFY(!ApiClient::mediaType("text/plain\r\nX: y"));
    QVERIFY(!ApiClient::mediaType("text"));
  }

  void uploadFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expectedStatus");
    QTest::addColumn<QString>("expectedCode");
    // A success status is not enough: the body must be JSON that holds an id. Otherwise the error
    // is "invalid_response" and keeps the status received, here 200.
    QTest::newRow("not json") << 200 << QByteArray("ok") << 200 << "invalid_response";
    QTest::newRow("empty") << 201 << QByteArray() << 201 << "invalid_response";
    QTest::newRow("no id") << 201 << QByteArray(R"({"upload":{"name":"a"}})") << 201 << "invalid_response";
    // For a refusal, the code in the service's JSON body becomes the error's code.
    QTest::newRow("refused") << 413 << QByteArray(R"({"code":"too_large","message":"Too big"})") << 413 << "too_large";
  }

  void uploadFailures() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, expectedStatus);
    QFETCH(QString, expectedCode);
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("POST", "/api/uploads", Response::text(body.toStdString(), "application/json", status));
    auto api = test::clientFor(test::baseOf(svc));
    const auto outcome = finish(UploadApi(*api).upload(nullptr, "abc", "text/plain", "a.txt"));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->statusCode(), expectedStatus);
    QCOMPARE(outcome.error->code(), expectedCode);
  }

  void uploadAbort() {
    FakeService svc;
    QVERIFY(svc.start());
    // Never answered: only the abort ends it.
    Response hang;
    hang.neverRespond = true;
    svc.on("POST", "/api/uploads", hang);
    auto api = test::clientFor(test::baseOf(svc));
    AbortTrigger abort;
    // Started without waiting for the end, because the test has to act while the upload is still
    // open.
    auto pending = test::start(UploadApi(*api).upload(&abort, "abc", "text/plain", "a.txt"));
    // The request must have reached the service before the trigger is pulled; otherwise the test
    // could end an upload that was never sent.
    QTRY_COMPARE(svc.requestCount(), size_t(1));
    abort.trigger();
    QTRY_VERIFY(pending->done);
    // An abort looks like a lost connection to the caller: code "network" and status 0, as there
    // was no answer to take a status from.
    QCOMPARE(pending->error->code(), QString("network"));
    QCOMPARE(pending->error->statusCode(), 0);
  }

  void rawBytesAndForms() {
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("PUT", "/api/blob", Response::json({{"ok", true}}));
    svc.on("PUT", "/api/blob-empty", Response::noContent());
    svc.on("POST", "/api/build/form", Response::json({{"id", "b1"}}, 201));
    svc.on("POST", "/api/build/form-empty", Response::noContent());
    svc.on("POST", "/api/build/form-text", Response::text("done"));
    auto api = test::clientFor(test::baseOf(svc));
    api->setToken("tok");

    // With no headers given, raw bytes go out as application/octet-stream. The call uses PUT, as
    // the routes above show.
    QCOMPARE(js(*finish(api->callBytes("/api/blob", nullptr, "\x01\x02")).value), QString(R"({"ok":true})"));
    Request r = svc.requests().back();
    QCOMPARE(r.header("Content-Type"), std::string("application/octet-stream"));
    QCOMPARE(r.body, std::string("\x01\x02"));
    QCOMPARE(r.header("Authorization"), std::string("Bearer tok"));
    // The caller's header replaces the default even though it is spelt in lower case. An answer
    // without content counts as success with a null value.
    QVERIFY(finish(api->callBytes("/api/blob-empty", nullptr, "x", {{"content-type", "video/mp4"}})).value->is_null());
    QCOMPARE(svc.requests().back().header("Content-Type"), std::string("video/mp4"));

    // Files are passed before fields, yet the fields must come first in the body, as the position
    // check below demands. Quotes in a field's value stay as they are, unlike those in a file
    // name.
    const auto form = finish(api->callMultipart("/api/build/form",
                                                {FilePart{"keystore", "KEY", "application/octet-stream", "upload.jks"}},
                                                {{"platform", "android"}, {"name", "Mon \"app\""}}));
    QCOMPARE(js(*form.value), QString(R"({"id":"b1"})"));
    const std::string body = svc.requests().back().body;
    QVERIFY(body.find("name=\"platform\"\r\n\r\nandroid\r\n") != std::string::npos);
    QVERIFY(body.find("name=\"name\"\r\n\r\nMon \"app\"\r\n") != std::string::npos);
    QVERIFY(body.find("name=\"keystore\"; filename=\"upload.jks\"") != std::string::npos);
    QVERIFY(body.find("name=\"platform\"") < body.find("name=\"keystore\""));
    QVERIFY(finish(api->callMultipart("/api/build/form-empty", {})).value->is_null());
    // An empty answer is accepted as null, but text that is not JSON is an error.
    QCOMPARE(finish(api->callMultipart("/api/build/form-text", {})).error->code(), QString("invalid_response"));
  }

  void downloads_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");  // empty: the body is the file
    QTest::addColumn<int>("errorStatus");
    QTest::newRow("zip") << 200 << QByteArray("application/zip") << QByteArray("PK\x03\x04zip") << "" << 0;
    // An empty file is refused although the status is 200, and the error keeps that status.
    QTest::newRow("empty body") << 200 << QByteArray("application/zip") << QByteArray() << "invalid_response" << 200;
    // A web page in place of the file is taken for a network's sign-in page. The status is then 0,
    // since the answer is not regarded as coming from the service.
    QTest::newRow("portal page") << 200 << QByteArray("text/html; charset=utf-8")
                                 << QByteArray("<!DOCTYPE html><html><body>Sign in</body></html>") << "captive_portal"
                                 << 0;
    // The generic type says nothing, so the body decides: leading spaces are skipped and "<html>"
    // gives the page away.
    QTest::newRow("page as generic bytes") << 200 << QByteArray("application/octet-stream")
                                           << QByteArray("  <html><body>Wi-Fi</body></html>") << "captive_portal" << 0;
    // Counterpart to the row above: "<!--" also opens many pages, but the declared type is
    // Markdown, so the bytes are delivered as a file.
    QTest::newRow("a stored text that begins like a page")
        << 200 << QByteArray("text/markdown") << QByteArray("<!-- notes -->\n# Title") << "" << 0;
    QTest::newRow("not found") << 404 << QByteArray("application/json") << QByteArray(R"({"code":"not_found"})")
                               << "not_found" << 404;
  }

  void downloads() {
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    QFETCH(int, errorStatus);
    FakeService svc;
    QVERIFY(svc.start());
    svc.on("GET", "/api/messages/m1/creation.zip",
           Response::text(body.toStdString(), contentType.toStdString(), status));
    auto api = test::clientFor(test::baseOf(svc));
    const auto outcome = finish(MessageApi(*api).creationZip("m1"));
    // The empty code marks a row that must succeed with exactly the bytes served; the other rows
    // must fail.
    if (code.isEmpty()) {
      QVERIFY2(outcome.value, outcome.error ? outcome.error->what() : "");
      QCOMPARE(*outcome.value, body);
    } else {
      QVERIFY(outcome.error);
      QCOMPARE(outcome.error->code(), code);
      QCOMPARE(outcome.error->statusCode(), errorStatus);
    }
  }

  void uploadLink() {
    FakeService svc;
    svc.installService();
    QVERIFY(svc.start());
    // This one id gets a link with a scheme that is not accepted, while other ids keep the stock
    // answer.
    svc.on("GET", "/api/uploads/bad/link", Response::json({{"url", "ftp://files.example/x"}}));
    auto api = test::clientFor(test::baseOf(svc));
    const auto up = finish(UploadApi(*api).upload(nullptr, "hello", "text/plain", "h.txt"));
    QVERIFY(up.value);
    const QString id = up.value->id();
    const auto link = finish(UploadApi(*api).uploadLink(id));
    // The caller receives an absolute address under the service's base, ready to open.
    QCOMPARE(link.value->url(), test::baseOf(svc) + "/api/uploads/" + id);
    const auto bad = finish(UploadApi(*api).uploadLink("bad"));
    // The link is judged after a successful answer, so the error carries status 200 and not a
    // failure status.
    QCOMPARE(bad.error->code(), QString("invalid_response"));
    QCOMPARE(bad.error->statusCode(), 200);
  }
};

QTEST_GUILESS_MAIN(TestTransfers)
#include "tst_transfers.moc"
