#pragma once
// The account's plan data in the fake service: what tests script and what
// each account holds.

#include <map>
#include <optional>
#include <string>

#include "fake_service.h"

namespace tavro::fake {

/// The slot in `FakeService::state()`; touch it while holding `state().lock()`.
struct BillingDemo {
  /// The "/api/billing" answer by account id; an account without one gets
  /// the plan of the usage answer with the seeded data of that plan.
  std::map<std::string, Json> byAccount;
};

/// A subscription of `source` ("stripe", "manual", "google", …) with `status`.
Json demoSubscription(const std::string& source, const std::string& status, bool cancelAtPeriodEnd = false,
                      const std::string& periodEnd = "2027-01-15T12:00:00Z");

/// The paid plan of an account signed up under one of the addresses whose
/// plan data is of a given source, so that every answer names the same plan.
std::optional<Json> demoPlanOfAddress(const std::string& email);

}  // namespace tavro::fake
