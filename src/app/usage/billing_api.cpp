/*
 * Asks for the plan data with a GET and parses the JSON answer into a BillingInfo; a failed
 * request's exception passes on to the awaiting caller.
 */
#include "usage/billing_api.h"

#include "api/api_client.h"

namespace tavro {

namespace {

const QByteArray kBillingApiGet("GET");

QCoro::Task<BillingInfo> billingApiReadBilling(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return BillingInfo::fromJson(answer);
}

}  // namespace

QCoro::Task<BillingInfo> BillingApi::billing() { return billingApiReadBilling(api_.request(kBillingApiGet, QStringLiteral("/api/billing"))); }

}  // namespace tavro
