/*
 * Turns the service's JSON for a preview session into value objects and makes the stopped copy of
 * one. ServerPreview::tryParse reads the fields one by one, so that only an id that can't be read
 * discards the whole answer, while a bad status, address or heartbeat falls back on its own. The
 * address is handed on only for a ready session, and closed() keeps that rule by dropping it.
 */
#include "models/server_preview.h"

namespace tavro {

namespace {

qint64 heartbeatOf(const Json& value) {
  const std::optional<qint64> seconds = asIntOrNull(value);
  // A value out of range is replaced, not moved to the nearest bound: 5 and 300 both give 30,
  // while 10 and 120 are kept.
  if (!seconds || *seconds < 10 || *seconds > 120) return 30;
  return *seconds;
}

}  // namespace

std::optional<QUrl> previewAddress(const Json& value) {
  const std::optional<QString> text = asStringOrNull(value);
  if (!text) return std::nullopt;
  const QUrl address(text->trimmed(), QUrl::StrictMode);
  // A valid address can still lack a host, as the relative "app/1" does, so the host is tested
  // apart.
  if (!address.isValid() || address.host().isEmpty()) return std::nullopt;
  const QString scheme = address.scheme().toLower();
  if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return std::nullopt;
  return address;
}

std::optional<ServerPreviewError> ServerPreviewError::tryParse(const Json& value) {
  std::optional<QString> code = asStringOrNull(field(value, "code"));
  if (!code) return std::nullopt;
  return ServerPreviewError{std::move(*code), asStringOrNull(field(value, "message")),
                            asStringOrNull(field(value, "reason"))};
}

ServerPreviewUsage ServerPreviewUsage::fromJson(const Json& value) {
  return {asInt(field(value, "seconds")), asInt(field(value, "free_seconds_left")),
          strictFlag(field(value, "paid_with_credits"))};
}

std::optional<ServerPreview> ServerPreview::tryParse(const Json& value) {
  std::optional<QString> id = asStringOrNull(field(value, "id"));
  if (!id) return std::nullopt;
  // An unknown status counts as starting. The session is kept, but the url below follows this
  // value, so it gets no address even if the answer carries one.
  const ServerPreviewStatus status =
      fromKey<ServerPreviewStatus>(field(value, "status")).value_or(ServerPreviewStatus::starting);
  return ServerPreview(Data{
      .id = std::move(*id),
      .status = status,
      .step = asStringOrNull(field(value, "step")),
      .stack = asString(field(value, "stack")),
      .framework = asStringOrNull(field(value, "framework")),
      .language = asStringOrNull(field(value, "language")),
      .mode = fromKey<ServerPreviewMode>(field(value, "mode")),
      .templateName = asStringOrNull(field(value, "template")),
      .engine = asString(field(value, "engine"), QStringLiteral("server")),
      .conversationId = asStringOrNull(field(value, "conversation_id")),
      .messageId = asStringOrNull(field(value, "message_id")),
      .url = status == ServerPreviewStatus::ready ? previewAddress(field(value, "url")) : std::nullopt,
      .error = ServerPreviewError::tryParse(field(value, "error")),
      .warnings = asStringList(field(value, "warnings")),
      .stopReason = asStringOrNull(field(value, "stop_reason")),
      .log = asStringList(field(value, "log")),
      .startedAt = asDate(field(value, "started_at")),
      .readyAt = asDate(field(value, "ready_at")),
      .heartbeatSeconds = heartbeatOf(field(value, "heartbeat_seconds")),
      .usage = ServerPreviewUsage::fromJson(field(value, "usage")),
  });
}

ServerPreview ServerPreview::closed(std::optional<QString> reason) const {
  Data data = d_;
  data.status = ServerPreviewStatus::stopped;
  data.url = std::nullopt;
  // Without a new reason the copied one stays, so closing a stopped preview again does not erase
  // why it stopped.
  if (reason) data.stopReason = std::move(reason);
  return ServerPreview(std::move(data));
}

}  // namespace tavro
