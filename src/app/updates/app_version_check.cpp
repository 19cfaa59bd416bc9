/*
 * Turns the reply of a version check into value records and decides whether an update is available
 * or required. AppVersionCheck::fromJson reads the releases and takes the status given, or else
 * works it out by comparing parsed versions; only then does it build the update package, which
 * needs that status. Version numbers are bounded as they are read, and empty optional texts count
 * as absent. Releases keep their version as text and parse it when a comparison asks for it.
 */
#include "updates/app_version_check.h"

#include <QHash>

#include "util/shown_names.h"

namespace tavro {

namespace {

/// The leading decimal digits of a text; nothing when it starts otherwise or
/// when they go past `max`.
std::optional<qint64> updLeadingDigits(QStringView text, qint64 max) {
  qsizetype n = 0;
  while (n < text.size() && text[n] >= u'0' && text[n] <= u'9') ++n;
  if (n == 0) return std::nullopt;
  qint64 value = 0;
  for (qsizetype i = 0; i < n; ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    // Checking after each digit keeps the value at or below max before the next multiplication, so
    // a long run of digits is refused well before qint64 could overflow.
    if (value > max) return std::nullopt;
  }
  return value;
}

std::optional<QString> updNonEmpty(std::optional<QString> text) {
  if (text && text->isEmpty()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<AppVersion> AppVersion::tryParse(const QString& text, const std::optional<QString>& build) {
  QString rest = text.trimmed();
  if (rest.startsWith(u'v') || rest.startsWith(u'V')) rest.remove(0, 1);
  QString suffix;
  // The "+" is split off before the dash is cut; the other way round "1.5.0-beta+12" would lose
  // its build.
  if (const qsizetype plus = rest.indexOf(u'+'); plus >= 0) {
    suffix = rest.mid(plus + 1);
    rest.truncate(plus);
  }
  if (const qsizetype dash = rest.indexOf(u'-'); dash >= 0) rest.truncate(dash);
  QVector<qint64> parts;
  for (const QString& piece : rest.split(u'.')) {
    const QStringView trimmed = QStringView(piece).trimmed();
    // Parsing ends quietly at a piece that does not start with a digit: "1.5.x" gives 1 and 5, and
    // "x.1" gives nothing.
    if (trimmed.isEmpty() || trimmed[0] < u'0' || trimmed[0] > u'9') break;
    // A component out of range is refused, not cut to a smaller number.
    const std::optional<qint64> digits = updLeadingDigits(trimmed, kMaxVersionPart);
    if (!digits) return std::nullopt;
    parts.append(*digits);
  }
  if (parts.isEmpty()) return std::nullopt;
  qint64 buildNumber = 0;
  std::optional<qint64> given = build ? parseInteger(*build) : std::nullopt;
  // A given build that is unusable does not refuse the version; digits after "+" step in, and
  // without them the build is 0. With "1.5.0+12", a given "-1" yields 12.
  if (given && *given >= 0 && *given <= kMaxVersionBuild) {
    buildNumber = *given;
  } else if (const std::optional<qint64> digits = updLeadingDigits(QStringView(suffix).trimmed(), kMaxVersionBuild)) {
    buildNumber = *digits;
  }
  return AppVersion(std::move(parts), buildNumber);
}

QString AppVersion::name() const {
  QStringList pieces;
  for (qint64 part : parts_) pieces << QString::number(part);
  return pieces.join(u'.');
}

QString AppVersion::toString() const { return name() + u'+' + QString::number(build_); }

int AppVersion::compareTo(const AppVersion& other) const {
  const qsizetype length = std::max(parts_.size(), other.parts_.size());
  // The shorter list is padded with zeros, so 1.5 equals 1.5.0, and 1.5.1+1 ranks above 1.5+99
  // because builds count only between equal components.
  for (qsizetype i = 0; i < length; ++i) {
    const qint64 a = i < parts_.size() ? parts_[i] : 0;
    const qint64 b = i < other.parts_.size() ? other.parts_[i] : 0;
    if (a != b) return a < b ? -1 : 1;
  }
  if (build_ != other.build_) return build_ < other.build_ ? -1 : 1;
  return 0;
}

size_t qHash(const AppVersion& version, size_t seed) {
  // Trailing zeros go before hashing, because 1.5 and 1.5.0 compare equal and equal keys must hash
  // alike in a QHash.
  QVector<qint64> parts = version.parts();
  while (!parts.isEmpty() && parts.last() == 0) parts.removeLast();
  return qHashMulti(seed, qHashRange(parts.begin(), parts.end()), version.build());
}

AppRelease AppRelease::fromJson(const Json& value) {
  AppRelease release;
  release.version_ = asString(field(value, "version"));
  release.build_ = updNonEmpty(asStringOrNull(field(value, "build")));
  release.notes_ = asString(field(value, "notes")).trimmed();
  return release;
}

QString AppRelease::joined(const QString& before, const QString& after) const {
  // A version text with a "+" already carries a build; appending another would give "1.5.0+12+12".
  if (!build_ || build_->isEmpty() || version_.contains(u'+')) return version_;
  return version_ + before + *build_ + after;
}

std::optional<QString> shownVersion(const QString& version, const std::optional<QString>& build) {
  // The length is tested first, so an overlong text is not parsed at all. The build is left out
  // here because it cannot make a version fail.
  if (version.size() > kMaxVersionText || !AppVersion::tryParse(version)) return std::nullopt;
  if (!build || build->isEmpty() || version.contains(u'+')) return shownName(version);
  const std::optional<qint64> number = parseInteger(*build);
  // A bad build costs only the build: "1.5.0" with "-3" is shown as "1.5.0".
  if (!number || *number < 0 || *number > kMaxVersionBuild) return shownName(version);
  return shownName(version + QStringLiteral(" (") + *build + u')');
}

QString AppRelease::label() const { return joined(QStringLiteral("+"), QString()); }
QString AppRelease::display() const { return joined(QStringLiteral(" ("), QStringLiteral(")")); }

namespace {

struct UpdMethodKey {
  UpdateMethod method;
  const char* key;
};
// Read in both directions, so a new UpdateMethod needs a row here: without one its text is not
// recognised and updateMethodKey gives an empty string.
constexpr UpdMethodKey kUpdMethodKeys[] = {
    {UpdateMethod::inApp, "in_app"},       {UpdateMethod::store, "store"},       {UpdateMethod::sparkle, "sparkle"},
    {UpdateMethod::winsparkle, "winsparkle"}, {UpdateMethod::msix, "msix"},      {UpdateMethod::appimage, "appimage"},
    {UpdateMethod::download, "download"}, {UpdateMethod::reload, "reload"},
};

struct UpdStatusKey {
  UpdateStatus status;
  const char* key;
};
constexpr UpdStatusKey kUpdStatusKeys[] = {
    {UpdateStatus::ok, "ok"},
    {UpdateStatus::available, "update_available"},
    {UpdateStatus::required, "update_required"},
};

}  // namespace

std::optional<UpdateMethod> updateMethodFromJson(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  // get_ref throws on a value of another type, so the string test must stay first. The match is
  // exact and case-sensitive.
  const std::string& text = value.get_ref<const std::string&>();
  for (const UpdMethodKey& entry : kUpdMethodKeys)
    if (text == entry.key) return entry.method;
  return std::nullopt;
}

QString updateMethodKey(UpdateMethod method) {
  for (const UpdMethodKey& entry : kUpdMethodKeys)
    if (entry.method == method) return QString::fromLatin1(entry.key);
  return {};
}

std::optional<UpdateStatus> updateStatusFromJson(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  for (const UpdStatusKey& entry : kUpdStatusKeys)
    if (text == entry.key) return entry.status;
  return std::nullopt;
}

QString updateStatusKey(UpdateStatus status) {
  for (const UpdStatusKey& entry : kUpdStatusKeys)
    if (entry.status == status) return QString::fromLatin1(entry.key);
  return {};
}

AppUpdateInfo AppUpdateInfo::fromJson(const Json& value, const std::optional<AppRelease>& latest, bool required) {
  AppUpdateInfo info;
  info.method = updateMethodFromJson(field(value, "method"));
  info.url = updNonEmpty(asStringOrNull(field(value, "url")));
  info.feedUrl = updNonEmpty(asStringOrNull(field(value, "feed_url")));
  info.sha256 = updNonEmpty(asStringOrNull(field(value, "sha256")));
  info.signature = updNonEmpty(asStringOrNull(field(value, "signature")));
  // An absent size stays empty, while one that is not a whole number becomes 0.
  if (value.is_object() && value.contains("size")) info.size = asWholeNumber(value["size"]).value_or(0);
  if (latest) {
    info.version = latest->version();
    // When the latest release has no build, the update's own "build" is not read, so one release's
    // version is not paired with another's build.
    if (latest->build()) info.build = latest->build();
    info.notes = latest->notes();
  } else {
    info.version = updNonEmpty(asStringOrNull(field(value, "version")));
    info.build = updNonEmpty(asStringOrNull(field(value, "build")));
    info.notes = asString(field(value, "notes")).trimmed();
  }
  info.required = required;
  return info;
}

std::optional<QUrl> AppUpdateInfo::uri() const {
  if (!url) return std::nullopt;
  const QUrl parsed(url->trimmed(), QUrl::TolerantMode);
  // A valid result says nothing about the scheme; PlatformUpdater::open decides which ones may be
  // opened.
  if (!parsed.isValid() || parsed.isEmpty()) return std::nullopt;
  return parsed;
}

AppUpdateInfo AppUpdateInfo::copyWith(bool requiredNow, const std::optional<QString>& newVersion) const {
  AppUpdateInfo copy = *this;
  copy.required = requiredNow;
  if (newVersion) copy.version = newVersion;
  return copy;
}

QString AppUpdateInfo::toString() const {
  return QStringLiteral("AppUpdateInfo(%1, %2+%3, required: %4, %5)")
      .arg(method ? updateMethodKey(*method) : QStringLiteral("null"), version.value_or(QStringLiteral("null")),
           build.value_or(QStringLiteral("null")), required ? QStringLiteral("true") : QStringLiteral("false"),
           url.value_or(QStringLiteral("null")));
}

AppVersionCheck AppVersionCheck::fromJson(const Json& value, const QString& ownVersion) {
  AppVersionCheck check;
  const Json& latest = field(value, "latest");
  const Json& minimum = field(value, "minimum");
  if (latest.is_object()) check.latest = AppRelease::fromJson(latest);
  if (minimum.is_object()) check.minimum = AppRelease::fromJson(minimum);
  check.platform = asString(field(value, "platform"));
  check.distribution = asString(field(value, "distribution"));
  check.current = asString(field(value, "current"));
  if (check.current.isEmpty()) check.current = ownVersion;

  if (const std::optional<UpdateStatus> given = updateStatusFromJson(field(value, "status"))) {
    check.status = *given;
  } else {
    const std::optional<AppVersion> current = AppVersion::tryParse(check.current);
    const std::optional<AppVersion> least = check.minimum ? check.minimum->parsed() : std::nullopt;
    const std::optional<AppVersion> newest = check.latest ? check.latest->parsed() : std::nullopt;
    // The minimum is tested first: with 1.4.0 running, minimum 1.4.2 and latest 1.5.0 the answer
    // is required, while 1.4.2 running gives available. A current version that does not parse
    // gives ok.
    if (current && least && *current < *least)
      check.status = UpdateStatus::required;
    else if (!current || !newest)
      check.status = UpdateStatus::ok;
    else
      check.status = *current < *newest ? UpdateStatus::available : UpdateStatus::ok;
  }
  const Json& update = field(value, "update");
  if (update.is_object())
    check.update = AppUpdateInfo::fromJson(update, check.latest, check.status == UpdateStatus::required);
  check.message = updNonEmpty(asStringOrNull(field(value, "message")));
  return check;
}

AppVersionCheck AppVersionCheck::updateRequired(const Json& body, const QString& ownVersion) {
  Json object = asMap(body);
  // Overrides the body's own status, so fromJson compares no versions and marks the update package
  // required.
  object["status"] = "update_required";
  return fromJson(object, ownVersion);
}

std::optional<QString> AppVersionCheck::offerKey() const {
  // The key joins version and build, so 1.5.0+12 and 1.5.0+13 count as two offers.
  if (latest && !latest->version().isEmpty()) return latest->label();
  if (update && update->version && !update->version->isEmpty()) {
    if (update->build && !update->build->isEmpty()) return *update->version + u'+' + *update->build;
    return *update->version;
  }
  return std::nullopt;
}

}  // namespace tavro
