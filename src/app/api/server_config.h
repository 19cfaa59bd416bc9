#pragma once
// The service's address: the built-in default, an override, configured mirrors
// and the mirror elected when the current address stopped answering.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "api/build_settings.h"

namespace tavro {

class Preferences;

class ServerConfig : public QObject {
  Q_OBJECT
  /// The current base URL.
  Q_PROPERTY(QString url READ url NOTIFY changed)

 public:
  static constexpr const char* kMirrorKey = "tavro.server_mirror";

  /// Installs the process-wide instance (the first one made).
  explicit ServerConfig(Preferences& preferences, BuildSettings build = BuildSettings::compiled(),
                        QObject* parent = nullptr);
  ~ServerConfig() override;
  /// The configuration made at start-up, or null.
  static ServerConfig* instance();

  /// A clean base URL, or nothing.
  static std::optional<QString> normalize(const QString& text);
  /// The normalised override when set, else the default service base URL.
  static QString builtInDefault(const BuildSettings& build = BuildSettings::compiled());
  /// The mirror list, normalised, without the default and repeats.
  static QStringList configuredMirrors(const BuildSettings& build = BuildSettings::compiled());

  QString url() const;
  const std::optional<QString>& mirror() const { return mirror_; }
  /// The ordered addresses to try; empty when fail-over is off.
  QStringList failoverCandidates() const;
  /// Records an elected mirror.
  QCoro::Task<> electMirror(QString baseUrl);
  /// A custom server address is refused: always false, nothing changes.
  bool save(const QString& address);

 signals:
  void changed();

 private:
  QString defaultBase() const;
  std::optional<QString> overrideBase() const;
  bool failoverEnabled() const;
  QStringList knownBases() const;

  Preferences& preferences_;
  BuildSettings build_;
  std::optional<QString> mirror_;
};

}  // namespace tavro
