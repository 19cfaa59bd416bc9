#pragma once
// The version check's records: the version number and its order, the release
// descriptions, the update package, and the whole verdict. Immutable values
// read leniently from JSON.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>
#include <optional>

#include "models/json.h"

namespace tavro {

/// A comparable version number: numeric components and a build.
/// The largest version component read; a larger one refuses the version.
inline constexpr qint64 kMaxVersionPart = 999'999'999;
/// The largest build number read; a larger one counts as none.
inline constexpr qint64 kMaxVersionBuild = 999'999'999'999;
/// The longest version text shown.
inline constexpr qsizetype kMaxVersionText = 64;

class AppVersion {
 public:
  /// Nothing when no component parses, or when one goes past
  /// kMaxVersionPart. A given build of 0 to kMaxVersionBuild wins over the
  /// digits after "+".
  static std::optional<AppVersion> tryParse(const QString& text, const std::optional<QString>& build = std::nullopt);

  const QVector<qint64>& parts() const { return parts_; }
  qint64 build() const { return build_; }
  /// The components joined with ".".
  QString name() const;
  /// name "+" build.
  QString toString() const;

  /// -1, 0 or 1; missing components count as 0, then the builds decide.
  int compareTo(const AppVersion& other) const;
  friend bool operator==(const AppVersion& a, const AppVersion& b) { return a.compareTo(b) == 0; }
  friend bool operator<(const AppVersion& a, const AppVersion& b) { return a.compareTo(b) < 0; }

 private:
  AppVersion(QVector<qint64> parts, qint64 build) : parts_(std::move(parts)), build_(build) {}
  QVector<qint64> parts_;
  qint64 build_ = 0;
};

size_t qHash(const AppVersion& version, size_t seed = 0);

/// One release as the service describes it.
class AppRelease {
 public:
  static AppRelease fromJson(const Json& value);

  const QString& version() const { return version_; }
  const std::optional<QString>& build() const { return build_; }
  const QString& notes() const { return notes_; }
  /// "1.5.0+12": the identity of an offer.
  QString label() const;
  /// "1.5.0 (12)": what the person sees.
  QString display() const;
  std::optional<AppVersion> parsed() const { return AppVersion::tryParse(version_, build_); }

 private:
  QString joined(const QString& before, const QString& after) const;
  QString version_;
  std::optional<QString> build_;
  QString notes_;
};

/// A version the service offers as the screens show it, "1.5.0 (12)" as
/// `AppRelease::display` words it, controls visible: nothing when the version
/// is longer than kMaxVersionText or does not parse; without the build when
/// that is not a whole number from 0 to kMaxVersionBuild.
std::optional<QString> shownVersion(const QString& version, const std::optional<QString>& build);

/// How the service wants the update installed.
enum class UpdateMethod { inApp, store, sparkle, winsparkle, msix, appimage, download, reload };
std::optional<UpdateMethod> updateMethodFromJson(const Json& value);
QString updateMethodKey(UpdateMethod method);

/// The verdict.
enum class UpdateStatus { ok, available, required };
std::optional<UpdateStatus> updateStatusFromJson(const Json& value);
QString updateStatusKey(UpdateStatus status);

/// How to obtain an update package.
class AppUpdateInfo {
 public:
  AppUpdateInfo() = default;
  /// `latest`: the reply's latest release, whose version, build and notes win.
  static AppUpdateInfo fromJson(const Json& value, const std::optional<AppRelease>& latest, bool required);

  std::optional<UpdateMethod> method;
  std::optional<QString> url;
  std::optional<QString> feedUrl;
  std::optional<QString> sha256;
  std::optional<qint64> size;
  std::optional<QString> signature;
  std::optional<QString> version;
  std::optional<QString> build;
  QString notes;
  bool required = false;

  /// `url` parsed leniently; nothing when absent or unparsable.
  std::optional<QUrl> uri() const;
  AppUpdateInfo copyWith(bool required, const std::optional<QString>& version = std::nullopt) const;
  QString toString() const;
};

/// The whole reply of a version check.
class AppVersionCheck {
 public:
  /// `ownVersion`: the program's version text, for a missing "current".
  static AppVersionCheck fromJson(const Json& value, const QString& ownVersion);
  /// The record of an answer that demands an update (a 426 body).
  static AppVersionCheck updateRequired(const Json& body, const QString& ownVersion);

  UpdateStatus status = UpdateStatus::ok;
  QString platform;
  QString distribution;
  QString current;
  std::optional<AppRelease> latest;
  std::optional<AppRelease> minimum;
  std::optional<AppUpdateInfo> update;
  std::optional<QString> message;

  /// What is being offered: the latest release's label, else the update's
  /// version (with "+" build).
  std::optional<QString> offerKey() const;
};

}  // namespace tavro
