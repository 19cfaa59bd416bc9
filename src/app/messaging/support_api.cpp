/*
 * Turns support requests into HTTP calls and their JSON answers into ticket records. The public
 * methods are ordinary functions: they build the request and start the call, then hand its task to
 * ticketsOf() or oneTicketOf(), the coroutines that wait and parse. Only the synchronous part uses
 * the SupportApi object, so a caller may make the call on a temporary and await the task later; as
 * coroutines, these methods would read a destroyed `this`.
 */
#include "messaging/support_api.h"

#include "api/api_client.h"

// Requests are built before a coroutine starts, and coroutines await named
// tasks only (GCC 12 and co_await temporaries).

namespace tavro {

namespace {

const QByteArray kSupportGet("GET");
const QByteArray kSupportPost("POST");

QCoro::Task<QList<SupportTicket>> ticketsOf(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return SupportTicket::listFromJson(answer);
}

// Shared by reading, opening and replying, which all get the whole ticket back.
QCoro::Task<SupportTicket> oneTicketOf(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return SupportApi::ticketOf(answer);
}

QString ticketPath(qint64 number) { return QStringLiteral("/api/support/tickets/") + QString::number(number); }

}  // namespace

SupportTicket SupportApi::ticketOf(const Json& answer) { return SupportTicket::fromJson(field(answer, "ticket")); }

QCoro::Task<QList<SupportTicket>> SupportApi::supportTickets() {
  return ticketsOf(api_.callJson(kSupportGet, QStringLiteral("/api/support/tickets")));
}

QCoro::Task<SupportTicket> SupportApi::supportTicket(qint64 number) {
  return oneTicketOf(api_.callJson(kSupportGet, ticketPath(number)));
}

QCoro::Task<SupportTicket> SupportApi::openSupportTicket(QString subject, QString body) {
  Json request = {{"subject", toStd(subject)}, {"body", toStd(body)}};
  return oneTicketOf(api_.callJson(kSupportPost, QStringLiteral("/api/support/tickets"), std::move(request)));
}

QCoro::Task<SupportTicket> SupportApi::replySupportTicket(qint64 number, QString body) {
  Json request = {{"body", toStd(body)}};
  return oneTicketOf(api_.callJson(kSupportPost, ticketPath(number) + QStringLiteral("/messages"), std::move(request)));
}

}  // namespace tavro
