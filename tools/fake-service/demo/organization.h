#pragma once
// Organizations in the fake service: who belongs where, open invitations
// and the tokens of invitation links, for tests to script.

#include <map>
#include <string>
#include <vector>

#include "fake_service.h"

namespace tavro::fake {

struct DemoOrgMember {
  std::string accountId;
  std::string role;  ///< "owner", "admin", "member"
  std::string joinedAt = "2026-11-02T09:00:00Z";
  /// The account's plan before it joined, given back when it leaves; null: it
  /// joined without a plan change (seeded members, the creator).
  Json planBefore = nullptr;
};

struct DemoInvitation {
  std::string id;
  std::string token;
  std::string email;
  std::string role = "member";
  std::string inviterName;  ///< empty: no inviter sent
  /// "valid", "expired", "accepted", "revoked", …
  std::string status = "valid";
  std::string expiresAt = "2027-01-20T12:00:00Z";
};

struct DemoOrganization {
  std::string id;
  std::string name;
  std::string plan = "team";
  std::string status = "pending_payment";
  int seats = 5;
  /// "stripe", "manual" (billing handled by the service: adding seats is refused with "managed_billing"), …
  std::string provider = "stripe";
  std::vector<DemoOrgMember> members;
  std::vector<DemoInvitation> invitations;
  Json invoices = Json::array();
};

/// The slot in `FakeService::state()`; touch it while holding `state().lock()`.
struct OrganizationDemo {
  std::map<std::string, DemoOrganization> organizations;  ///< by id
  /// The lowest seat count of a creation.
  int minSeats = 5;
  int next = 1;
  bool seeded = false;
};

/// The seeded state: the organization "Studio Nord" (id "org_seed", 5 seats,
/// all taken but one, owned by an account of its own) with the link tokens
/// "invite-valid" (for demo@tavro.app, from Camille), "invite-expired",
/// "invite-accepted", "invite-revoked" and "invite-other" (for
/// someone@else.example).
OrganizationDemo& organizationDemo(FakeService& svc);

}  // namespace tavro::fake
