#pragma once
// The messaging channels of the service: the overview, a pairing link for a
// channel, and unlinking it.

#include <QString>

#include <qcoro/qcorotask.h>

#include "messaging/messaging_records.h"

namespace tavro {

class ApiClient;

class MessagingApi {
 public:
  explicit MessagingApi(ApiClient& api) : api_(api) {}

  QCoro::Task<MessagingOverview> messaging();
  /// Fails as an invalid response (status 201) when the address is not a
  /// messaging service's https link.
  QCoro::Task<MessagingLink> messagingLink(QString channel);
  QCoro::Task<> unlinkMessaging(QString channel);

 private:
  ApiClient& api_;
};

}  // namespace tavro
