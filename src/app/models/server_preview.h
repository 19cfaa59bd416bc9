#pragma once
// A server preview: the files of one assistant reply running on a temporary
// machine of the service, reached through an address the service hands out.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <chrono>
#include <optional>
#include <utility>

#include "models/enum_keys.h"
#include "models/json.h"

namespace tavro {

/// In this order: failed and stopped are the states after ready, stopped alone is final.
enum class ServerPreviewStatus { starting, ready, failed, stopped };
enum class ServerPreviewMode { web, terminal, desktop };

template <>
struct EnumKeys<ServerPreviewStatus> {
  static constexpr std::array<std::pair<ServerPreviewStatus, std::string_view>, 4> table{
      {{ServerPreviewStatus::starting, "starting"},
       {ServerPreviewStatus::ready, "ready"},
       {ServerPreviewStatus::failed, "failed"},
       {ServerPreviewStatus::stopped, "stopped"}}};
};

template <>
struct EnumKeys<ServerPreviewMode> {
  static constexpr std::array<std::pair<ServerPreviewMode, std::string_view>, 3> table{
      {{ServerPreviewMode::web, "web"}, {ServerPreviewMode::terminal, "terminal"}, {ServerPreviewMode::desktop, "desktop"}}};
};

/// A preview address: an http or https address with a host, trimmed; nothing otherwise.
std::optional<QUrl> previewAddress(const Json& value);

/// Why a session failed.
struct ServerPreviewError {
  QString code;
  std::optional<QString> message;
  /// A finer cause under the code.
  std::optional<QString> reason;
  /// Nothing without a code.
  static std::optional<ServerPreviewError> tryParse(const Json& value);
  bool operator==(const ServerPreviewError&) const = default;
};

/// What the session costs.
struct ServerPreviewUsage {
  qint64 seconds = 0;
  /// Free preview seconds left today.
  qint64 freeSecondsLeft = 0;
  bool paidWithCredits = false;
  static ServerPreviewUsage fromJson(const Json& value);
  bool operator==(const ServerPreviewUsage&) const = default;
};

class ServerPreview {
 public:
  struct Data {
    QString id;
    ServerPreviewStatus status = ServerPreviewStatus::starting;
    /// The stage of a starting session.
    std::optional<QString> step;
    QString stack;
    std::optional<QString> framework;
    std::optional<QString> language;
    std::optional<ServerPreviewMode> mode;
    std::optional<QString> templateName;
    QString engine = QStringLiteral("server");
    std::optional<QString> conversationId;
    /// The reply whose files the session runs.
    std::optional<QString> messageId;
    /// Only while ready.
    std::optional<QUrl> url;
    std::optional<ServerPreviewError> error;
    QStringList warnings;
    std::optional<QString> stopReason;
    /// The session's output lines.
    QStringList log;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> readyAt;
    /// 10 to 120; 30 for anything else.
    qint64 heartbeatSeconds = 30;
    ServerPreviewUsage usage;
    bool operator==(const Data&) const = default;
  };

  explicit ServerPreview(Data data) : d_(std::move(data)) {}
  /// Nothing without an id (a value that is not an object included).
  static std::optional<ServerPreview> tryParse(const Json& value);

  const QString& id() const { return d_.id; }
  ServerPreviewStatus status() const { return d_.status; }
  const std::optional<QString>& step() const { return d_.step; }
  const QString& stack() const { return d_.stack; }
  const std::optional<QString>& framework() const { return d_.framework; }
  const std::optional<QString>& language() const { return d_.language; }
  std::optional<ServerPreviewMode> mode() const { return d_.mode; }
  const std::optional<QString>& templateName() const { return d_.templateName; }
  const QString& engine() const { return d_.engine; }
  const std::optional<QString>& conversationId() const { return d_.conversationId; }
  const std::optional<QString>& messageId() const { return d_.messageId; }
  const std::optional<QUrl>& url() const { return d_.url; }
  const std::optional<ServerPreviewError>& error() const { return d_.error; }
  const QStringList& warnings() const { return d_.warnings; }
  const std::optional<QString>& stopReason() const { return d_.stopReason; }
  const QStringList& log() const { return d_.log; }
  const std::optional<QDateTime>& startedAt() const { return d_.startedAt; }
  const std::optional<QDateTime>& readyAt() const { return d_.readyAt; }
  qint64 heartbeatSeconds() const { return d_.heartbeatSeconds; }
  std::chrono::seconds heartbeatInterval() const { return std::chrono::seconds(d_.heartbeatSeconds); }
  const ServerPreviewUsage& usage() const { return d_.usage; }

  /// Stopped, without an address; the stop reason replaced when one is given.
  ServerPreview closed(std::optional<QString> reason = std::nullopt) const;

  bool operator==(const ServerPreview&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
