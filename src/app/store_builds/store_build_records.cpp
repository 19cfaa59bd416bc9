/*
 * Reads the service's JSON into the store-build records and writes an edited app back.
 * `BuildOverview::fromJson` is the widest reader: it builds the quota, the accounts and the apps,
 * and each app in turn reads its listing, keystore and last build. Readers replace unknown enum
 * keys with a fallback or with nothing, and several lists drop entries that do not pass a validity
 * test, so one odd entry does not cost the rest. The way back starts with
 * `BuildAppDraft::fromApp`, which fills an editable draft, and ends in its `toJson`, which tidies
 * the text and drops what belongs to a platform switched off.
 */
#include "store_builds/store_build_records.h"

#include <cmath>

#include "models/record_lists.h"

namespace tavro::storebuild {

namespace {

// A key that `fromKey` does not know gives the fallback, so a value the service adds later reads
// as an existing one instead of failing the whole record.
template <typename E>
E enumOr(const Json& value, E fallback) {
  return fromKey<E>(value).value_or(fallback);
}

QString trimmedText(const QString& text) { return text.trimmed(); }

}  // namespace

BuildStatus buildStatusFromKey(const Json& value) { return enumOr(value, BuildStatus::queued); }
AccountStatus accountStatusFromKey(const Json& value) { return enumOr(value, AccountStatus::unchecked); }
// An unknown check status counts as missing, so `resolvedAction` can still offer a step for it.
CheckStatus checkStatusFromKey(const Json& value) { return enumOr(value, CheckStatus::missing); }
// An unknown track becomes internal and an unknown release status becomes draft. Both matter
// beyond display: `BuildAppDraft::fromApp` copies them and the next save sends them back.
GoogleTrack googleTrackFromKey(const Json& value) { return enumOr(value, GoogleTrack::internal); }
ReleaseStatus releaseStatusFromKey(const Json& value) { return enumOr(value, ReleaseStatus::draft); }
AppOrientation orientationFromKey(const Json& value) { return enumOr(value, AppOrientation::portrait); }

// Ids stay text in the records; `jsonId` decides on the way out whether one goes as a number.
std::optional<QString> readId(const Json& value) { return asStringOrNull(value); }

// Gives a JSON number only if that number prints back as exactly the same text, else a string.
// "42" becomes 42, while "007", "abc", an empty id and "9007199254740993" (2^53 + 1) stay strings.
Json jsonId(const QString& id) {
  // Canonical decimal only: "007", "+7", " 7" and "7.0" would not come back as
  // the same text, and past 2^53 a double on the other side loses digits.
  static constexpr qint64 kExact = qint64(1) << 53;
  // 2^53 has 16 digits, so 17 characters hold a sign and every number in range, and the conversion
  // below cannot overflow.
  bool canonical = !id.isEmpty() && id.size() <= 17;
  const qsizetype digitsFrom = id.startsWith(QLatin1Char('-')) ? 1 : 0;
  // A lone "-" has no digits for the loop to look at and would otherwise pass.
  if (canonical && id.size() == digitsFrom) canonical = false;
  // Compares with ASCII '0' to '9' directly, since `QChar::isDigit` would also accept the digits
  // of other scripts.
  for (qsizetype i = digitsFrom; canonical && i < id.size(); ++i)
    if (id.at(i) < QLatin1Char('0') || id.at(i) > QLatin1Char('9')) canonical = false;
  // The length test lets a plain "0" through; "-05" fails, as a zero follows the sign and more
  // digits follow the zero.
  if (canonical && id.size() > digitsFrom + 1 && id.at(digitsFrom) == QLatin1Char('0')) canonical = false;
  // "-0" gets past the leading-zero test, but as a number it would come back as "0".
  if (canonical && id == QLatin1String("-0")) canonical = false;
  if (canonical) {
    // The conversion reports its success through `canonical`, so that flag has to be read again
    // before the number is used. Both ends of the range count as exact.
    const qint64 number = id.toLongLong(&canonical);
    if (canonical && number >= -kExact && number <= kExact) return Json(number);
  }
  return Json(toStd(id));
}

BuildQuota BuildQuota::fromJson(const Json& value) {
  return BuildQuota({.used = asInt(field(value, "used")),
                     .limit = asInt(field(value, "limit")),
                     .resetsAt = asDate(field(value, "resets_at"))});
}

// The store kind gets no fallback, unlike the status: an account of an unknown store must not pass
// for an Apple or a Google one. The designated initializers here and in the other readers have to
// follow the order in which `Data` declares its fields.
StoreAccount StoreAccount::fromJson(const Json& value) {
  return StoreAccount({.id = asString(field(value, "id")),
                       .kind = fromKey<StoreKind>(field(value, "kind")),
                       .label = asString(field(value, "label")),
                       .status = accountStatusFromKey(field(value, "status")),
                       .checkedAt = asDate(field(value, "checked_at")),
                       .lastError = asStringOrNull(field(value, "last_error"))});
}

BuildListing BuildListing::fromJson(const Json& value) {
  return BuildListing({.title = asString(field(value, "title")),
                       .shortDescription = asString(field(value, "short_description")),
                       .fullDescription = asString(field(value, "full_description")),
                       .keywords = asString(field(value, "keywords")),
                       .supportUrl = asString(field(value, "support_url")),
                       .privacyUrl = asString(field(value, "privacy_url")),
                       .marketingUrl = asString(field(value, "marketing_url"))});
}

// Blank entries are left out altogether, so a listing of nothing but blanks gives an empty object,
// which `BuildAppDraft::toJson` turns into null.
Json BuildListing::toJson() const {
  Json out = Json::object();
  const std::pair<const char*, const QString*> entries[] = {{"title", &d_.title},
                                                            {"short_description", &d_.shortDescription},
                                                            {"full_description", &d_.fullDescription},
                                                            {"keywords", &d_.keywords},
                                                            {"support_url", &d_.supportUrl},
                                                            {"privacy_url", &d_.privacyUrl},
                                                            {"marketing_url", &d_.marketingUrl}};
  for (const auto& [key, text] : entries) {
    const QString value = trimmedText(*text);
    if (!value.isEmpty()) out[key] = toStd(value);
  }
  return out;
}

BuildKeystore BuildKeystore::fromJson(const Json& value) {
  return BuildKeystore({.origin = asString(field(value, "origin"), QStringLiteral("generated")),
                        .alias = asString(field(value, "alias"), QStringLiteral("upload")),
                        .sha1 = asString(field(value, "sha1")),
                        .sha256 = asString(field(value, "sha256")),
                        .createdAt = asDate(field(value, "created_at"))});
}

// A result without a status reads as skipped, so a missing field claims neither success nor
// failure.
BuildResult BuildResult::fromJson(const Json& value) {
  return BuildResult({.status = asString(field(value, "status"), QStringLiteral("skipped")),
                      .error = asStringOrNull(field(value, "error")),
                      .detail = asStringOrNull(field(value, "detail")),
                      .reason = asStringOrNull(field(value, "reason")),
                      .track = asStringOrNull(field(value, "track")),
                      .releaseStatus = asStringOrNull(field(value, "release_status")),
                      .versionCode = asIntOrNull(field(value, "version_code")),
                      .consoleUrl = asStringOrNull(field(value, "console_url"))});
}

BuildArtifact BuildArtifact::fromJson(const Json& value) {
  return BuildArtifact({.kind = asString(field(value, "kind")),
                        .size = asInt(field(value, "size")),
                        .expiresAt = asDate(field(value, "expires_at"))});
}

// Only the exact source "runner" sets `fromRunner`; another or a missing source leaves it false.
BuildEvent BuildEvent::fromJson(const Json& value) {
  return BuildEvent({.level = asString(field(value, "level"), QStringLiteral("info")),
                     .message = asString(field(value, "message")),
                     .fromRunner = asString(field(value, "source")) == QLatin1String("runner"),
                     .createdAt = asDate(field(value, "created_at"))});
}

StoreBuild StoreBuild::fromJson(const Json& value) {
  StoreBuild::Data d;
  d.id = asString(field(value, "id"));
  d.appId = readId(field(value, "app_id"));
  d.status = buildStatusFromKey(field(value, "status"));
  // An unknown step leaves the build without one, as no step would be a fair guess.
  d.step = fromKey<BuildStep>(field(value, "step"));
  // Clamped while still 64 bits wide, because narrowing a huge number first could wrap it into the
  // valid range. 250 becomes 100 and -5 becomes 0.
  d.progress = int(std::clamp<qint64>(asInt(field(value, "progress")), 0, 100));
  // Unknown targets are skipped and the known ones keep their order, so `plannedSteps` only sees
  // targets this code can name.
  for (const QString& key : asStringList(field(value, "targets")))
    if (const std::optional<BuildTarget> target = fromKey<BuildTarget>(key)) d.targets.append(*target);
  const Json& publish = field(value, "publish");
  d.publishGoogle = flagRule(field(publish, "google"));
  d.publishApple = flagRule(field(publish, "apple"));
  d.versionName = asString(field(value, "version_name"));
  d.buildNumber = asIntOrNull(field(value, "build_number"));
  d.errorCode = asStringOrNull(field(value, "error_code"));
  d.errorMessage = asStringOrNull(field(value, "error_message"));
  const Json& results = field(value, "results");
  // Iterating over an array would yield its indexes as store names, so anything but an object
  // leaves the results empty.
  if (results.is_object())
    for (const auto& [store, result] : results.items()) d.results.insert(fromStd(store), BuildResult::fromJson(result));
  d.artifacts = listFrom<BuildArtifact>(field(value, "artifacts"), BuildArtifact::fromJson,
                                        [](const BuildArtifact& artifact) { return artifact.isValid(); });
  d.queuedAt = asDate(field(value, "queued_at"));
  d.startedAt = asDate(field(value, "started_at"));
  d.finishedAt = asDate(field(value, "finished_at"));
  return StoreBuild(std::move(d));
}

// True for a failed build of which at least one store still got its part, such as Google ok and
// Apple refused. A build in any other status is never partial, whatever its results say.
bool StoreBuild::partial() const {
  if (d_.status != BuildStatus::failed) return false;
  for (const BuildResult& r : d_.results)
    if (r.ok()) return true;
  return false;
}

// Works out the steps from the targets and publish flags alone, in the order they are shown. An
// Android target plus the IPA, published to Google, gives preparing, buildingAndroid, signing,
// buildingIos, uploading, publishingGoogle. Without targets, preparing and uploading remain.
QList<BuildStep> StoreBuild::plannedSteps() const {
  QList<BuildStep> steps{BuildStep::preparing};
  const QList<BuildTarget>& targets = d_.targets;
  const bool ipa = targets.contains(BuildTarget::iosIpa);
  // Every target except the IPA counts as Android, so a new target for another platform would need
  // its own case here.
  if (std::any_of(targets.begin(), targets.end(), [](BuildTarget t) { return t != BuildTarget::iosIpa; }))
    steps.append(BuildStep::buildingAndroid);
  if (ipa) steps << BuildStep::signing << BuildStep::buildingIos;
  steps.append(BuildStep::uploading);
  if (d_.publishGoogle) steps.append(BuildStep::publishingGoogle);
  if (d_.publishApple) steps.append(BuildStep::publishingApple);
  return steps;
}

// Waiting time counts only while no start is known. Queued at 10:00:00, started at 10:02:00 and
// finished at 10:05:30 gives 210000 ms.
std::optional<qint64> StoreBuild::durationMs(const QDateTime& now) const {
  const std::optional<QDateTime>& start = d_.startedAt ? d_.startedAt : d_.queuedAt;
  if (!start) return std::nullopt;
  QDateTime end;
  // A running build is measured up to `now`, so the result grows with each call. One that is
  // neither finished nor active has no usable end and gives nothing.
  if (d_.finishedAt)
    end = *d_.finishedAt;
  else if (active())
    end = now;
  else
    return std::nullopt;
  // `now` comes from the caller and may lie behind the recorded start; the result is then 0, not
  // negative.
  return std::max<qint64>(0, start->msecsTo(end));
}

std::optional<BuildResult> StoreBuild::result(const QString& store) const {
  const auto it = d_.results.constFind(store);
  if (it == d_.results.constEnd()) return std::nullopt;
  return *it;
}

// Artifact kinds are kept as text and compared with the target's key, so a kind unknown here stays
// in the list but matches no target. Of two artifacts of one kind the first wins.
std::optional<BuildArtifact> StoreBuild::artifact(BuildTarget target) const {
  const QString key = keyOf(target);
  for (const BuildArtifact& a : d_.artifacts)
    if (a.kind() == key) return a;
  return std::nullopt;
}

ChecklistItem ChecklistItem::fromJson(const Json& value) {
  return ChecklistItem({.key = asString(field(value, "key")),
                        .status = checkStatusFromKey(field(value, "status")),
                        .detail = asStringOrNull(field(value, "detail")),
                        .action = asStringOrNull(field(value, "action")),
                        .helpUrl = asStringOrNull(field(value, "help_url"))});
}

// Picks the action that would settle this item, or nothing if it is neither missing nor in error.
std::optional<QString> ChecklistItem::resolvedAction() const {
  if (d_.status != CheckStatus::missing && d_.status != CheckStatus::error) return std::nullopt;
  // An action named by the service wins over the table below, which only fills in when it sent
  // none.
  if (d_.action) return d_.action;
  const auto is = [&](const char* k) { return d_.key == QLatin1String(k); };
  if (is("creation")) return QStringLiteral("choose_creation");
  if (is("icon")) return QStringLiteral("upload_icon");
  if (is("android_package") || is("ios_bundle_id")) return QStringLiteral("edit_app");
  if (is("keystore")) return QStringLiteral("create_keystore");
  // A missing account has to be linked, whereas one in error exists already and is checked again.
  // The Apple case works the same way.
  if (is("google_account"))
    return d_.status == CheckStatus::error ? QStringLiteral("check_account") : QStringLiteral("add_google_account");
  if (is("apple_account"))
    return d_.status == CheckStatus::error ? QStringLiteral("check_account") : QStringLiteral("add_apple_account");
  if (is("google_app")) return QStringLiteral("create_google_app");
  if (is("apple_bundle_id")) return QStringLiteral("register_bundle_id");
  if (is("apple_app")) return QStringLiteral("create_apple_app");
  // A key this table does not know gets no action, though its status and detail can still be
  // shown.
  return std::nullopt;
}

// Takes either the bare array or an object that holds it under "checklist". Items without a key
// are dropped, as `resolvedAction` could not tell what they are about.
QList<ChecklistItem> checklistFrom(const Json& value) {
  const Json& list = value.is_array() ? value : field(value, "checklist");
  return listFrom<ChecklistItem>(
      list, [](const Json& e) { return ChecklistItem::fromJson(e); },
      [](const ChecklistItem& item) { return !item.key().isEmpty(); });
}

BuildApp BuildApp::fromJson(const Json& value) {
  BuildApp::Data d;
  d.id = asString(field(value, "id"));
  d.name = asString(field(value, "name"));
  d.androidPackage = asStringOrNull(field(value, "android_package"));
  d.iosBundleId = asStringOrNull(field(value, "ios_bundle_id"));
  d.versionName = asString(field(value, "version_name"), QStringLiteral("1.0.0"));
  d.nextBuildNumber = asInt(field(value, "next_build_number"), 1);
  d.conversationId = readId(field(value, "conversation_id"));
  d.messageId = readId(field(value, "message_id"));
  d.iconUrl = asStringOrNull(field(value, "icon_url"));
  d.themeColor = asStringOrNull(field(value, "theme_color"));
  d.backgroundColor = asStringOrNull(field(value, "background_color"));
  d.orientation = orientationFromKey(field(value, "orientation"));
  d.locale = asStringOrNull(field(value, "locale"));
  d.googleAccountId = readId(field(value, "google_account_id"));
  d.appleAccountId = readId(field(value, "apple_account_id"));
  d.googleTrack = googleTrackFromKey(field(value, "google_track"));
  d.googleReleaseStatus = releaseStatusFromKey(field(value, "google_release_status"));
  d.appleDestination = asString(field(value, "apple_destination"), QStringLiteral("testflight"));
  d.listing = BuildListing::fromJson(field(value, "listing"));
  // Parsing a missing keystore would still yield one with the defaults "generated" and "upload",
  // and the app would seem to have a key. Hence the object test first.
  if (const Json& keystore = field(value, "keystore"); keystore.is_object())
    d.keystore = BuildKeystore::fromJson(keystore);
  // A missing build would parse as well, with the status queued, so `isValid` decides whether
  // there is one. Left empty, the app counts as never built.
  if (StoreBuild last = StoreBuild::fromJson(field(value, "last_build")); last.isValid()) d.lastBuild = std::move(last);
  d.stack = asStringOrNull(field(value, "stack"));
  return BuildApp(std::move(d));
}

// An unset change means "keep", so this can replace the keystore or the last build but cannot
// clear either. The original stays untouched.
BuildApp BuildApp::copyWith(const Changes& c) const {
  Data d = d_;
  if (c.keystore) d.keystore = c.keystore;
  if (c.lastBuild) d.lastBuild = c.lastBuild;
  return BuildApp(std::move(d));
}

// A missing `enabled` counts as true, so the feature is off only if the service says so. Accounts
// and apps that are not valid are dropped from their lists.
BuildOverview BuildOverview::fromJson(const Json& value) {
  return BuildOverview(
      {.enabled = flagOr(field(value, "enabled"), true),
       .allowed = flagRule(field(value, "allowed")),
       .reason = asStringOrNull(field(value, "reason")),
       .quota = BuildQuota::fromJson(field(value, "quota")),
       .accounts = listFrom<StoreAccount>(field(value, "accounts"), StoreAccount::fromJson,
                                          [](const StoreAccount& account) { return account.isValid(); }),
       .apps = listFrom<BuildApp>(field(value, "apps"), BuildApp::fromJson,
                                  [](const BuildApp& app) { return app.isValid(); })});
}

// Absent texts become empty ones for editing. Whether a platform is sent later depends on its
// build flag, not on whether its id is empty.
BuildAppDraft BuildAppDraft::fromApp(const BuildApp& app) {
  BuildAppDraft draft;
  draft.name = app.name();
  draft.buildAndroid = app.android();
  draft.buildIos = app.ios();
  draft.androidPackage = app.androidPackage().value_or(QString());
  draft.iosBundleId = app.iosBundleId().value_or(QString());
  draft.versionName = app.versionName();
  draft.conversationId = app.conversationId();
  draft.messageId = app.messageId();
  // An app without colours takes these two into the draft, so saving it stores them even if nobody
  // picked them.
  draft.themeColor = app.themeColor().value_or(QStringLiteral("#3D4BFF"));
  draft.backgroundColor = app.backgroundColor().value_or(QStringLiteral("#FFFFFF"));
  draft.orientation = app.orientation();
  draft.locale = app.locale();
  draft.googleAccountId = app.googleAccountId();
  draft.appleAccountId = app.appleAccountId();
  draft.googleTrack = app.googleTrack();
  draft.googleReleaseStatus = app.googleReleaseStatus();
  draft.listing = app.listing();
  return draft;
}

// Writes the editable fields only. Icon, keystore and next build number are not part of it, so a
// save leaves them out of the request.
Json BuildAppDraft::toJson() const {
  Json out = Json::object();
  out["name"] = toStd(name.trimmed());
  // A platform switched off sends null even if the draft still holds an id for it; the text in the
  // draft is not changed.
  out["android_package"] = buildAndroid ? Json(toStd(androidPackage.trimmed())) : Json(nullptr);
  out["ios_bundle_id"] = buildIos ? Json(toStd(iosBundleId.trimmed())) : Json(nullptr);
  out["version_name"] = toStd(versionName.trimmed());
  // An unset conversation, message or locale omits its key, whereas a platform's unset id or
  // account is sent as an explicit null.
  if (conversationId) out["conversation_id"] = toStd(*conversationId);
  if (messageId) out["message_id"] = toStd(*messageId);
  // Upper case gives one spelling per colour: "#3d4bff" goes out as "#3D4BFF".
  out["theme_color"] = toStd(themeColor.toUpper());
  out["background_color"] = toStd(backgroundColor.toUpper());
  out["orientation"] = keyJson(orientation);
  if (locale) out["locale"] = toStd(*locale);
  // The account goes only with its platform: "42" is sent as the number 42 while Android is on,
  // and as null once it is off.
  out["google_account_id"] = buildAndroid && googleAccountId ? jsonId(*googleAccountId) : Json(nullptr);
  out["apple_account_id"] = buildIos && appleAccountId ? jsonId(*appleAccountId) : Json(nullptr);
  out["google_track"] = keyJson(googleTrack);
  out["google_release_status"] = keyJson(googleReleaseStatus);
  const Json listingJson = listing.toJson();
  // A listing without any text is sent as null, not as an empty object.
  out["listing"] = listingJson.empty() ? Json(nullptr) : listingJson;
  return out;
}

}  // namespace tavro::storebuild
