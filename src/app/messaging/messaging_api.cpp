/*
 * Sends the messaging requests through ApiClient and turns their answers into records. Each public
 * method is a plain function that builds the path, starts the call and passes its task to a
 * file-local coroutine, which awaits it and parses or drops the answer.
 */
#include "messaging/messaging_api.h"

#include "api/api_client.h"
#include "api/api_exception.h"

// Requests are built before a coroutine starts, and coroutines await named
// tasks only (GCC 12 and co_await temporaries).

namespace tavro {

namespace {

const QByteArray kMessagingGet("GET");
const QByteArray kMessagingPost("POST");
const QByteArray kMessagingDelete("DELETE");

QCoro::Task<MessagingOverview> overviewOf(QCoro::Task<Json> call) {
  // The task was taken by value, so it lives in the coroutine's frame for as long as the wait
  // lasts.
  const Json answer = co_await std::move(call);
  co_return MessagingOverview::fromJson(answer);
}

QCoro::Task<MessagingLink> linkOf(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  MessagingLink link = MessagingLink::fromJson(answer);
  // Checked before the link is returned, so a caller never receives an address that isMessagingUrl
  // turns down.
  if (!MessagingLink::isMessagingUrl(link.url())) throw ApiException::invalidResponse(201);
  co_return link;
}

// Drops only the answer; an exception from the call still reaches whoever awaits this task.
QCoro::Task<> messagingIgnoring(QCoro::Task<Json> call) { co_await std::move(call); }

QString channelPath(const QString& channel) { return QStringLiteral("/api/messaging/") + ApiClient::segment(channel); }

}  // namespace

QCoro::Task<MessagingOverview> MessagingApi::messaging() {
  return overviewOf(api_.callJson(kMessagingGet, QStringLiteral("/api/messaging")));
}

QCoro::Task<MessagingLink> MessagingApi::messagingLink(QString channel) {
  return linkOf(api_.callJson(kMessagingPost, channelPath(channel) + QStringLiteral("/link")));
}

QCoro::Task<> MessagingApi::unlinkMessaging(QString channel) {
  return messagingIgnoring(api_.callJson(kMessagingDelete, channelPath(channel)));
}

}  // namespace tavro
