#pragma once
// The desktop portal's colour-scheme setting ("color-scheme" in
// "org.freedesktop.appearance"), read once over D-Bus and then followed
// through its change signal. Qt 6.4 has no API for it.

#include <QDBusConnection>
#include <QObject>
#include <optional>

#include "util/settings_portal.h"

namespace tavro {

class PortalColorScheme : public QObject {
  Q_OBJECT

 public:
  explicit PortalColorScheme(QObject* parent = nullptr);

  /// Reads and follows the setting on this bus; a bus that is not connected
  /// leaves the answer unknown.
  void watch(QDBusConnection bus) { portal_.watch(bus); }
  /// The same on the session bus, where this session has one.
  void watchSessionBus() { portal_.watchSessionBus(); }

  /// Dark or light as the desktop asks; nothing without a portal or a preference.
  std::optional<bool> prefersDark() const { return dark_; }

  /// The setting's value, through any wrapping variants: 1 asks for dark,
  /// 2 for light, anything else for no preference.
  static std::optional<bool> fromValue(const QVariant& value);

 signals:
  void changed();

 private:
  void adopt(std::optional<bool> dark);

  SettingsPortal portal_;
  std::optional<bool> dark_;
};

}  // namespace tavro
