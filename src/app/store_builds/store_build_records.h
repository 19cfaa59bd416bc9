#pragma once
// Store builds as the service sends them: the feature's overview, registered
// apps with their listing and Android upload key, build runs with their
// per-store results, files and log, and an app's readiness checklist.
// Immutable values read leniently: a missing or mistyped value gives the
// default, and a record that cannot exist without its id (or kind) says so
// through `isValid()`. The app draft, the wizard's editable form, is the one
// plain value. Their own namespace: the creation views already have a
// `BuildStatus`, and the creation engine `BuildProject` and `BuildHistory`.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "models/enum_keys.h"
#include "models/json.h"

namespace tavro::storebuild {

/// Declaration order matters: the texts index by it.
enum class BuildStatus { queued, running, succeeded, failed, cancelled };
enum class BuildStep { preparing, buildingAndroid, buildingIos, signing, uploading, publishingGoogle, publishingApple };
enum class BuildTarget { androidAab, androidApk, iosIpa };
enum class StoreKind { apple, google };
enum class AccountStatus { ok, invalid, unchecked };
enum class CheckStatus { ok, missing, error, skipped };
enum class GoogleTrack { internal, alpha, beta, production };
enum class ReleaseStatus { draft, completed };
enum class AppOrientation { portrait, landscape, any };

}  // namespace tavro::storebuild

namespace tavro {

template <>
struct EnumKeys<storebuild::BuildStatus> {
  using E = storebuild::BuildStatus;
  static constexpr std::array<std::pair<E, std::string_view>, 5> table{{{E::queued, "queued"},
                                                                        {E::running, "running"},
                                                                        {E::succeeded, "succeeded"},
                                                                        {E::failed, "failed"},
                                                                        {E::cancelled, "cancelled"}}};
};
template <>
struct EnumKeys<storebuild::BuildStep> {
  using E = storebuild::BuildStep;
  static constexpr std::array<std::pair<E, std::string_view>, 7> table{{{E::preparing, "preparing"},
                                                                        {E::buildingAndroid, "building_android"},
                                                                        {E::buildingIos, "building_ios"},
                                                                        {E::signing, "signing"},
                                                                        {E::uploading, "uploading"},
                                                                        {E::publishingGoogle, "publishing_google"},
                                                                        {E::publishingApple, "publishing_apple"}}};
};
template <>
struct EnumKeys<storebuild::BuildTarget> {
  using E = storebuild::BuildTarget;
  static constexpr std::array<std::pair<E, std::string_view>, 3> table{
      {{E::androidAab, "android_aab"}, {E::androidApk, "android_apk"}, {E::iosIpa, "ios_ipa"}}};
};
template <>
struct EnumKeys<storebuild::StoreKind> {
  using E = storebuild::StoreKind;
  static constexpr std::array<std::pair<E, std::string_view>, 2> table{{{E::apple, "apple"}, {E::google, "google"}}};
};
template <>
struct EnumKeys<storebuild::AccountStatus> {
  using E = storebuild::AccountStatus;
  static constexpr std::array<std::pair<E, std::string_view>, 3> table{
      {{E::ok, "ok"}, {E::invalid, "invalid"}, {E::unchecked, "unchecked"}}};
};
template <>
struct EnumKeys<storebuild::CheckStatus> {
  using E = storebuild::CheckStatus;
  static constexpr std::array<std::pair<E, std::string_view>, 4> table{
      {{E::ok, "ok"}, {E::missing, "missing"}, {E::error, "error"}, {E::skipped, "skipped"}}};
};
template <>
struct EnumKeys<storebuild::GoogleTrack> {
  using E = storebuild::GoogleTrack;
  static constexpr std::array<std::pair<E, std::string_view>, 4> table{
      {{E::internal, "internal"}, {E::alpha, "alpha"}, {E::beta, "beta"}, {E::production, "production"}}};
};
template <>
struct EnumKeys<storebuild::ReleaseStatus> {
  using E = storebuild::ReleaseStatus;
  static constexpr std::array<std::pair<E, std::string_view>, 2> table{
      {{E::draft, "draft"}, {E::completed, "completed"}}};
};
template <>
struct EnumKeys<storebuild::AppOrientation> {
  using E = storebuild::AppOrientation;
  static constexpr std::array<std::pair<E, std::string_view>, 3> table{
      {{E::portrait, "portrait"}, {E::landscape, "landscape"}, {E::any, "any"}}};
};

}  // namespace tavro

namespace tavro::storebuild {

/// The values with a fallback for an unknown or missing key.
BuildStatus buildStatusFromKey(const Json& value);
AccountStatus accountStatusFromKey(const Json& value);
CheckStatus checkStatusFromKey(const Json& value);
GoogleTrack googleTrackFromKey(const Json& value);
ReleaseStatus releaseStatusFromKey(const Json& value);
AppOrientation orientationFromKey(const Json& value);

/// An identifier: a number as its decimal text; absent, null or empty gives nothing.
std::optional<QString> readId(const Json& value);

/// An identifier as it is written back: a JSON number only for a canonical
/// decimal that a double holds exactly (no leading zero, within ±2^53), else
/// the text, so "007" or a 20-digit id reach the service unchanged.
Json jsonId(const QString& id);

class BuildQuota {
 public:
  struct Data {
    qint64 used = 0;
    qint64 limit = 0;
    std::optional<QDateTime> resetsAt;
    bool operator==(const Data&) const = default;
  };
  BuildQuota() = default;
  explicit BuildQuota(Data data) : d_(std::move(data)) {}
  static BuildQuota fromJson(const Json& value);

  qint64 used() const { return d_.used; }
  qint64 limit() const { return d_.limit; }
  const std::optional<QDateTime>& resetsAt() const { return d_.resetsAt; }
  qint64 left() const { return std::max<qint64>(0, d_.limit - d_.used); }
  bool operator==(const BuildQuota&) const = default;

 private:
  Data d_;
};

class StoreAccount {
 public:
  struct Data {
    QString id;
    /// Nothing when the service named a kind this app does not know.
    std::optional<StoreKind> kind = StoreKind::google;
    QString label;
    AccountStatus status = AccountStatus::unchecked;
    std::optional<QDateTime> checkedAt;
    std::optional<QString> lastError;
    bool operator==(const Data&) const = default;
  };
  StoreAccount() = default;
  explicit StoreAccount(Data data) : d_(std::move(data)) {}
  static StoreAccount fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  StoreKind kind() const { return d_.kind.value_or(StoreKind::google); }
  const QString& label() const { return d_.label; }
  AccountStatus status() const { return d_.status; }
  const std::optional<QDateTime>& checkedAt() const { return d_.checkedAt; }
  const std::optional<QString>& lastError() const { return d_.lastError; }
  /// An account needs an id and a known kind: one read without stands for none.
  bool isValid() const { return !d_.id.isEmpty() && d_.kind.has_value(); }
  bool operator==(const StoreAccount&) const = default;

 private:
  Data d_;
};

class BuildListing {
 public:
  struct Data {
    QString title;
    QString shortDescription;
    QString fullDescription;
    QString keywords;
    QString supportUrl;
    QString privacyUrl;
    QString marketingUrl;
    bool operator==(const Data&) const = default;
  };
  BuildListing() = default;
  explicit BuildListing(Data data) : d_(std::move(data)) {}
  static BuildListing fromJson(const Json& value);
  /// Only the keys whose trimmed value is not empty, trimmed.
  Json toJson() const;

  const QString& title() const { return d_.title; }
  const QString& shortDescription() const { return d_.shortDescription; }
  const QString& fullDescription() const { return d_.fullDescription; }
  const QString& keywords() const { return d_.keywords; }
  const QString& supportUrl() const { return d_.supportUrl; }
  const QString& privacyUrl() const { return d_.privacyUrl; }
  const QString& marketingUrl() const { return d_.marketingUrl; }
  bool operator==(const BuildListing&) const = default;

 private:
  Data d_;
};

/// Only a JSON object is a keystore: readers check that before `fromJson`.
class BuildKeystore {
 public:
  struct Data {
    QString origin = QStringLiteral("generated");
    QString alias = QStringLiteral("upload");
    QString sha1;
    QString sha256;
    std::optional<QDateTime> createdAt;
    bool operator==(const Data&) const = default;
  };
  BuildKeystore() = default;
  explicit BuildKeystore(Data data) : d_(std::move(data)) {}
  static BuildKeystore fromJson(const Json& value);

  const QString& origin() const { return d_.origin; }
  const QString& alias() const { return d_.alias; }
  const QString& sha1() const { return d_.sha1; }
  const QString& sha256() const { return d_.sha256; }
  const std::optional<QDateTime>& createdAt() const { return d_.createdAt; }
  bool imported() const { return d_.origin == QLatin1String("imported"); }
  bool operator==(const BuildKeystore&) const = default;

 private:
  Data d_;
};

class BuildResult {
 public:
  struct Data {
    QString status = QStringLiteral("skipped");
    std::optional<QString> error;
    std::optional<QString> detail;
    /// The target key that was missing.
    std::optional<QString> reason;
    std::optional<QString> track;
    std::optional<QString> releaseStatus;
    std::optional<qint64> versionCode;
    std::optional<QString> consoleUrl;
    bool operator==(const Data&) const = default;
  };
  BuildResult() = default;
  explicit BuildResult(Data data) : d_(std::move(data)) {}
  static BuildResult fromJson(const Json& value);

  const QString& status() const { return d_.status; }
  const std::optional<QString>& error() const { return d_.error; }
  const std::optional<QString>& detail() const { return d_.detail; }
  const std::optional<QString>& reason() const { return d_.reason; }
  const std::optional<QString>& track() const { return d_.track; }
  const std::optional<QString>& releaseStatus() const { return d_.releaseStatus; }
  std::optional<qint64> versionCode() const { return d_.versionCode; }
  const std::optional<QString>& consoleUrl() const { return d_.consoleUrl; }
  bool ok() const { return d_.status == QLatin1String("ok"); }
  bool failed() const { return d_.status == QLatin1String("failed"); }
  bool skipped() const { return d_.status == QLatin1String("skipped"); }
  bool draft() const { return d_.releaseStatus == QLatin1String("draft"); }
  bool operator==(const BuildResult&) const = default;

 private:
  Data d_;
};

class BuildArtifact {
 public:
  struct Data {
    /// The wire key of the target that produced it.
    QString kind;
    qint64 size = 0;
    std::optional<QDateTime> expiresAt;
    bool operator==(const Data&) const = default;
  };
  BuildArtifact() = default;
  explicit BuildArtifact(Data data) : d_(std::move(data)) {}
  static BuildArtifact fromJson(const Json& value);

  const QString& kind() const { return d_.kind; }
  qint64 size() const { return d_.size; }
  const std::optional<QDateTime>& expiresAt() const { return d_.expiresAt; }
  /// A file is known by its kind: one read without it stands for none.
  bool isValid() const { return !d_.kind.isEmpty(); }
  bool operator==(const BuildArtifact&) const = default;

 private:
  Data d_;
};

class BuildEvent {
 public:
  struct Data {
    QString level = QStringLiteral("info");
    QString message;
    bool fromRunner = false;
    std::optional<QDateTime> createdAt;
    bool operator==(const Data&) const = default;
  };
  BuildEvent() = default;
  explicit BuildEvent(Data data) : d_(std::move(data)) {}
  static BuildEvent fromJson(const Json& value);

  const QString& level() const { return d_.level; }
  const QString& message() const { return d_.message; }
  bool fromRunner() const { return d_.fromRunner; }
  const std::optional<QDateTime>& createdAt() const { return d_.createdAt; }
  bool operator==(const BuildEvent&) const = default;

 private:
  Data d_;
};

class StoreBuild {
 public:
  struct Data {
    QString id;
    std::optional<QString> appId;
    BuildStatus status = BuildStatus::queued;
    std::optional<BuildStep> step;
    /// 0 to 100.
    int progress = 0;
    QList<BuildTarget> targets;
    bool publishGoogle = false;
    bool publishApple = false;
    QString versionName;
    std::optional<qint64> buildNumber;
    std::optional<QString> errorCode;
    std::optional<QString> errorMessage;
    /// By store key, "google" or "apple".
    QMap<QString, BuildResult> results;
    /// Only those with a kind.
    QList<BuildArtifact> artifacts;
    std::optional<QDateTime> queuedAt;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;
    bool operator==(const Data&) const = default;
  };
  StoreBuild() = default;
  explicit StoreBuild(Data data) : d_(std::move(data)) {}
  static StoreBuild fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const std::optional<QString>& appId() const { return d_.appId; }
  BuildStatus status() const { return d_.status; }
  std::optional<BuildStep> step() const { return d_.step; }
  int progress() const { return d_.progress; }
  const QList<BuildTarget>& targets() const { return d_.targets; }
  bool publishGoogle() const { return d_.publishGoogle; }
  bool publishApple() const { return d_.publishApple; }
  const QString& versionName() const { return d_.versionName; }
  std::optional<qint64> buildNumber() const { return d_.buildNumber; }
  const std::optional<QString>& errorCode() const { return d_.errorCode; }
  const std::optional<QString>& errorMessage() const { return d_.errorMessage; }
  const QMap<QString, BuildResult>& results() const { return d_.results; }
  const QList<BuildArtifact>& artifacts() const { return d_.artifacts; }
  const std::optional<QDateTime>& queuedAt() const { return d_.queuedAt; }
  const std::optional<QDateTime>& startedAt() const { return d_.startedAt; }
  const std::optional<QDateTime>& finishedAt() const { return d_.finishedAt; }

  /// A build is known by its id: one read without it stands for none.
  bool isValid() const { return !d_.id.isEmpty(); }
  bool active() const { return d_.status == BuildStatus::queued || d_.status == BuildStatus::running; }
  bool finished() const { return !active(); }
  /// Failed, with at least one store result ok.
  bool partial() const;
  /// The timeline drawn before the service reports steps.
  QList<BuildStep> plannedSteps() const;
  /// From the start (else the queue time) to the finish, or to `now` while
  /// active; nothing without a start, or finished without a finish time.
  std::optional<qint64> durationMs(const QDateTime& now) const;
  std::optional<BuildResult> result(const QString& store) const;
  std::optional<BuildArtifact> artifact(BuildTarget target) const;
  bool operator==(const StoreBuild&) const = default;

 private:
  Data d_;
};

/// A build with its log, as one call answers.
class BuildDetail {
 public:
  struct Data {
    StoreBuild build;
    QList<BuildEvent> events;
    bool operator==(const Data&) const = default;
  };
  BuildDetail() = default;
  explicit BuildDetail(Data data) : d_(std::move(data)) {}

  const StoreBuild& build() const { return d_.build; }
  const QList<BuildEvent>& events() const { return d_.events; }
  bool operator==(const BuildDetail&) const = default;

 private:
  Data d_;
};

class ChecklistItem {
 public:
  struct Data {
    QString key;
    CheckStatus status = CheckStatus::missing;
    std::optional<QString> detail;
    std::optional<QString> action;
    std::optional<QString> helpUrl;
    bool operator==(const Data&) const = default;
  };
  ChecklistItem() = default;
  explicit ChecklistItem(Data data) : d_(std::move(data)) {}
  static ChecklistItem fromJson(const Json& value);

  const QString& key() const { return d_.key; }
  CheckStatus status() const { return d_.status; }
  const std::optional<QString>& detail() const { return d_.detail; }
  const std::optional<QString>& action() const { return d_.action; }
  const std::optional<QString>& helpUrl() const { return d_.helpUrl; }
  /// The action suggested for an item still to do (missing or error).
  std::optional<QString> resolvedAction() const;
  bool operator==(const ChecklistItem&) const = default;

 private:
  Data d_;
};

/// The list itself, else its "checklist"; items without a key dropped.
QList<ChecklistItem> checklistFrom(const Json& value);

class BuildApp {
 public:
  struct Data {
    QString id;
    QString name;
    std::optional<QString> androidPackage;
    std::optional<QString> iosBundleId;
    QString versionName = QStringLiteral("1.0.0");
    qint64 nextBuildNumber = 1;
    std::optional<QString> conversationId;
    std::optional<QString> messageId;
    std::optional<QString> iconUrl;
    std::optional<QString> themeColor;
    std::optional<QString> backgroundColor;
    AppOrientation orientation = AppOrientation::portrait;
    std::optional<QString> locale;
    std::optional<QString> googleAccountId;
    std::optional<QString> appleAccountId;
    GoogleTrack googleTrack = GoogleTrack::internal;
    ReleaseStatus googleReleaseStatus = ReleaseStatus::draft;
    /// Read and kept, never written back.
    QString appleDestination = QStringLiteral("testflight");
    BuildListing listing;
    /// Nothing unless the service sent an object.
    std::optional<BuildKeystore> keystore;
    /// Nothing unless the service sent one with an id.
    std::optional<StoreBuild> lastBuild;
    /// The stack key of the creation it is built from.
    std::optional<QString> stack;
    bool operator==(const Data&) const = default;
  };
  /// An omitted value keeps the current one.
  struct Changes {
    std::optional<BuildKeystore> keystore;
    std::optional<StoreBuild> lastBuild;
  };
  BuildApp() = default;
  explicit BuildApp(Data data) : d_(std::move(data)) {}
  static BuildApp fromJson(const Json& value);
  BuildApp copyWith(const Changes& changes) const;

  const QString& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  const std::optional<QString>& androidPackage() const { return d_.androidPackage; }
  const std::optional<QString>& iosBundleId() const { return d_.iosBundleId; }
  const QString& versionName() const { return d_.versionName; }
  qint64 nextBuildNumber() const { return d_.nextBuildNumber; }
  const std::optional<QString>& conversationId() const { return d_.conversationId; }
  const std::optional<QString>& messageId() const { return d_.messageId; }
  const std::optional<QString>& iconUrl() const { return d_.iconUrl; }
  const std::optional<QString>& themeColor() const { return d_.themeColor; }
  const std::optional<QString>& backgroundColor() const { return d_.backgroundColor; }
  AppOrientation orientation() const { return d_.orientation; }
  const std::optional<QString>& locale() const { return d_.locale; }
  const std::optional<QString>& googleAccountId() const { return d_.googleAccountId; }
  const std::optional<QString>& appleAccountId() const { return d_.appleAccountId; }
  GoogleTrack googleTrack() const { return d_.googleTrack; }
  ReleaseStatus googleReleaseStatus() const { return d_.googleReleaseStatus; }
  const QString& appleDestination() const { return d_.appleDestination; }
  const BuildListing& listing() const { return d_.listing; }
  const std::optional<BuildKeystore>& keystore() const { return d_.keystore; }
  const std::optional<StoreBuild>& lastBuild() const { return d_.lastBuild; }
  const std::optional<QString>& stack() const { return d_.stack; }

  /// An app is known by its id: one read without it stands for none.
  bool isValid() const { return !d_.id.isEmpty(); }
  bool ios() const { return d_.iosBundleId && !d_.iosBundleId->isEmpty(); }
  bool android() const { return d_.androidPackage && !d_.androidPackage->isEmpty(); }
  bool operator==(const BuildApp&) const = default;

 private:
  Data d_;
};

class BuildOverview {
 public:
  struct Data {
    bool enabled = true;
    bool allowed = false;
    std::optional<QString> reason;
    BuildQuota quota;
    /// Only the valid ones.
    QList<StoreAccount> accounts;
    QList<BuildApp> apps;
    bool operator==(const Data&) const = default;
  };
  BuildOverview() = default;
  explicit BuildOverview(Data data) : d_(std::move(data)) {}
  static BuildOverview fromJson(const Json& value);

  bool enabled() const { return d_.enabled; }
  bool allowed() const { return d_.allowed; }
  const std::optional<QString>& reason() const { return d_.reason; }
  const BuildQuota& quota() const { return d_.quota; }
  const QList<StoreAccount>& accounts() const { return d_.accounts; }
  const QList<BuildApp>& apps() const { return d_.apps; }
  bool operator==(const BuildOverview&) const = default;

 private:
  Data d_;
};

/// The editable form of an app, written on create and update. Not a record
/// read from the service but the wizard's working copy: the form sets its
/// fields one by one as the person types and chooses, so it stays a plain
/// value (a copy per keystroke through `copyWith` would add nothing).
struct BuildAppDraft {
  QString name;
  bool buildAndroid = false;
  bool buildIos = false;
  /// Kept while its flag is off.
  QString androidPackage;
  QString iosBundleId;
  QString versionName = QStringLiteral("1.0.0");
  std::optional<QString> conversationId;
  std::optional<QString> messageId;
  QString themeColor = QStringLiteral("#3D4BFF");
  QString backgroundColor = QStringLiteral("#FFFFFF");
  AppOrientation orientation = AppOrientation::portrait;
  std::optional<QString> locale;
  std::optional<QString> googleAccountId;
  std::optional<QString> appleAccountId;
  GoogleTrack googleTrack = GoogleTrack::internal;
  ReleaseStatus googleReleaseStatus = ReleaseStatus::draft;
  BuildListing listing;

  static BuildAppDraft fromApp(const BuildApp& app);
  /// The service's key order; nulls where a platform is off or a listing empty.
  Json toJson() const;
  bool operator==(const BuildAppDraft&) const = default;
};

}  // namespace tavro::storebuild
