#pragma once
// Store builds as the service sends them: the feature's overview, registered
// apps with their listing and Android upload key, build runs with their
// per-store results, files and log, and an app's readiness checklist. Their
// own namespace: the creation views already have a `BuildStatus`, and the
// creation engine `BuildProject` and `BuildHistory`.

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

struct BuildQuota {
  qint64 used = 0;
  qint64 limit = 0;
  std::optional<QDateTime> resetsAt;
  static BuildQuota fromJson(const Json& value);
  qint64 left() const { return std::max<qint64>(0, limit - used); }
  bool operator==(const BuildQuota&) const = default;
};

struct StoreAccount {
  QString id;
  StoreKind kind = StoreKind::google;
  QString label;
  AccountStatus status = AccountStatus::unchecked;
  std::optional<QDateTime> checkedAt;
  std::optional<QString> lastError;
  /// Nothing without an id or a known kind.
  static std::optional<StoreAccount> tryParse(const Json& value);
  bool operator==(const StoreAccount&) const = default;
};

struct BuildListing {
  QString title;
  QString shortDescription;
  QString fullDescription;
  QString keywords;
  QString supportUrl;
  QString privacyUrl;
  QString marketingUrl;
  static BuildListing fromJson(const Json& value);
  /// Only the keys whose trimmed value is not empty, trimmed.
  Json toJson() const;
  bool operator==(const BuildListing&) const = default;
};

struct BuildKeystore {
  QString origin = QStringLiteral("generated");
  QString alias = QStringLiteral("upload");
  QString sha1;
  QString sha256;
  std::optional<QDateTime> createdAt;
  /// Nothing unless a map.
  static std::optional<BuildKeystore> tryParse(const Json& value);
  bool imported() const { return origin == QLatin1String("imported"); }
  bool operator==(const BuildKeystore&) const = default;
};

struct BuildResult {
  QString status = QStringLiteral("skipped");
  std::optional<QString> error;
  std::optional<QString> detail;
  /// The target key that was missing.
  std::optional<QString> reason;
  std::optional<QString> track;
  std::optional<QString> releaseStatus;
  std::optional<qint64> versionCode;
  std::optional<QString> consoleUrl;
  static BuildResult fromJson(const Json& value);
  bool ok() const { return status == QLatin1String("ok"); }
  bool failed() const { return status == QLatin1String("failed"); }
  bool skipped() const { return status == QLatin1String("skipped"); }
  bool draft() const { return releaseStatus == QLatin1String("draft"); }
  bool operator==(const BuildResult&) const = default;
};

struct BuildArtifact {
  /// The wire key of the target that produced it.
  QString kind;
  qint64 size = 0;
  std::optional<QDateTime> expiresAt;
  /// Nothing without a kind.
  static std::optional<BuildArtifact> tryParse(const Json& value);
  bool operator==(const BuildArtifact&) const = default;
};

struct BuildEvent {
  QString level = QStringLiteral("info");
  QString message;
  bool fromRunner = false;
  std::optional<QDateTime> createdAt;
  static BuildEvent fromJson(const Json& value);
  bool operator==(const BuildEvent&) const = default;
};

struct StoreBuild {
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
  QList<BuildArtifact> artifacts;
  std::optional<QDateTime> queuedAt;
  std::optional<QDateTime> startedAt;
  std::optional<QDateTime> finishedAt;

  /// Nothing unless a map with an id.
  static std::optional<StoreBuild> tryParse(const Json& value);

  bool active() const { return status == BuildStatus::queued || status == BuildStatus::running; }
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
};

struct BuildDetail {
  StoreBuild build;
  QList<BuildEvent> events;
};

struct ChecklistItem {
  QString key;
  CheckStatus status = CheckStatus::missing;
  std::optional<QString> detail;
  std::optional<QString> action;
  std::optional<QString> helpUrl;
  static ChecklistItem fromJson(const Json& value);
  /// The action suggested for an item still to do (missing or error).
  std::optional<QString> resolvedAction() const;
  bool operator==(const ChecklistItem&) const = default;
};

/// The list itself, else its "checklist"; items without a key dropped.
QList<ChecklistItem> checklistFrom(const Json& value);

struct BuildApp {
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
  std::optional<BuildKeystore> keystore;
  std::optional<StoreBuild> lastBuild;
  /// The stack key of the creation it is built from.
  std::optional<QString> stack;

  /// Nothing without an id.
  static std::optional<BuildApp> tryParse(const Json& value);
  bool ios() const { return iosBundleId && !iosBundleId->isEmpty(); }
  bool android() const { return androidPackage && !androidPackage->isEmpty(); }

  /// An omitted value keeps the current one.
  struct Changes {
    std::optional<BuildKeystore> keystore;
    std::optional<StoreBuild> lastBuild;
  };
  BuildApp copyWith(Changes changes) const;
  bool operator==(const BuildApp&) const = default;
};

struct BuildOverview {
  bool enabled = true;
  bool allowed = false;
  std::optional<QString> reason;
  BuildQuota quota;
  QList<StoreAccount> accounts;
  QList<BuildApp> apps;
  static BuildOverview fromJson(const Json& value);
  bool operator==(const BuildOverview&) const = default;
};

/// The editable form of an app, written on create and update.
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
