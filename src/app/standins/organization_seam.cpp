/*
 * Fetches the person's organization and reduces the JSON answer to an optional name. A request
 * failure passes through the coroutine to whoever awaits it.
 */
#include "standins/organization_seam.h"

#include "api/api_client.h"

namespace tavro {

OrganizationState OrganizationState::fromJson(const Json& value) {
  OrganizationState state;
  const Json& organization = field(value, "organization");
  // Anything but an object, such as null, leaves the optional empty, meaning no organization.
  if (organization.is_object()) state.organization = Organization{.name = asString(field(organization, "name"))};
  return state;
}

QCoro::Task<OrganizationState> OrganizationApi::organization() {
  QCoro::Task<Json> call = api_.callJson("GET", QStringLiteral("/api/organization"));
  const Json answer = co_await std::move(call);
  co_return OrganizationState::fromJson(answer);
}

}  // namespace tavro
