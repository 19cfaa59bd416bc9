/*
 * Turns each store-build operation into one HTTP call and its JSON answer into typed records. A
 * method builds the path and body, awaits the client and passes the answer to a small reader that
 * unwraps the record or throws an invalid response. Callers use short-lived StoreBuildApi objects,
 * and QCoro tasks start running at once, so a method may use `api_` only before its first await;
 * after it, only parameters and locals remain. Those parameters are taken by value for the same
 * reason.
 */
#include "store_builds/store_build_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/operation_support.h"
#include "models/record_lists.h"

namespace tavro {

using namespace storebuild;

namespace storebuild {

FilePart BuildUpload::field(const QString& partName) const {
  return FilePart{partName, content, contentType, fileName};
}

// The result may refer into `answer`, so keep the answer alive while using it. {"build": {…}},
// {"data": {…}} and the bare record all lead to the same object; a key holding null or a list is
// passed over.
const Json& itemIn(const Json& answer, std::string_view key) {
  if (const Json& item = tavro::field(answer, key); item.is_object()) return item;
  if (const Json& data = tavro::field(answer, "data"); data.is_object()) return data;
  return answer;
}

QUrl addressIn(const Json& answer) {
  const std::optional<QString> text = asStringOrNull(tavro::field(answer, "url"));
  if (!text) throw ApiException::invalidResponse(200);
  const QUrl address(text->trimmed(), QUrl::StrictMode);
  if (!address.isValid() || address.scheme().toLower() != QLatin1String("https") || address.host().isEmpty())
    throw ApiException::invalidResponse(200);
  return address;
}

}  // namespace storebuild

namespace {

// The id goes through ApiClient::segment, while `rest` is appended as it stands and so must bring
// its own slash, as "/cancel" does.
QString buildPath(const QString& buildId, const QString& rest = QString()) {
  return QStringLiteral("/api/build/builds/") + ApiClient::segment(buildId) + rest;
}

QString appPath(const QString& appId, const QString& rest = QString()) {
  return QStringLiteral("/api/build/apps/") + ApiClient::segment(appId) + rest;
}

QString accountPath(const QString& accountId, const QString& rest = QString()) {
  return QStringLiteral("/api/build/accounts/") + ApiClient::segment(accountId) + rest;
}

StoreBuild buildIn(const Json& answer) {
  StoreBuild build = StoreBuild::fromJson(itemIn(answer, "build"));
  // itemIn falls back to the whole answer, so an answer without a build is still parsed; this test
  // is what turns it into an error.
  if (!build.isValid()) throw ApiException::invalidResponse(200);
  return build;
}

BuildApp appIn(const Json& answer) {
  BuildApp app = BuildApp::fromJson(itemIn(answer, "app"));
  if (!app.isValid()) throw ApiException::invalidResponse(200);
  return app;
}

StoreAccount accountIn(const Json& answer) {
  StoreAccount account = StoreAccount::fromJson(itemIn(answer, "account"));
  if (!account.isValid()) throw ApiException::invalidResponse(200);
  return account;
}

BuildKeystore keystoreIn(const Json& answer) {
  const Json& keystore = itemIn(answer, "keystore");
  // The shape is tested before parsing: an answer that is a list or a plain value holds no
  // keystore.
  if (!keystore.is_object()) throw ApiException::invalidResponse(200);
  return BuildKeystore::fromJson(keystore);
}

}  // namespace

QCoro::Task<BuildOverview> StoreBuildApi::buildOverview() {
  QCoro::Task<Json> call = api_.callJson("GET", QStringLiteral("/api/build"));
  const Json answer = co_await std::move(call);
  co_return BuildOverview::fromJson(answer);
}

QCoro::Task<QList<StoreBuild>> StoreBuildApi::buildsOf(QString appId) {
  QCoro::Task<Json> call = api_.callJson("GET", QStringLiteral("/api/build/builds?app=") + queryComponent(appId));
  const Json answer = co_await std::move(call);
  const Json* list = &answer;
  // A bare list is used as it is; otherwise "builds" is tried, and "data" only when that is null.
  // The pointer may refer into `answer`, which stays alive in the coroutine until the list is
  // read.
  if (!answer.is_array()) {
    list = &field(answer, "builds");
    if (list->is_null()) list = &field(answer, "data");
  }
  // Builds that fail isValid are left out rather than failing the whole list.
  co_return listFrom<StoreBuild>(*list, StoreBuild::fromJson, [](const StoreBuild& build) { return build.isValid(); });
}

QCoro::Task<BuildDetail> StoreBuildApi::buildDetail(QString buildId) {
  QCoro::Task<Json> call = api_.callJson("GET", buildPath(buildId));
  const Json answer = co_await std::move(call);
  // The build must be valid, but events pass unfiltered.
  co_return BuildDetail({.build = buildIn(answer),
                         .events = listFrom<BuildEvent>(field(answer, "events"), BuildEvent::fromJson,
                                                        [](const BuildEvent&) { return true; })});
}

QCoro::Task<StoreBuild> StoreBuildApi::cancelBuild(QString buildId) {
  QCoro::Task<Json> call = api_.callJson("POST", buildPath(buildId, QStringLiteral("/cancel")));
  const Json answer = co_await std::move(call);
  co_return buildIn(answer);
}

QCoro::Task<QUrl> StoreBuildApi::buildArtifactUrl(QString buildId, BuildTarget target) {
  QCoro::Task<Json> call =
      api_.callJson("GET", buildPath(buildId, QStringLiteral("/artifacts/") + ApiClient::segment(keyOf(target))));
  const Json answer = co_await std::move(call);
  co_return addressIn(answer);
}

QCoro::Task<BuildApp> StoreBuildApi::createBuildApp(BuildAppDraft draft) {
  QCoro::Task<Json> call = api_.callJson("POST", QStringLiteral("/api/build/apps"), draft.toJson());
  const Json answer = co_await std::move(call);
  co_return appIn(answer);
}

QCoro::Task<BuildApp> StoreBuildApi::updateBuildApp(QString appId, Json changes) {
  QCoro::Task<Json> call = api_.callJson("PATCH", appPath(appId), std::move(changes));
  const Json answer = co_await std::move(call);
  co_return appIn(answer);
}

QCoro::Task<> StoreBuildApi::deleteBuildApp(QString appId) {
  QCoro::Task<Json> call = api_.callJson("DELETE", appPath(appId));
  // The answer's body is ignored; a failed deletion shows only as an exception from this await.
  co_await std::move(call);
}

QCoro::Task<BuildApp> StoreBuildApi::uploadBuildIcon(QString appId, BuildUpload icon) {
  QList<FilePart> files{icon.field(QStringLiteral("icon"))};
  QCoro::Task<Json> call = api_.callMultipart(appPath(appId, QStringLiteral("/icon")), std::move(files));
  const Json answer = co_await std::move(call);
  co_return appIn(answer);
}

QCoro::Task<QList<ChecklistItem>> StoreBuildApi::checkBuildApp(QString appId) {
  QCoro::Task<Json> call = api_.callJson("POST", appPath(appId, QStringLiteral("/check")));
  const Json answer = co_await std::move(call);
  co_return checklistFrom(answer);
}

// Answers with a checklist like checkBuildApp, so the controller can store either result in the
// same place.
QCoro::Task<QList<ChecklistItem>> StoreBuildApi::registerAppleBundleId(QString appId) {
  QCoro::Task<Json> call = api_.callJson("POST", appPath(appId, QStringLiteral("/apple/bundle-id")));
  const Json answer = co_await std::move(call);
  co_return checklistFrom(answer);
}

QCoro::Task<StoreBuild> StoreBuildApi::startBuild(QString appId, std::optional<QString> messageId, bool publishApple,
                                                  bool publishGoogle, QList<BuildTarget> targets) {
  Json body = Json::object();
  Json keys = Json::array();
  for (BuildTarget target : targets) keys.push_back(keyJson(target));
  body["targets"] = std::move(keys);
  body["publish"] = Json{{"google", publishGoogle}, {"apple", publishApple}};
  // Left out when there is no message. For a Google-only release the body reads {"targets": […],
  // "publish": {"google": true, "apple": false}}.
  if (messageId) body["message_id"] = toStd(*messageId);
  QCoro::Task<Json> call = api_.callJson("POST", appPath(appId, QStringLiteral("/builds")), std::move(body));
  const Json answer = co_await std::move(call);
  co_return buildIn(answer);
}

QCoro::Task<BuildKeystore> StoreBuildApi::generateBuildKeystore(QString appId, bool replace) {
  // The doubled braces make an object with one member. `replace` is added only when true, so a
  // plain request never carries it.
  Json body = {{"generate", true}};
  if (replace) body["replace"] = true;
  QCoro::Task<Json> call = api_.callJson("POST", appPath(appId, QStringLiteral("/keystore")), std::move(body));
  const Json answer = co_await std::move(call);
  co_return keystoreIn(answer);
}

QCoro::Task<BuildKeystore> StoreBuildApi::importBuildKeystore(QString appId, QString alias, QString keyPassword,
                                                              BuildUpload key, bool replace, QString storePassword) {
  QList<std::pair<QString, QString>> fields{{QStringLiteral("store_password"), storePassword}};
  // Trimming here only decides whether a password was given: "  " is left out, while " pw " is
  // sent with its spaces, since they may be part of the password. The alias below is sent trimmed.
  if (!keyPassword.trimmed().isEmpty()) fields.append({QStringLiteral("key_password"), keyPassword});
  if (const QString name = alias.trimmed(); !name.isEmpty()) fields.append({QStringLiteral("alias"), name});
  // Form fields are text, so the flag goes as "1" where the JSON request sends true.
  if (replace) fields.append({QStringLiteral("replace"), QStringLiteral("1")});
  QList<FilePart> files{key.field(QStringLiteral("p12"))};
  QCoro::Task<Json> call =
      api_.callMultipart(appPath(appId, QStringLiteral("/keystore")), std::move(files), std::move(fields));
  const Json answer = co_await std::move(call);
  co_return keystoreIn(answer);
}

QCoro::Task<QUrl> StoreBuildApi::buildKeystoreDownloadUrl(QString appId) {
  QCoro::Task<Json> call = api_.callJson("GET", appPath(appId, QStringLiteral("/keystore/download")));
  const Json answer = co_await std::move(call);
  co_return addressIn(answer);
}

QCoro::Task<StoreAccount> StoreBuildApi::addAppleBuildAccount(QString issuerId, QString keyId, BuildUpload key) {
  // Only the two ids are trimmed, since pasted text often brings spaces; the key file's bytes go
  // unchanged.
  QList<std::pair<QString, QString>> fields{{QStringLiteral("key_id"), keyId.trimmed()},
                                            {QStringLiteral("issuer_id"), issuerId.trimmed()}};
  QList<FilePart> files{key.field(QStringLiteral("p8"))};
  QCoro::Task<Json> call =
      api_.callMultipart(QStringLiteral("/api/build/accounts/apple"), std::move(files), std::move(fields));
  const Json answer = co_await std::move(call);
  co_return accountIn(answer);
}

QCoro::Task<StoreAccount> StoreBuildApi::addGoogleBuildAccount(BuildUpload key) {
  QList<FilePart> files{key.field(QStringLiteral("json"))};
  QCoro::Task<Json> call = api_.callMultipart(QStringLiteral("/api/build/accounts/google"), std::move(files));
  const Json answer = co_await std::move(call);
  co_return accountIn(answer);
}

QCoro::Task<StoreAccount> StoreBuildApi::checkBuildAccount(QString accountId) {
  QCoro::Task<Json> call = api_.callJson("POST", accountPath(accountId, QStringLiteral("/check")));
  const Json answer = co_await std::move(call);
  co_return accountIn(answer);
}

QCoro::Task<> StoreBuildApi::deleteBuildAccount(QString accountId) {
  QCoro::Task<Json> call = api_.callJson("DELETE", accountPath(accountId));
  co_await std::move(call);
}

}  // namespace tavro
