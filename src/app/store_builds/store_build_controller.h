#pragma once
// The state of the store-build screens: the feature's overview, the linked
// store accounts, the registered apps and, per app, its readiness checklist,
// the error of its last check and its build history. Made when the hub opens
// (it loads at once) and disposed with it; every screen pushed from the hub
// shares it. After each successful call it patches its own copy instead of
// reloading. `gate` answers what the hub may show now.

#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>

#include "api/api_exception.h"
#include "store_builds/store_build_api.h"
#include "store_builds/build_app_list_model.h"
#include "store_builds/store_account_list_model.h"
#include "store_builds/store_build_records.h"

namespace tavro {

class ApiClient;
class SessionController;

class StoreBuildController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the store-build hub")
  /// What the hub may show now.
  Q_PROPERTY(tavro::StoreBuildController::BuildGate gate READ gate NOTIFY gateChanged)
  /// The registered apps, newest additions first.
  Q_PROPERTY(tavro::BuildAppListModel* apps READ appsModel CONSTANT)
  /// The linked store accounts.
  Q_PROPERTY(tavro::StoreAccountListModel* accounts READ accountsModel CONSTANT)
  /// The explanation of the last failed load, in the interface language; empty after a successful one.
  Q_PROPERTY(QString loadErrorText READ loadErrorText NOTIFY loadErrorChanged)

 public:
  /// In this order: loading (first load not answered), error (it failed;
  /// retry possible), guest (a full account is needed), disabled (switched
  /// off by the service for now), open.
  enum class BuildGate { loading, error, guest, disabled, open };
  Q_ENUM(BuildGate)

  /// `guest`: store builds need a full account, so nothing is ever requested.
  StoreBuildController(ApiClient& api, bool guest, QObject* parent = nullptr);
  /// Whether the session's person needs a full account first: a guest, or nobody signed in.
  static bool needsAccount(const SessionController& session);

  BuildGate gate() const;
  BuildAppListModel* appsModel() const { return appsModel_; }
  StoreAccountListModel* accountsModel() const { return accountsModel_; }
  QString loadErrorText() const;

  QList<storebuild::StoreAccount> accounts() const { return accounts_; }
  QList<storebuild::BuildApp> apps() const { return apps_; }
  const std::optional<storebuild::BuildOverview>& overview() const { return overview_; }
  const std::optional<ApiException>& loadError() const { return loadError_; }
  /// Nothing when never checked.
  std::optional<QList<storebuild::ChecklistItem>> checklist(const QString& appId) const;
  QList<storebuild::StoreAccount> accountsOf(storebuild::StoreKind kind) const;
  std::optional<storebuild::BuildApp> app(const QString& appId) const;
  std::optional<storebuild::BuildApp> appForConversation(const std::optional<QString>& conversationId) const;
  bool checking(const QString& appId) const { return checksInFlight_.contains(appId); }
  std::optional<ApiException> checkError(const QString& appId) const;
  /// Nothing when never loaded.
  std::optional<QList<storebuild::StoreBuild>> history(const QString& appId) const;
  bool loadingHistory(const QString& appId) const { return historyLoads_.contains(appId); }
  bool disposed() const { return disposed_; }
  /// The client the screens above the hub call through.
  ApiClient& api() const { return api_; }

  /// Loads the overview; a refusal is kept as the load error, never thrown.
  QCoro::Task<> load();
  /// The app's builds; one load per app at a time; a failure keeps what was there.
  QCoro::Task<> loadHistory(QString appId);
  QCoro::Task<QList<storebuild::ChecklistItem>> check(QString appId);
  QCoro::Task<QList<storebuild::ChecklistItem>> registerBundleId(QString appId);
  void setChecklist(const QString& appId, QList<storebuild::ChecklistItem> checklist);
  QCoro::Task<storebuild::StoreBuild> startBuild(QString appId, std::optional<QString> messageId, bool publishApple,
                                                 bool publishGoogle, QList<storebuild::BuildTarget> targets);
  /// A fresh state of a build: into the app's history when loaded, and as
  /// its last build unless an older finished build would replace a newer one.
  void noteBuild(const storebuild::StoreBuild& build, const QString& appId);
  /// Creates the app without an id, else updates it.
  QCoro::Task<storebuild::BuildApp> saveApp(storebuild::BuildAppDraft draft, std::optional<QString> appId);
  QCoro::Task<storebuild::BuildApp> uploadIcon(QString appId, storebuild::BuildUpload icon);
  QCoro::Task<storebuild::BuildKeystore> generateKeystore(QString appId, bool replace = false);
  QCoro::Task<storebuild::BuildKeystore> importKeystore(QString appId, QString alias, QString keyPassword,
                                                        storebuild::BuildUpload key, bool replace,
                                                        QString storePassword);
  QCoro::Task<QUrl> keystoreDownloadUrl(QString appId);
  QCoro::Task<> deleteApp(QString appId);
  QCoro::Task<storebuild::StoreAccount> addAppleAccount(QString issuerId, QString keyId, storebuild::BuildUpload key);
  QCoro::Task<storebuild::StoreAccount> addGoogleAccount(storebuild::BuildUpload key);
  QCoro::Task<storebuild::StoreAccount> checkAccount(QString accountId);
  QCoro::Task<> deleteAccount(QString accountId);

  /// The hub's retry.
  Q_INVOKABLE void reload();
  /// Silences the controller: nothing notifies after it.
  Q_INVOKABLE void dispose();

 signals:
  void gateChanged();
  void loadErrorChanged();
  /// After every change of the state.
  void changed();

 private:
  void notify();
  void upsertApp(const storebuild::BuildApp& app);
  void upsertAccount(const storebuild::StoreAccount& account);
  void setKeystore(const QString& appId, const storebuild::BuildKeystore& keystore);
  /// Starts the overview request after a build start; any failure is ignored.
  QCoro::Task<> refreshQuietly();
  using CheckCall = std::function<QCoro::Task<QList<storebuild::ChecklistItem>>(StoreBuildApi)>;
  QCoro::Task<QList<storebuild::ChecklistItem>> runCheck(QString appId, CheckCall call);
  qsizetype appIndex(const QString& appId) const;

  ApiClient& api_;
  const bool guest_;
  bool disposed_ = false;
  std::optional<storebuild::BuildOverview> overview_;
  std::optional<ApiException> loadError_;
  std::optional<QString> refusal_;
  QList<storebuild::StoreAccount> accounts_;
  QList<storebuild::BuildApp> apps_;
  std::map<QString, QList<storebuild::ChecklistItem>> checklists_;
  QSet<QString> checksInFlight_;
  std::map<QString, ApiException> checkErrors_;
  std::map<QString, QList<storebuild::StoreBuild>> histories_;
  QSet<QString> historyLoads_;
  BuildAppListModel* appsModel_;
  StoreAccountListModel* accountsModel_;
  BuildGate shownGate_;
  bool loadErrorDirty_ = false;
};

}  // namespace tavro
