// Store-build service calls against the fake service: where a record may sit
// in an answer, answers that lack it, addresses that are not https,
// identifiers encoded in paths and queries, the exact fields of key imports
// and key generation, a hostile file name in a part, and no secret in the logs.
#include <QLoggingCategory>
#include <QTest>
#include <mutex>

#include "support/api_test_support.h"
#include "store_builds/store_build_api.h"
#include "demo/multipart_form.h"
#include "demo/store_builds.h"

using namespace tavro;
using namespace tavro::storebuild;

namespace {

struct SbaFixture {
  fake::FakeService svc;
  std::unique_ptr<test::TestClient> client;
  SbaFixture() {
    (void)svc.start();
    svc.installService();
    client = test::clientFor(test::baseOf(svc));
    client->setToken(QStringLiteral("demo-token"));
  }
  StoreBuildApi api() { return StoreBuildApi(*client); }
  fake::Request last(const std::string& method) const {
    fake::Request found;
    for (const fake::Request& r : svc.requests())
      if (r.method == method) found = r;
    return found;
  }
};

// The parts of a logged multipart body: name, then the value (files: their bytes).
QList<std::pair<QString, QString>> sbaParts(const fake::Request& request) {
  const std::string type = request.header("Content-Type");
  const std::string boundary = "--" + type.substr(type.find("boundary=") + 9);
  QList<std::pair<QString, QString>> parts;
  size_t at = request.body.find(boundary);
  while (at != std::string::npos) {
    const size_t head = at + boundary.size() + 2;
    const size_t headEnd = request.body.find("\r\n\r\n", head);
    const size_t next = request.body.find("\r\n" + boundary, head);
    if (headEnd == std::string::npos || next == std::string::npos) break;
    const std::string header = request.body.substr(head, headEnd - head);
    const size_t name = header.find("name=\"") + 6;
    parts.append({QString::fromStdString(header.substr(name, header.find('"', name) - name)),
                  QString::fromStdString(request.body.substr(headEnd + 4, next - headEnd - 4))});
    at = next + 2;
  }
  return parts;
}

QStringList sbaLogged;
std::mutex sbaLoggedMutex;
void sbaCatch(QtMsgType, const QMessageLogContext&, const QString& message) {
  std::lock_guard lock(sbaLoggedMutex);
  sbaLogged.append(message);
}

}  // namespace

class TestStoreBuildApi : public QObject {
  Q_OBJECT

 private slots:
  void recordUnderItsKeyUnderDataOrBare_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("id");  // empty: invalid response
    QTest::newRow("under app") << R"({"app": {"id": 9, "name": "A"}, "data": {"id": 1}})" << "9";
    QTest::newRow("under data") << R"({"data": {"id": "9", "name": "A"}})" << "9";
    QTest::newRow("bare") << R"({"id": 9, "name": "A"})" << "9";
    QTest::newRow("app is not a map") << R"({"app": "9", "id": 9, "name": "A"})" << "9";
    QTest::newRow("app without id") << R"({"app": {"name": "A"}})" << "";
    QTest::newRow("a list") << R"([{"id": 9}])" << "";
  }
  void recordUnderItsKeyUnderDataOrBare() {
    QFETCH(QString, answer);
    QFETCH(QString, id);
    SbaFixture f;
    f.svc.on("PATCH", "/api/build/apps/9", fake::Response::json(fake::Json::parse(answer.toStdString())));
    const auto outcome = test::finish(f.api().updateBuildApp(QStringLiteral("9"), Json{{"name", "A"}}));
    if (id.isEmpty()) {
      QVERIFY(outcome.error);
      QCOMPARE(outcome.error->statusCode(), 200);
      QCOMPARE(outcome.error->code(), QStringLiteral("invalid_response"));
    } else {
      QVERIFY(outcome.value);
      QCOMPARE(outcome.value->id(), id);
      QCOMPARE(outcome.value->name(), QStringLiteral("A"));
    }
  }

  void emptyCancelAnswerIsInvalid() {
    SbaFixture f;
    f.svc.on("POST", "/api/build/builds/b1/cancel", fake::Response::text("", "application/json"));
    const auto outcome = test::finish(f.api().cancelBuild(QStringLiteral("b1")));
    QVERIFY(outcome.error);
    QCOMPARE(outcome.error->statusCode(), 200);
    QCOMPARE(outcome.error->code(), QStringLiteral("invalid_response"));
  }

  void addressesOnlyOverHttps_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("address");  // empty: invalid response
    QTest::newRow("https") << R"({"url": " https://files.example.com/b1/aab "})" << "https://files.example.com/b1/aab";
    QTest::newRow("bare path") << R"({"url": "/x"})" << "";
    QTest::newRow("file") << R"({"url": "file:///x"})" << "";
    QTest::newRow("http") << R"({"url": "http://files.example.com/x"})" << "";
    QTest::newRow("javascript") << R"j({"url": "javascript:alert(1)"})j" << "";
    QTest::newRow("https without host") << R"({"url": "https:///x"})" << "";
    QTest::newRow("not under data") << R"({"data": {"url": "https://files.example.com/x"}})" << "";
    QTest::newRow("missing") << R"({})" << "";
  }
  void addressesOnlyOverHttps() {
    QFETCH(QString, answer);
    QFETCH(QString, address);
    SbaFixture f;
    f.svc.on("GET", "/api/build/builds/b1/artifacts/android_aab",
             fake::Response::json(fake::Json::parse(answer.toStdString())));
    f.svc.on("GET", "/api/build/apps/7/keystore/download",
             fake::Response::json(fake::Json::parse(answer.toStdString())));
    const auto artifact = test::finish(f.api().buildArtifactUrl(QStringLiteral("b1"), BuildTarget::androidAab));
    const auto key = test::finish(f.api().buildKeystoreDownloadUrl(QStringLiteral("7")));
    for (const auto* outcome : {&artifact, &key}) {
      if (address.isEmpty()) {
        QVERIFY(outcome->error);
        QCOMPARE(outcome->error->statusCode(), 200);
        QCOMPARE(outcome->error->code(), QStringLiteral("invalid_response"));
      } else {
        QVERIFY(outcome->value);
        QCOMPARE(outcome->value->toString(), address);
      }
    }
  }

  void identifiersAreEncoded() {
    SbaFixture f;
    f.svc.on("*", "/api/build/.*", fake::Response::json({{"checklist", fake::Json::array()}}));
    const QString id = QStringLiteral("a b/c?d");
    QVERIFY(test::finish(f.api().checkBuildApp(id)).value);
    QVERIFY(test::finish(f.api().buildsOf(id)).value);
    QVERIFY(test::finish(f.api().deleteBuildApp(id)).value);
    QVERIFY(test::finish(f.api().checkBuildAccount(QStringLiteral("x/y"))).error);
    QStringList targets;
    for (const fake::Request& r : f.svc.requests()) targets.append(QString::fromStdString(r.target));
    QCOMPARE(targets, (QStringList{"/api/build/apps/a%20b%2Fc%3Fd/check", "/api/build/builds?app=a+b%2Fc%3Fd",
                                   "/api/build/apps/a%20b%2Fc%3Fd", "/api/build/accounts/x%2Fy/check"}));
  }

  void buildLists_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("bare") << R"([{"id": 1}, {"status": "queued"}, {"id": "b3"}])" << QStringList{"1", "b3"};
    QTest::newRow("builds null, data") << R"({"builds": null, "data": [{"id": 2}]})" << QStringList{"2"};
    QTest::newRow("builds not a list") << R"({"builds": {}, "data": [{"id": 2}]})" << QStringList{};
    QTest::newRow("under builds") << R"({"builds": [{"id": 4}], "data": [{"id": 2}]})" << QStringList{"4"};
  }
  void buildLists() {
    QFETCH(QString, answer);
    QFETCH(QStringList, ids);
    SbaFixture f;
    f.svc.on("GET", "/api/build/builds", fake::Response::json(fake::Json::parse(answer.toStdString())));
    const auto outcome = test::finish(f.api().buildsOf(QStringLiteral("7")));
    QVERIFY(outcome.value);
    QStringList read;
    for (const StoreBuild& build : *outcome.value) read.append(build.id());
    QCOMPARE(read, ids);
  }

  void detailWithoutEventsHasNone() {
    SbaFixture f;
    f.svc.on("GET", "/api/build/builds/b1",
             fake::Response::json({{"data", {{"id", "b1"}, {"status", "running"}}}, {"events", {{"x", 1}}}}));
    const auto outcome = test::finish(f.api().buildDetail(QStringLiteral("b1")));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->build().status(), BuildStatus::running);
    QVERIFY(outcome.value->events().isEmpty());
  }

  void keyImportSendsOnlyWhatIsFilled_data() {
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("keyPassword");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("blank alias, empty key password")
        << "   " << "" << false << QStringList{"store_password= s3cret ", "p12=KEY"};
    QTest::newRow("blank key password, replacing")
        << "" << "  " << true << QStringList{"store_password= s3cret ", "replace=1", "p12=KEY"};
    QTest::newRow("alias trimmed, key password as typed")
        << " upload " << " k " << false
        << QStringList{"store_password= s3cret ", "key_password= k ", "alias=upload", "p12=KEY"};
  }
  void keyImportSendsOnlyWhatIsFilled() {
    QFETCH(QString, alias);
    QFETCH(QString, keyPassword);
    QFETCH(bool, replace);
    QFETCH(QStringList, parts);
    SbaFixture f;
    f.svc.on("POST", "/api/build/apps/7/keystore", fake::Response::json({{"keystore", {{"origin", "imported"}}}}));
    const BuildUpload key{QStringLiteral("upload.p12"), "KEY", QStringLiteral("application/x-pkcs12")};
    const auto outcome = test::finish(
        f.api().importBuildKeystore(QStringLiteral("7"), alias, keyPassword, key, replace, QStringLiteral(" s3cret ")));
    QVERIFY(outcome.value);
    QVERIFY(outcome.value->imported());
    QStringList sent;
    for (const auto& [name, value] : sbaParts(f.last("POST"))) sent.append(name + "=" + value);
    QCOMPARE(sent, parts);
  }

  void generatingSendsExactlyItsFlags_data() {
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("body");
    QTest::newRow("new") << false << R"({"generate":true})";
    QTest::newRow("replacing") << true << R"({"generate":true,"replace":true})";
  }
  void generatingSendsExactlyItsFlags() {
    QFETCH(bool, replace);
    QFETCH(QString, body);
    SbaFixture f;
    f.svc.on("POST", "/api/build/apps/7/keystore", fake::Response::json({{"keystore", fake::Json::object()}}));
    QVERIFY(test::finish(f.api().generateBuildKeystore(QStringLiteral("7"), replace)).value);
    QCOMPARE(QString::fromStdString(f.last("POST").body), body);
  }

  void startSendsTargetsInOrderAndBothFlags() {
    SbaFixture f;
    f.svc.on("POST", "/api/build/apps/7/builds", fake::Response::json({{"build", {{"id", "b9"}}}}, 201));
    QVERIFY(test::finish(f.api().startBuild(QStringLiteral("7"), std::nullopt, true, false,
                                            {BuildTarget::iosIpa, BuildTarget::androidAab}))
                .value);
    QCOMPARE(QString::fromStdString(f.last("POST").body),
             QStringLiteral(R"({"targets":["ios_ipa","android_aab"],"publish":{"google":false,"apple":true}})"));
    QVERIFY(test::finish(f.api().startBuild(QStringLiteral("7"), QStringLiteral("m_4"), false, false,
                                            {BuildTarget::androidApk}))
                .value);
    QCOMPARE(fake::Json::parse(f.last("POST").body).value("message_id", ""), std::string("m_4"));
  }

  void hostileFileNameStaysInsideItsPart() {
    SbaFixture f;
    const QString name = QStringLiteral("my \"key\"\r\nContent-Type: text/html\r\n\r\nx.p8");
    const QByteArray bytes = "-----BEGIN PRIVATE KEY-----\r\nMIGT\r\n-----END PRIVATE KEY-----\r\n";
    const auto outcome = test::finish(f.api().addAppleBuildAccount(
        QStringLiteral(" ISSUER "), QStringLiteral(" ABC123 "), BuildUpload{name, bytes, QStringLiteral("nonsense")}));
    QVERIFY(outcome.value);
    QCOMPARE(outcome.value->kind(), StoreKind::apple);
    QCOMPARE(outcome.value->label(), QStringLiteral("Key ABC123"));
    fake::FormFile part;
    QVERIFY(fake::formFile(f.last("POST"), "p8", part));
    QCOMPARE(QByteArray::fromStdString(part.bytes), bytes);
    QCOMPARE(QUrl::fromPercentEncoding(QByteArray::fromStdString(part.name)), name);
    QCOMPARE(QString::fromStdString(part.mime), QStringLiteral("application/octet-stream"));
  }

  void secretsNeverReachTheLog() {
    SbaFixture f;
    QLoggingCategory::setFilterRules(QStringLiteral("tavro.*=true"));
    sbaLogged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(sbaCatch);
    const BuildUpload key{QStringLiteral("upload.p12"), "PRIVATE-KEY-BYTES", QStringLiteral("application/x-pkcs12")};
    (void)test::finish(f.api().importBuildKeystore(QStringLiteral("7"), QStringLiteral("upload"),
                                                   QStringLiteral("key-pass-42"), key, true,
                                                   QStringLiteral("store-pass-42")));
    f.svc.on("POST", "/api/build/accounts/google", fake::Response::error(422, "invalid", "bad key"));
    (void)test::finish(f.api().addGoogleBuildAccount(
        BuildUpload{QStringLiteral("sa.json"), R"({"private_key":"PRIVATE-KEY-BYTES"})", QStringLiteral("application/json")}));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    std::lock_guard lock(sbaLoggedMutex);
    for (const QString& line : sbaLogged) {
      QVERIFY2(!line.contains(QLatin1String("PRIVATE-KEY-BYTES")), qPrintable(line));
      QVERIFY2(!line.contains(QLatin1String("pass-42")), qPrintable(line));
    }
  }

  void aBuildRunsThroughTheFakeService() {
    SbaFixture f;
    const auto overview = test::finish(f.api().buildOverview());
    QVERIFY(overview.value);
    QVERIFY(overview.value->enabled() && overview.value->allowed());
    QCOMPARE(overview.value->apps().size(), 1);
    const QString appId = overview.value->apps().first().id();
    const auto started = test::finish(
        f.api().startBuild(appId, std::nullopt, false, true, {BuildTarget::androidAab, BuildTarget::androidApk}));
    QVERIFY(started.value);
    QCOMPARE(started.value->status(), BuildStatus::queued);
    QCOMPARE(started.value->appId(), appId);
    std::optional<BuildDetail> detail;
    for (int reads = 0; reads < 8 && (!detail || detail->build().active()); ++reads)
      detail = test::finish(f.api().buildDetail(started.value->id())).value;
    QVERIFY(detail);
    QCOMPARE(detail->build().status(), BuildStatus::succeeded);
    QVERIFY(detail->build().result(QStringLiteral("google"))->ok());
    QVERIFY(detail->build().artifact(BuildTarget::androidApk));
    QVERIFY(detail->events().size() > 3);
    const auto url = test::finish(f.api().buildArtifactUrl(started.value->id(), BuildTarget::androidAab));
    QVERIFY(url.value);
    QCOMPARE(url.value->scheme(), QStringLiteral("https"));
  }

  void refusalsOfTheFakeService() {
    SbaFixture f;
    f.client->setToken(QStringLiteral("guest-token"));
    auto guest = test::finish(f.api().buildOverview());
    QVERIFY(guest.error);
    QCOMPARE(guest.error->code(), QStringLiteral("account_required"));
    f.client->setToken(QStringLiteral("demo-token"));
    {
      std::lock_guard lock(f.svc.state().lock());
      f.svc.state().slot<fake::StoreBuildDemo>().enabled = false;
    }
    auto disabled = test::finish(f.api().buildOverview());
    QVERIFY(disabled.error);
    QCOMPARE(disabled.error->code(), QStringLiteral("build_disabled"));
  }
};

QTEST_GUILESS_MAIN(TestStoreBuildApi)
#include "tst_store_build_api.moc"
