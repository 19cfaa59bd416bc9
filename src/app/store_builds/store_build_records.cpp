#include "store_builds/store_build_records.h"

#include <cmath>

#include "models/record_lists.h"

namespace tavro::storebuild {

namespace {

template <typename E>
E enumOr(const Json& value, E fallback) {
  return fromKey<E>(value).value_or(fallback);
}

QString trimmedText(const QString& text) { return text.trimmed(); }

}  // namespace

BuildStatus buildStatusFromKey(const Json& value) { return enumOr(value, BuildStatus::queued); }
AccountStatus accountStatusFromKey(const Json& value) { return enumOr(value, AccountStatus::unchecked); }
CheckStatus checkStatusFromKey(const Json& value) { return enumOr(value, CheckStatus::missing); }
GoogleTrack googleTrackFromKey(const Json& value) { return enumOr(value, GoogleTrack::internal); }
ReleaseStatus releaseStatusFromKey(const Json& value) { return enumOr(value, ReleaseStatus::draft); }
AppOrientation orientationFromKey(const Json& value) { return enumOr(value, AppOrientation::portrait); }

std::optional<QString> readId(const Json& value) { return asStringOrNull(value); }

Json jsonId(const QString& id) {
  // Canonical decimal only: "007", "+7", " 7" and "7.0" would not come back as
  // the same text, and past 2^53 a double on the other side loses digits.
  static constexpr qint64 kExact = qint64(1) << 53;
  bool canonical = !id.isEmpty() && id.size() <= 17;
  const qsizetype digitsFrom = id.startsWith(QLatin1Char('-')) ? 1 : 0;
  if (canonical && id.size() == digitsFrom) canonical = false;
  for (qsizetype i = digitsFrom; canonical && i < id.size(); ++i)
    if (id.at(i) < QLatin1Char('0') || id.at(i) > QLatin1Char('9')) canonical = false;
  if (canonical && id.size() > digitsFrom + 1 && id.at(digitsFrom) == QLatin1Char('0')) canonical = false;
  if (canonical && id == QLatin1String("-0")) canonical = false;
  if (canonical) {
    const qint64 number = id.toLongLong(&canonical);
    if (canonical && number >= -kExact && number <= kExact) return Json(number);
  }
  return Json(toStd(id));
}

BuildQuota BuildQuota::fromJson(const Json& value) {
  return {asInt(field(value, "used")), asInt(field(value, "limit")), asDate(field(value, "resets_at"))};
}

std::optional<StoreAccount> StoreAccount::tryParse(const Json& value) {
  std::optional<QString> id = readId(field(value, "id"));
  const std::optional<StoreKind> kind = fromKey<StoreKind>(field(value, "kind"));
  if (!id || !kind) return std::nullopt;
  return StoreAccount{std::move(*id),
                      *kind,
                      asString(field(value, "label")),
                      accountStatusFromKey(field(value, "status")),
                      asDate(field(value, "checked_at")),
                      asStringOrNull(field(value, "last_error"))};
}

BuildListing BuildListing::fromJson(const Json& value) {
  return {asString(field(value, "title")),          asString(field(value, "short_description")),
          asString(field(value, "full_description")), asString(field(value, "keywords")),
          asString(field(value, "support_url")),      asString(field(value, "privacy_url")),
          asString(field(value, "marketing_url"))};
}

Json BuildListing::toJson() const {
  Json out = Json::object();
  const std::pair<const char*, const QString*> entries[] = {
      {"title", &title},       {"short_description", &shortDescription}, {"full_description", &fullDescription},
      {"keywords", &keywords}, {"support_url", &supportUrl},             {"privacy_url", &privacyUrl},
      {"marketing_url", &marketingUrl}};
  for (const auto& [key, text] : entries) {
    const QString value = trimmedText(*text);
    if (!value.isEmpty()) out[key] = toStd(value);
  }
  return out;
}

std::optional<BuildKeystore> BuildKeystore::tryParse(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  return BuildKeystore{asString(field(value, "origin"), QStringLiteral("generated")),
                       asString(field(value, "alias"), QStringLiteral("upload")), asString(field(value, "sha1")),
                       asString(field(value, "sha256")), asDate(field(value, "created_at"))};
}

BuildResult BuildResult::fromJson(const Json& value) {
  return {asString(field(value, "status"), QStringLiteral("skipped")),
          asStringOrNull(field(value, "error")),
          asStringOrNull(field(value, "detail")),
          asStringOrNull(field(value, "reason")),
          asStringOrNull(field(value, "track")),
          asStringOrNull(field(value, "release_status")),
          asIntOrNull(field(value, "version_code")),
          asStringOrNull(field(value, "console_url"))};
}

std::optional<BuildArtifact> BuildArtifact::tryParse(const Json& value) {
  std::optional<QString> kind = asStringOrNull(field(value, "kind"));
  if (!kind) return std::nullopt;
  return BuildArtifact{std::move(*kind), asInt(field(value, "size")), asDate(field(value, "expires_at"))};
}

BuildEvent BuildEvent::fromJson(const Json& value) {
  return {asString(field(value, "level"), QStringLiteral("info")), asString(field(value, "message")),
          asString(field(value, "source")) == QLatin1String("runner"), asDate(field(value, "created_at"))};
}

std::optional<StoreBuild> StoreBuild::tryParse(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  std::optional<QString> id = readId(field(value, "id"));
  if (!id) return std::nullopt;
  StoreBuild build;
  build.id = std::move(*id);
  build.appId = readId(field(value, "app_id"));
  build.status = buildStatusFromKey(field(value, "status"));
  build.step = fromKey<BuildStep>(field(value, "step"));
  build.progress = int(std::clamp<qint64>(asInt(field(value, "progress")), 0, 100));
  for (const QString& key : asStringList(field(value, "targets")))
    if (const std::optional<BuildTarget> target = fromKey<BuildTarget>(key)) build.targets.append(*target);
  const Json& publish = field(value, "publish");
  build.publishGoogle = flagRule(field(publish, "google"));
  build.publishApple = flagRule(field(publish, "apple"));
  build.versionName = asString(field(value, "version_name"));
  build.buildNumber = asIntOrNull(field(value, "build_number"));
  build.errorCode = asStringOrNull(field(value, "error_code"));
  build.errorMessage = asStringOrNull(field(value, "error_message"));
  const Json& results = field(value, "results");
  if (results.is_object())
    for (const auto& [store, result] : results.items()) build.results.insert(fromStd(store), BuildResult::fromJson(result));
  if (const Json& artifacts = field(value, "artifacts"); artifacts.is_array())
    for (const Json& entry : artifacts)
      if (std::optional<BuildArtifact> artifact = BuildArtifact::tryParse(entry)) build.artifacts.append(*artifact);
  build.queuedAt = asDate(field(value, "queued_at"));
  build.startedAt = asDate(field(value, "started_at"));
  build.finishedAt = asDate(field(value, "finished_at"));
  return build;
}

bool StoreBuild::partial() const {
  if (status != BuildStatus::failed) return false;
  for (const BuildResult& r : results)
    if (r.ok()) return true;
  return false;
}

QList<BuildStep> StoreBuild::plannedSteps() const {
  QList<BuildStep> steps{BuildStep::preparing};
  const bool ipa = targets.contains(BuildTarget::iosIpa);
  if (std::any_of(targets.begin(), targets.end(), [](BuildTarget t) { return t != BuildTarget::iosIpa; }))
    steps.append(BuildStep::buildingAndroid);
  if (ipa) steps << BuildStep::signing << BuildStep::buildingIos;
  steps.append(BuildStep::uploading);
  if (publishGoogle) steps.append(BuildStep::publishingGoogle);
  if (publishApple) steps.append(BuildStep::publishingApple);
  return steps;
}

std::optional<qint64> StoreBuild::durationMs(const QDateTime& now) const {
  const std::optional<QDateTime>& start = startedAt ? startedAt : queuedAt;
  if (!start) return std::nullopt;
  QDateTime end;
  if (finishedAt)
    end = *finishedAt;
  else if (active())
    end = now;
  else
    return std::nullopt;
  return std::max<qint64>(0, start->msecsTo(end));
}

std::optional<BuildResult> StoreBuild::result(const QString& store) const {
  const auto it = results.constFind(store);
  if (it == results.constEnd()) return std::nullopt;
  return *it;
}

std::optional<BuildArtifact> StoreBuild::artifact(BuildTarget target) const {
  const QString key = keyOf(target);
  for (const BuildArtifact& a : artifacts)
    if (a.kind == key) return a;
  return std::nullopt;
}

ChecklistItem ChecklistItem::fromJson(const Json& value) {
  return {asString(field(value, "key")), checkStatusFromKey(field(value, "status")),
          asStringOrNull(field(value, "detail")), asStringOrNull(field(value, "action")),
          asStringOrNull(field(value, "help_url"))};
}

std::optional<QString> ChecklistItem::resolvedAction() const {
  if (status != CheckStatus::missing && status != CheckStatus::error) return std::nullopt;
  if (action) return action;
  const auto is = [&](const char* k) { return key == QLatin1String(k); };
  if (is("creation")) return QStringLiteral("choose_creation");
  if (is("icon")) return QStringLiteral("upload_icon");
  if (is("android_package") || is("ios_bundle_id")) return QStringLiteral("edit_app");
  if (is("keystore")) return QStringLiteral("create_keystore");
  if (is("google_account"))
    return status == CheckStatus::error ? QStringLiteral("check_account") : QStringLiteral("add_google_account");
  if (is("apple_account"))
    return status == CheckStatus::error ? QStringLiteral("check_account") : QStringLiteral("add_apple_account");
  if (is("google_app")) return QStringLiteral("create_google_app");
  if (is("apple_bundle_id")) return QStringLiteral("register_bundle_id");
  if (is("apple_app")) return QStringLiteral("create_apple_app");
  return std::nullopt;
}

QList<ChecklistItem> checklistFrom(const Json& value) {
  const Json& list = value.is_array() ? value : field(value, "checklist");
  return listFrom<ChecklistItem>(
      list, [](const Json& e) { return ChecklistItem::fromJson(e); },
      [](const ChecklistItem& item) { return !item.key.isEmpty(); });
}

std::optional<BuildApp> BuildApp::tryParse(const Json& value) {
  std::optional<QString> id = readId(field(value, "id"));
  if (!id) return std::nullopt;
  BuildApp app;
  app.id = std::move(*id);
  app.name = asString(field(value, "name"));
  app.androidPackage = asStringOrNull(field(value, "android_package"));
  app.iosBundleId = asStringOrNull(field(value, "ios_bundle_id"));
  app.versionName = asString(field(value, "version_name"), QStringLiteral("1.0.0"));
  app.nextBuildNumber = asInt(field(value, "next_build_number"), 1);
  app.conversationId = readId(field(value, "conversation_id"));
  app.messageId = readId(field(value, "message_id"));
  app.iconUrl = asStringOrNull(field(value, "icon_url"));
  app.themeColor = asStringOrNull(field(value, "theme_color"));
  app.backgroundColor = asStringOrNull(field(value, "background_color"));
  app.orientation = orientationFromKey(field(value, "orientation"));
  app.locale = asStringOrNull(field(value, "locale"));
  app.googleAccountId = readId(field(value, "google_account_id"));
  app.appleAccountId = readId(field(value, "apple_account_id"));
  app.googleTrack = googleTrackFromKey(field(value, "google_track"));
  app.googleReleaseStatus = releaseStatusFromKey(field(value, "google_release_status"));
  app.appleDestination = asString(field(value, "apple_destination"), QStringLiteral("testflight"));
  app.listing = BuildListing::fromJson(field(value, "listing"));
  app.keystore = BuildKeystore::tryParse(field(value, "keystore"));
  app.lastBuild = StoreBuild::tryParse(field(value, "last_build"));
  app.stack = asStringOrNull(field(value, "stack"));
  return app;
}

BuildApp BuildApp::copyWith(Changes changes) const {
  BuildApp out = *this;
  if (changes.keystore) out.keystore = std::move(changes.keystore);
  if (changes.lastBuild) out.lastBuild = std::move(changes.lastBuild);
  return out;
}

BuildOverview BuildOverview::fromJson(const Json& value) {
  BuildOverview overview;
  overview.enabled = flagOr(field(value, "enabled"), true);
  overview.allowed = flagRule(field(value, "allowed"));
  overview.reason = asStringOrNull(field(value, "reason"));
  overview.quota = BuildQuota::fromJson(field(value, "quota"));
  if (const Json& accounts = field(value, "accounts"); accounts.is_array())
    for (const Json& entry : accounts)
      if (std::optional<StoreAccount> account = StoreAccount::tryParse(entry)) overview.accounts.append(*account);
  if (const Json& apps = field(value, "apps"); apps.is_array())
    for (const Json& entry : apps)
      if (std::optional<BuildApp> app = BuildApp::tryParse(entry)) overview.apps.append(*app);
  return overview;
}

BuildAppDraft BuildAppDraft::fromApp(const BuildApp& app) {
  BuildAppDraft draft;
  draft.name = app.name;
  draft.buildAndroid = app.android();
  draft.buildIos = app.ios();
  draft.androidPackage = app.androidPackage.value_or(QString());
  draft.iosBundleId = app.iosBundleId.value_or(QString());
  draft.versionName = app.versionName;
  draft.conversationId = app.conversationId;
  draft.messageId = app.messageId;
  draft.themeColor = app.themeColor.value_or(QStringLiteral("#3D4BFF"));
  draft.backgroundColor = app.backgroundColor.value_or(QStringLiteral("#FFFFFF"));
  draft.orientation = app.orientation;
  draft.locale = app.locale;
  draft.googleAccountId = app.googleAccountId;
  draft.appleAccountId = app.appleAccountId;
  draft.googleTrack = app.googleTrack;
  draft.googleReleaseStatus = app.googleReleaseStatus;
  draft.listing = app.listing;
  return draft;
}

Json BuildAppDraft::toJson() const {
  Json out = Json::object();
  out["name"] = toStd(name.trimmed());
  out["android_package"] = buildAndroid ? Json(toStd(androidPackage.trimmed())) : Json(nullptr);
  out["ios_bundle_id"] = buildIos ? Json(toStd(iosBundleId.trimmed())) : Json(nullptr);
  out["version_name"] = toStd(versionName.trimmed());
  if (conversationId) out["conversation_id"] = toStd(*conversationId);
  if (messageId) out["message_id"] = toStd(*messageId);
  out["theme_color"] = toStd(themeColor.toUpper());
  out["background_color"] = toStd(backgroundColor.toUpper());
  out["orientation"] = keyJson(orientation);
  if (locale) out["locale"] = toStd(*locale);
  out["google_account_id"] = buildAndroid && googleAccountId ? jsonId(*googleAccountId) : Json(nullptr);
  out["apple_account_id"] = buildIos && appleAccountId ? jsonId(*appleAccountId) : Json(nullptr);
  out["google_track"] = keyJson(googleTrack);
  out["google_release_status"] = keyJson(googleReleaseStatus);
  const Json listingJson = listing.toJson();
  out["listing"] = listingJson.empty() ? Json(nullptr) : listingJson;
  return out;
}

}  // namespace tavro::storebuild
