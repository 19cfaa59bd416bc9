// The account's plan data: its subscription of one source and status, the
// card on file and the invoices.
#include "demo/billing.h"

#include <mutex>
#include <optional>

#include "demo_accounts.h"

namespace tavro::fake {

Json demoSubscription(const std::string& source, const std::string& status, bool cancelAtPeriodEnd,
                      const std::string& periodEnd) {
  return {{"source", source},
          {"product", "tavro_pro"},
          {"interval", "month"},
          {"status", status},
          {"current_period_end", periodEnd},
          {"cancel_at_period_end", cancelAtPeriodEnd}};
}

namespace {

// A paid plan renews by card and has a few invoices; any other has nothing.
Json seededBilling(const Json& plan) {
  const std::string key = plan.is_object() ? plan.value("key", "free") : "free";
  const bool paid = key == "pro" || key == "max" || key == "max20" || key == "team" || key == "enterprise";
  if (!paid) return {{"plan", plan}, {"subscription", nullptr}, {"payment_method", nullptr}, {"invoices", Json::array()}};
  return {{"plan", plan},
          {"subscription", demoSubscription("stripe", "active")},
          {"payment_method", {{"brand", "visa"}, {"last4", "4242"}}},
          {"invoices",
           Json::array({{{"id", "in_3"}, {"date", "2026-12-15T12:00:00Z"}, {"amount", 25}, {"currency", "cad"},
                         {"status", "paid"}, {"url", "https://billing.tavro.app/invoices/in_3"},
                         {"description", "Tavro Pro"}},
                        {{"id", "in_2"}, {"date", "2026-11-15T12:00:00Z"}, {"amount", "12.50"}, {"currency", "CAD"},
                         {"status", "failed"}},
                        {{"id", "in_1"}, {"amount", 1234.5}, {"currency", "XOF"}, {"status", "open"}}})}};
}

}  // namespace

std::optional<Json> demoPlanOfAddress(const std::string& email) {
  for (const char* address : {"billing-stripe@tavro.app", "billing-manual@tavro.app", "billing-google@tavro.app"})
    if (email == address) return Json{{"key", "pro"}, {"name", "Pro"}};
  return std::nullopt;
}

namespace {

// Accounts signed up under these addresses hold a paid plan of each source,
// so that the plan page can be tried by hand: a card plan ending at the
// period's end, a plan granted by the team, a store plan past due.
std::optional<Json> billingOfSourceAddress(const std::string& email) {
  struct Kind {
    const char* email;
    const char* source;
    const char* status;
    bool cancelAtPeriodEnd;
  };
  static const Kind kKinds[] = {{"billing-stripe@tavro.app", "stripe", "active", true},
                                {"billing-manual@tavro.app", "manual", "active", false},
                                {"billing-google@tavro.app", "google", "past_due", false}};
  for (const Kind& kind : kKinds) {
    if (email != kind.email) continue;
    Json billing = seededBilling(*demoPlanOfAddress(email));
    billing["subscription"] = demoSubscription(kind.source, kind.status, kind.cancelAtPeriodEnd);
    if (std::string(kind.source) == "manual") billing["subscription"]["current_period_end"] = nullptr;
    if (std::string(kind.source) != "stripe") billing["payment_method"] = nullptr;
    return billing;
  }
  return std::nullopt;
}

}  // namespace

}  // namespace tavro::fake

TAVRO_FAKE_MODULE(billing) {
  using namespace tavro::fake;
  svc.serviceRoute("GET", "/api/billing", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    // Guests have no plan data.
    if (a.accounts[*id].user.value("is_guest", false)) return Response::error(404, "not_found", "No plan data.");
    BillingDemo& billing = svc.state().slot<BillingDemo>();
    if (auto it = billing.byAccount.find(*id); it != billing.byAccount.end()) return Response::json(it->second);
    const Json& user = a.accounts[*id].user;
    const auto email = user.find("email");
    if (email != user.end() && email->is_string())
      if (auto bySource = billingOfSourceAddress(email->get<std::string>())) return Response::json(*bySource);
    return Response::json(seededBilling(demoUsageOf(a, *id).value("plan", Json::object())));
  });
}
