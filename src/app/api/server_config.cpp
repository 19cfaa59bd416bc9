/*
 * Decides which base URL requests should use and remembers an elected mirror across runs. The
 * constructor restores a stored mirror, `url` and `failoverCandidates` read it, and `electMirror`
 * replaces it, stores it and signals the change. Addresses are compared as text, which is why the
 * stored and elected ones pass through `normalize` first.
 */
#include "api/server_config.h"

#include <QUrl>

#include "util/preferences.h"

namespace tavro {

namespace {
ServerConfig* installedConfig = nullptr;
}

ServerConfig::ServerConfig(Preferences& preferences, BuildSettings build, QObject* parent)
    : QObject(parent), preferences_(preferences), build_(std::move(build)) {
  // A later instance works but is not returned by `instance`, and does not take over when the
  // first is destroyed.
  if (!installedConfig) installedConfig = this;
  if (!failoverEnabled()) return;
  const auto stored = preferences_.getString(QLatin1String(kMirrorKey));
  const auto remembered = stored ? normalize(*stored) : std::nullopt;
  // A stored mirror counts only while the build settings still list it, and the default is not
  // held as a mirror.
  if (remembered && knownBases().contains(*remembered) && *remembered != defaultBase()) mirror_ = remembered;
}

ServerConfig::~ServerConfig() {
  if (installedConfig == this) installedConfig = nullptr;
}

ServerConfig* ServerConfig::instance() { return installedConfig; }

std::optional<QString> ServerConfig::normalize(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (!t.contains(QLatin1String("://"))) t.prepend(QLatin1String("http://"));
  while (t.endsWith(u'/')) t.chop(1);
  const QUrl url(t, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme != u"http" && scheme != u"https") return std::nullopt;
  if (url.hasQuery() || url.hasFragment()) return std::nullopt;
  return t;
}

QString ServerConfig::builtInDefault(const BuildSettings& build) {
  if (auto o = normalize(build.apiBaseUrl)) return *o;
  return normalize(build.defaultBaseUrl).value_or(build.defaultBaseUrl);
}

QStringList ServerConfig::configuredMirrors(const BuildSettings& build) {
  const QString base = normalize(build.defaultBaseUrl).value_or(build.defaultBaseUrl);
  QStringList out;
  for (const QString& piece : build.apiMirrors.split(u',')) {
    const auto mirror = normalize(piece);
    // With default A, the list "A,B,,B" gives just B.
    if (!mirror || *mirror == base || out.contains(*mirror)) continue;
    out.append(*mirror);
  }
  return out;
}

QString ServerConfig::defaultBase() const { return normalize(build_.defaultBaseUrl).value_or(build_.defaultBaseUrl); }

std::optional<QString> ServerConfig::overrideBase() const { return normalize(build_.apiBaseUrl); }

bool ServerConfig::failoverEnabled() const {
  const auto o = overrideBase();
  // An override equal to the default keeps fail-over on; a different one turns it off.
  return !o || *o == defaultBase();
}

QStringList ServerConfig::knownBases() const { return QStringList{defaultBase()} + configuredMirrors(build_); }

QString ServerConfig::url() const {
  if (const auto o = overrideBase()) return *o;
  if (mirror_ && failoverEnabled()) return *mirror_;
  return defaultBase();
}

QStringList ServerConfig::failoverCandidates() const {
  if (!failoverEnabled()) return {};
  const auto o = overrideBase();
  QStringList out{o ? *o : mirror_ ? *mirror_ : defaultBase(), defaultBase()};
  out += configuredMirrors(build_);
  // Without an override, default A, elected B and mirrors B and C give B, A, B, C, which becomes
  // B, A, C.
  out.removeDuplicates();  // keeps the first of each
  return out;
}

QCoro::Task<> ServerConfig::electMirror(QString baseUrl) {
  if (!failoverEnabled()) co_return;
  const auto base = normalize(baseUrl);
  if (!base || !knownBases().contains(*base) || *base == url()) co_return;
  // Electing the default is recorded as the absence of a mirror, in memory and in the preferences.
  if (*base == defaultBase()) {
    mirror_.reset();
    preferences_.remove(QLatin1String(kMirrorKey));
  } else {
    mirror_ = base;
    preferences_.setString(QLatin1String(kMirrorKey), *base);
  }
  emit changed();
}

bool ServerConfig::save(const QString&) { return false; }

}  // namespace tavro

#include "moc_server_config.cpp"
