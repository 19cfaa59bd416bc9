#pragma once
// Device tools that this computer runs for a reply. Never read from JSON: the
// conversation engine builds them from the service's tool calls.

#include <QString>
#include <optional>

#include "models/json.h"

namespace tavro {

enum class DeviceActivityStatus {
  pendingConsent,  ///< waiting for the person's consent
  running,
  done,
  denied,  ///< the person refused
  failed,
  expired,  ///< the consent request timed out
};

class DeviceActivity {
 public:
  struct Data {
    /// The tool call id.
    QString id;
    QString name;
    DeviceActivityStatus status = DeviceActivityStatus::pendingConsent;
    /// The tool's arguments as received.
    Json input = Json::object();
    /// The result text or error text.
    std::optional<QString> output;
    std::optional<qint64> exitCode;
    /// The consent to this tool may be remembered.
    bool canRemember = false;
    bool operator==(const Data&) const = default;
  };
  DeviceActivity() = default;
  explicit DeviceActivity(Data data) : d_(std::move(data)) {}
  /// A new activity without output; only the read-only tools may be remembered.
  static DeviceActivity started(const QString& id, const QString& name, const Json& input, DeviceActivityStatus status);
  /// A copy with the new status; output and exit code replace theirs when given.
  DeviceActivity copyWith(DeviceActivityStatus status, const std::optional<QString>& output = {},
                          std::optional<qint64> exitCode = {}) const;

  const QString& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  DeviceActivityStatus status() const { return d_.status; }
  const Json& input() const { return d_.input; }
  const std::optional<QString>& output() const { return d_.output; }
  std::optional<qint64> exitCode() const { return d_.exitCode; }
  bool canRemember() const { return d_.canRemember; }
  /// The "command" input, as sent; shown, never run from here.
  std::optional<QString> command() const { return asStringOrNull(field(d_.input, "command")); }

  bool operator==(const DeviceActivity&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
