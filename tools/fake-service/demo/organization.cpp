// The person's organization, as far as the project page reads it: accounts
// on a team or enterprise plan belong to one.
#include <mutex>

#include "demo_accounts.h"
#include "fake_service.h"

TAVRO_FAKE_MODULE(organization) {
  using namespace tavro::fake;
  svc.serviceRoute("GET", "/api/organization", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    if (!demoAccountFor(svc, request)) return demoUnauthenticated();
    const Json plan = a.usage.value("plan", Json::object());
    const std::string key = plan.is_object() ? plan.value("key", "") : "";
    if (key == "team" || key == "enterprise")
      return Response::json({{"organization", {{"id", "org_1"}, {"name", "Studio Nord"}}}});
    return Response::json({{"organization", nullptr}});
  });
}
