#pragma once
// The desktop portal's colour-scheme setting ("color-scheme" in
// "org.freedesktop.appearance"), read once over D-Bus and then followed
// through its change signal. Qt 6.4 has no API for it.

#include <QDBusConnection>
#include <QObject>
#include <optional>

class QDBusVariant;

namespace tavro {

class PortalColorScheme : public QObject {
  Q_OBJECT

 public:
  explicit PortalColorScheme(QObject* parent = nullptr);

  /// Reads and follows the setting on this bus; a bus that is not connected
  /// leaves the answer unknown.
  void watch(QDBusConnection bus);

  /// Whether this session has a bus to ask: its address is set, or the user
  /// bus exists. Without one, connecting would launch a bus on X11.
  static bool sessionBusKnown();

  /// Dark or light as the desktop asks; nothing without a portal or a preference.
  std::optional<bool> prefersDark() const { return dark_; }

  /// The setting's value, through any wrapping variants: 1 asks for dark,
  /// 2 for light, anything else for no preference.
  static std::optional<bool> fromValue(const QVariant& value);

 signals:
  void changed();

 private slots:
  void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  void read(QDBusConnection bus, const QString& method);
  void adopt(std::optional<bool> dark);

  std::optional<bool> dark_;
  bool followed_ = false;  // a change signal came: a late first answer is stale
};

}  // namespace tavro
