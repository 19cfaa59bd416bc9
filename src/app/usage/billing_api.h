#pragma once
// The account's plan data: "/api/billing".

#include <qcoro/qcorotask.h>

#include "usage/billing_records.h"

namespace tavro {

class ApiClient;

class BillingApi {
 public:
  explicit BillingApi(ApiClient& api) : api_(api) {}

  QCoro::Task<BillingInfo> billing();

 private:
  ApiClient& api_;
};

}  // namespace tavro
