#pragma once
// SEAM for the organizations area until it lands: the least the project page
// needs of it, the person's organization and its name, read to offer sharing
// a project with it. The organizations work replaces this file with its own
// records and `OrganizationApi`, keeping `organization()`.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

#include "models/json.h"

namespace tavro {

class ApiClient;

/// The person's organization, as far as the project page reads it.
struct Organization {
  QString name;
};

/// The answer of GET /api/organization; membership, members and invitations
/// are the organizations area's.
struct OrganizationState {
  /// Nothing when the person belongs to no organization.
  std::optional<Organization> organization;
  static OrganizationState fromJson(const Json& value);
};

class OrganizationApi {
 public:
  explicit OrganizationApi(ApiClient& api) : api_(api) {}
  /// GET /api/organization. Throws ApiException.
  QCoro::Task<OrganizationState> organization();

 private:
  ApiClient& api_;
};

}  // namespace tavro
