/*
 * Starts replies and fetches a message's archive by handing the whole request to `ApiClient`.
 * These are plain functions, not coroutines: the body and path are built during the call, and the
 * client's own task is returned unawaited. The parameters are gone once the function returns, so
 * nothing handed on may refer to them.
 */
#include "api/message_api.h"

#include "api/api_client.h"
#include "api/message_stream.h"
#include "models/enum_keys.h"

namespace tavro {

namespace {

// Both keys are left out rather than sent as null or false, so the service sees them only when
// they were asked for.
void addReplyOptions(Json& body, const std::optional<Json>& workspace, bool research) {
  if (workspace) body["workspace"] = *workspace;
  if (research) body["research"] = true;
}

}  // namespace

QCoro::Task<std::unique_ptr<MessageStream>> MessageApi::sendMessage(QString conversationId, SendMessageArgs args) {
  Json body = {{"content", toStd(args.content)}, {"tier", keyJson(args.tier)}};
  // An empty list sends no `attachments` key at all.
  if (!args.attachments.isEmpty()) body["attachments"] = toJson(args.attachments);
  addReplyOptions(body, args.workspace, args.research);
  return api_.openStream(QStringLiteral("/api/conversations/%1/messages").arg(ApiClient::segment(conversationId)),
                         std::move(body));
}

QCoro::Task<std::unique_ptr<MessageStream>> MessageApi::editMessage(QString messageId, EditMessageArgs args) {
  Json body = {{"content", toStd(args.content)}, {"tier", keyJson(args.tier)}};
  addReplyOptions(body, args.workspace, args.research);
  return api_.openStream(QStringLiteral("/api/messages/%1/edit").arg(ApiClient::segment(messageId)), std::move(body));
}

QCoro::Task<std::unique_ptr<MessageStream>> MessageApi::retryMessage(QString messageId, RetryMessageArgs args) {
  Json body = {{"tier", keyJson(args.tier)}};
  addReplyOptions(body, args.workspace, args.research);
  return api_.openStream(QStringLiteral("/api/messages/%1/retry").arg(ApiClient::segment(messageId)), std::move(body));
}

QCoro::Task<QByteArray> MessageApi::creationZip(QString messageId) {
  return api_.download(QStringLiteral("/api/messages/%1/creation.zip").arg(ApiClient::segment(messageId)));
}

}  // namespace tavro
