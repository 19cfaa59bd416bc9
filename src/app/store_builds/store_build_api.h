#pragma once
// Store builds: the feature's overview, apps and their icon, readiness checks
// and Android upload key, builds with their files, and the person's store
// accounts. Every record comes back under its own key, under "data" or bare;
// an answer without it, or an address that is not https, is an invalid response.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include "store_builds/store_build_records.h"

namespace tavro {

class ApiClient;
struct FilePart;

namespace storebuild {

/// A file sent as one part of a multipart request.
struct BuildUpload {
  QString fileName;
  QByteArray content;
  /// A MIME text; one that does not parse goes as generic bytes.
  QString contentType;

  FilePart field(const QString& partName) const;
};

}  // namespace storebuild

class StoreBuildApi {
 public:
  explicit StoreBuildApi(ApiClient& api) : api_(api) {}

  QCoro::Task<storebuild::BuildOverview> buildOverview();
  QCoro::Task<QList<storebuild::StoreBuild>> buildsOf(QString appId);
  QCoro::Task<storebuild::BuildDetail> buildDetail(QString buildId);
  QCoro::Task<storebuild::StoreBuild> cancelBuild(QString buildId);
  QCoro::Task<QUrl> buildArtifactUrl(QString buildId, storebuild::BuildTarget target);

  QCoro::Task<storebuild::BuildApp> createBuildApp(storebuild::BuildAppDraft draft);
  QCoro::Task<storebuild::BuildApp> updateBuildApp(QString appId, Json changes);
  QCoro::Task<> deleteBuildApp(QString appId);
  QCoro::Task<storebuild::BuildApp> uploadBuildIcon(QString appId, storebuild::BuildUpload icon);
  QCoro::Task<QList<storebuild::ChecklistItem>> checkBuildApp(QString appId);
  QCoro::Task<QList<storebuild::ChecklistItem>> registerAppleBundleId(QString appId);
  QCoro::Task<storebuild::StoreBuild> startBuild(QString appId, std::optional<QString> messageId, bool publishApple,
                                                 bool publishGoogle, QList<storebuild::BuildTarget> targets);

  QCoro::Task<storebuild::BuildKeystore> generateBuildKeystore(QString appId, bool replace);
  /// The passwords go only into the request's body.
  QCoro::Task<storebuild::BuildKeystore> importBuildKeystore(QString appId, QString alias, QString keyPassword,
                                                             storebuild::BuildUpload key, bool replace,
                                                             QString storePassword);
  QCoro::Task<QUrl> buildKeystoreDownloadUrl(QString appId);

  QCoro::Task<storebuild::StoreAccount> addAppleBuildAccount(QString issuerId, QString keyId,
                                                             storebuild::BuildUpload key);
  QCoro::Task<storebuild::StoreAccount> addGoogleBuildAccount(storebuild::BuildUpload key);
  QCoro::Task<storebuild::StoreAccount> checkBuildAccount(QString accountId);
  QCoro::Task<> deleteBuildAccount(QString accountId);

 private:
  ApiClient& api_;
};

namespace storebuild {

/// The record under `key` when a map, else under "data" when a map, else the answer.
const Json& itemIn(const Json& answer, std::string_view key);
/// The answer's "url" when it is an https address with a host; else an
/// invalid response (a link the client hands to the browser comes only over TLS).
QUrl addressIn(const Json& answer);

}  // namespace storebuild

}  // namespace tavro
