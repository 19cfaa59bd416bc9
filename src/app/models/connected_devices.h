#pragma once
// The devices signed in to the account.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/json.h"

namespace tavro {

class ConnectedDevice {
 public:
  struct Data {
    QString id;
    QString name;
    QString kind = QStringLiteral("app");
    std::optional<QDateTime> lastUsedAt;
    std::optional<QDateTime> createdAt;
    bool current = false;
    bool operator==(const Data&) const = default;
  };
  ConnectedDevice() = default;
  explicit ConnectedDevice(Data data) : d_(std::move(data)) {}
  static ConnectedDevice fromJson(const Json& value);
  /// The devices of an answer (a bare list or under "data"), without those
  /// lacking an id: the current one first, then by last use (or creation),
  /// newest first, devices with neither date last. At most
  /// kMaxListEntries + 1 are read: the one more tells that the list was cut.
  static QList<ConnectedDevice> listFromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  const QString& kind() const { return d_.kind; }
  const std::optional<QDateTime>& lastUsedAt() const { return d_.lastUsedAt; }
  const std::optional<QDateTime>& createdAt() const { return d_.createdAt; }
  bool current() const { return d_.current; }
  bool isWeb() const { return d_.kind == QLatin1String("web"); }

  bool operator==(const ConnectedDevice&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
