#pragma once
// Conversations with the support team: the list, one thread, a new ticket
// and a reply.

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include "messaging/support_records.h"

namespace tavro {

class ApiClient;

class SupportApi {
 public:
  explicit SupportApi(ApiClient& api) : api_(api) {}

  QCoro::Task<QList<SupportTicket>> supportTickets();
  QCoro::Task<SupportTicket> supportTicket(qint64 number);
  QCoro::Task<SupportTicket> openSupportTicket(QString subject, QString body);
  QCoro::Task<SupportTicket> replySupportTicket(qint64 number, QString body);

  /// The ticket of a single-ticket answer (under "ticket"; else an empty one).
  static SupportTicket ticketOf(const Json& answer);

 private:
  ApiClient& api_;
};

}  // namespace tavro
