// Organizations: the person's own organization with its members and open
// invitations, its invoices, creation, leaving, and invitation links with
// their preview and acceptance. An account on a team or enterprise plan that
// belongs to none reads the seeded organization as a plain member.
#include "demo/organization.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <mutex>

#include "demo_accounts.h"

namespace tavro::fake {

namespace {

// Builds an invitation with the default role and expiry of the struct. An empty inviter is kept as
// it is and makes the preview send null for the inviter.
DemoInvitation orgDemoInvitation(const std::string& id, const std::string& token, const std::string& email,
                                 const std::string& status, const std::string& inviter = "Camille") {
  DemoInvitation invitation;
  invitation.id = id;
  invitation.token = token;
  invitation.email = email;
  invitation.status = status;
  invitation.inviterName = inviter;
  return invitation;
}

// The organization the account belongs to, if any.
DemoOrganization* orgDemoOf(OrganizationDemo& demo, const std::string& accountId, DemoOrgMember** membership) {
  // The map is walked in id order and the first membership found wins. Both pointers lead into the
  // stored data: adding or removing members can invalidate the membership pointer, and erasing the
  // organization invalidates both.
  for (auto& [id, organization] : demo.organizations) {
    for (DemoOrgMember& member : organization.members) {
      if (member.accountId != accountId) continue;
      if (membership) *membership = &member;
      return &organization;
    }
  }
  return nullptr;
}

// Counts the invitations that still hold a seat. Expired, accepted and revoked ones stay in the
// list but are left out.
int orgDemoPending(const DemoOrganization& organization) {
  return int(std::count_if(organization.invitations.begin(), organization.invitations.end(),
                           [](const DemoInvitation& i) { return i.status == "valid"; }));
}

// The view that the read, create, rename and accept routes answer with. The caller's own
// membership is a separate argument because it need not be in the member list: an account that
// reads the seeded organization through its plan has none there.
Json orgDemoState(DemoAccounts& a, const DemoOrganization& organization, const DemoOrgMember& self) {
  Json members = Json::array();
  for (const DemoOrgMember& member : organization.members) {
    // Name and address are read from the account at each call, not stored with the member, so a
    // changed profile shows up here at once. An account without an address is sent with a null
    // email.
    const Json& user = a.accounts[member.accountId].user;
    members.push_back({{"user_id", member.accountId},
                       {"name", user.value("name", "")},
                       {"email", user.value("email", Json(nullptr))},
                       {"role", member.role},
                       {"joined_at", member.joinedAt},
                       {"usage", {{"messages_week", 12}, {"percent_week", 18}}}});
  }
  Json invitations = Json::array();
  for (const DemoInvitation& invitation : organization.invitations) {
    // The same condition as in orgDemoPending, so the length of this list equals the pending count
    // sent with the seats. For the freshly seeded Studio Nord that is 5 in total, 2 used and 2
    // pending.
    if (invitation.status != "valid") continue;
    invitations.push_back({{"id", invitation.id},
                           {"email", invitation.email},
                           {"role", invitation.role},
                           {"invited_at", "2026-12-01T10:00:00Z"},
                           {"expires_at", invitation.expiresAt}});
  }
  return {{"organization",
           {{"id", organization.id},
            {"name", organization.name},
            {"plan", organization.plan},
            {"status", organization.status},
            {"seats",
             {{"total", organization.seats},
              {"used", int(organization.members.size())},
              {"pending", orgDemoPending(organization)}}},
            {"billing",
             {{"provider", organization.provider},
              {"interval", "month"},
              {"current_period_end", "2027-01-15T12:00:00Z"},
              {"amount_per_seat_cents", 1500},
              {"currency", "CAD"}}}}},
          {"membership", {{"role", self.role}, {"joined_at", self.joinedAt}}},
          {"members", members},
          {"invitations", invitations}};
}

// "d***@tavro.app": the invited address as the service shows it.
std::string orgDemoHint(const std::string& email) {
  const size_t at = email.find('@');
  if (at == std::string::npos || at == 0) return "***";
  return email.substr(0, 1) + "***" + email.substr(at);
}

// Finds an invitation by the token of its link across all organizations, whatever its status, so
// the callers have to check the status themselves. The owner pointer is set only on a match.
DemoInvitation* orgDemoInvitationOf(OrganizationDemo& demo, const std::string& token, DemoOrganization** owner) {
  for (auto& [id, organization] : demo.organizations) {
    for (DemoInvitation& invitation : organization.invitations) {
      if (invitation.token != token) continue;
      if (owner) *owner = &organization;
      return &invitation;
    }
  }
  return nullptr;
}

// Joining puts the account on the organization's plan, which its /api/me and
// /api/usage name alike; the member keeps the plan it had.
void orgDemoJoinPlan(DemoAccounts& a, DemoOrgMember& member, const std::string& plan) {
  Json& user = a.accounts[member.accountId].user;
  // An account without a plan is remembered as being on the free one, so planBefore is not left
  // null after a join. That matters because orgDemoLeavePlan takes null to mean that there is
  // nothing to give back.
  member.planBefore = user.value("plan", Json({{"key", "free"}, {"name", "Free"}}));
  std::string name = plan;
  // The display name is the key with a capital first letter: "team" gives "Team". The cast is
  // needed because std::toupper is undefined for negative char values.
  if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  user["plan"] = {{"key", plan}, {"name", name}};
}

// Leaving (or being removed) gives the account its plan from before it joined.
void orgDemoLeavePlan(DemoAccounts& a, const DemoOrgMember& member) {
  // Seeded members and creators joined without a plan change, so leaving must not touch the plan
  // they have.
  if (member.planBefore.is_null()) return;
  a.accounts[member.accountId].user["plan"] = member.planBefore;
}

}  // namespace

// Returns the shared state and fills it on the first call. The seeded flag lives in the state
// itself, so later calls keep what requests have changed, and an organization deleted since then
// does not come back. The function takes no lock; its callers hold the state lock already.
OrganizationDemo& organizationDemo(FakeService& svc) {
  OrganizationDemo& demo = svc.state().slot<OrganizationDemo>();
  if (demo.seeded) return demo;
  demo.seeded = true;
  DemoAccounts& a = demoAccounts(svc);
  // The seeded members need real accounts, because orgDemoState looks up each member's name and
  // address by account id.
  const std::string owner = demoAddAccount(a, "camille@studionord.example", "", "Camille Roy");
  const std::string second = demoAddAccount(a, "ines@studionord.example", "", "Inès Diallo");
  DemoOrganization nord;
  nord.id = "org_seed";
  nord.name = "Studio Nord";
  nord.status = "active";
  nord.seats = 5;
  // Only the account and the role are given; the joining date and the null planBefore come from
  // the struct's defaults.
  nord.members = {{owner, "owner"}, {second, "member"}};
  nord.invitations = {orgDemoInvitation("inv_1", "invite-valid", "demo@tavro.app", "valid"),
                      orgDemoInvitation("inv_2", "invite-expired", "demo@tavro.app", "expired"),
                      orgDemoInvitation("inv_3", "invite-accepted", "demo@tavro.app", "accepted"),
                      orgDemoInvitation("inv_4", "invite-revoked", "demo@tavro.app", "revoked"),
                      orgDemoInvitation("inv_5", "invite-other", "someone@else.example", "valid", "")};
  nord.invoices = Json::array({{{"id", "in_org_2"}, {"date", "2026-12-01T12:00:00Z"}, {"amount", 75},
                                {"currency", "CAD"}, {"status", "paid"}},
                               {{"id", "in_org_1"}, {"date", "2026-11-01T12:00:00Z"}, {"amount", 75},
                                {"currency", "CAD"}, {"status", "paid"}}});
  demo.organizations[nord.id] = nord;
  DemoOrganization full;
  full.id = "org_full";
  full.name = "Atelier Plein";
  full.status = "active";
  full.seats = 1;
  full.members = {{owner, "owner"}};
  full.invitations = {orgDemoInvitation("inv_6", "invite-full", "demo@tavro.app", "valid")};
  demo.organizations[full.id] = full;
  return demo;
}

}  // namespace tavro::fake

TAVRO_FAKE_MODULE(organization) {
  using namespace tavro::fake;
  // Answers in three ways: the caller's own organization, the seeded one for an account whose plan
  // is a team or enterprise plan, or nulls for everybody else.
  svc.serviceRoute("GET", "/api/organization", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    OrganizationDemo& demo = organizationDemo(svc);
    DemoOrgMember* self = nullptr;
    if (DemoOrganization* organization = orgDemoOf(demo, *id, &self))
      return Response::json(orgDemoState(a, *organization, *self));
    const Json plan = demoUsageOf(a, *id).value("plan", Json::object());
    // The plan is checked to be an object first, since value() throws on other JSON types.
    const std::string key = plan.is_object() ? plan.value("key", "") : "";
    if (key == "team" || key == "enterprise") {
      // This membership exists only for the answer. It is not added to the organization, so the
      // routes that look up a membership still treat the account as belonging to none.
      DemoOrgMember member{*id, "member"};
      return Response::json(orgDemoState(a, demo.organizations["org_seed"], member));
    }
    return Response::json({{"organization", nullptr}, {"membership", nullptr}});
  });

  svc.serviceRoute("GET", "/api/organization/invoices", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    DemoOrgMember* self = nullptr;
    DemoOrganization* organization = orgDemoOf(organizationDemo(svc), *id, &self);
    if (!organization) return Response::error(404, "not_found", "No organization.");
    // self is set whenever an organization was found, so it can be read here without a check of
    // its own. Owners and admins pass.
    if (self->role == "member") return Response::error(403, "forbidden", "Only admins see invoices.");
    return Response::json({{"invoices", organization->invoices}});
  });

  svc.serviceRoute("POST", "/api/organizations", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    if (a.accounts[*id].user.value("is_guest", false))
      return Response::error(403, "account_required", "Create an account first.");
    OrganizationDemo& demo = organizationDemo(svc);
    // One organization per account: creating is refused to plain members and admins as well as to
    // owners.
    if (orgDemoOf(demo, *id, nullptr))
      return Response::error(409, "already_in_organization", "You already belong to an organization.");
    const Json body = request.json();
    std::string name = demoText(body, "name");
    // Strips leading spaces. For a name made only of spaces the search gives npos, which erases
    // the whole string, so it is refused as empty on the next line.
    name.erase(0, name.find_first_not_of(' '));
    if (name.empty()) return demoFieldError("name", "The name is required.");
    // Both branches end in a temporary Json whose life the reference extends. A missing field
    // becomes null and fails the integer check below, as does a number sent as text.
    const Json& seats = body.is_object() && body.contains("seats") ? body["seats"] : Json(nullptr);
    if (!seats.is_number_integer() || seats.get<int>() < demo.minSeats)
      return demoFieldError("seats", "At least " + std::to_string(demo.minSeats) + " seats are required.");
    DemoOrganization organization;
    // The counter moves only after every check has passed, so a refused request uses up no id. The
    // first creation gets "org_1", which cannot clash with the named seeded ids.
    organization.id = "org_" + std::to_string(demo.next++);
    organization.name = name;
    organization.seats = seats.get<int>();
    // The creator becomes the owner without orgDemoJoinPlan, so the account's plan stays as it was
    // and planBefore stays null.
    organization.members = {{*id, "owner", "2026-12-16T09:00:00Z"}};
    demo.organizations[organization.id] = organization;
    // The answer is built from the copy stored in the map, whose only member at this point is the
    // creator.
    return Response::json(orgDemoState(a, demo.organizations[organization.id],
                                       demo.organizations[organization.id].members.front()),
                          201);
  });

  svc.serviceRoute("POST", "/api/organization/leave", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    DemoOrgMember* self = nullptr;
    DemoOrganization* organization = orgDemoOf(organizationDemo(svc), *id, &self);
    if (!organization) return Response::error(404, "not_found", "No organization.");
    // An owner has to hand over the role first, so leaving cannot strip an organization of its
    // owner.
    if (self->role == "owner")
      return Response::error(409, "owner_must_transfer", "Transfer ownership to another member first.");
    // The plan must be given back before the erase: self points into the member vector, and the
    // earlier plan is kept only in that entry.
    orgDemoLeavePlan(a, *self);
    std::erase_if(organization->members, [&](const DemoOrgMember& m) { return m.accountId == *id; });
    return Response::noContent();
  });

  // The console's actions: every one needs the caller's organization; the
  // owner-only ones answer 403 to anybody else.
  const auto orgDemoManaged = [&svc](const Request& request, bool ownerOnly,
                                     const std::function<Response(DemoAccounts&, DemoOrganization&, DemoOrgMember&)>& act) {
    // The lock is held while act runs, so the actions work on the live organization and membership
    // without locking themselves. Both references are valid only for that call.
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    DemoOrgMember* self = nullptr;
    DemoOrganization* organization = orgDemoOf(organizationDemo(svc), *id, &self);
    if (!organization) return Response::error(404, "not_found", "No organization.");
    // Plain members are refused in either case. An admin passes only when ownerOnly is false,
    // which here means renaming and removing members.
    if (self->role == "member" || (ownerOnly && self->role != "owner"))
      return Response::error(403, "forbidden", "Not allowed.");
    return act(a, *organization, *self);
  };

  svc.serviceRoute("PATCH", "/api/organization", [orgDemoManaged](const Request& request) {
    return orgDemoManaged(request, false, [&](DemoAccounts& a, DemoOrganization& organization, DemoOrgMember& self) {
      const std::string name = demoText(request.json(), "name");
      // Unlike creation, this keeps leading spaces, so only a really empty name is refused.
      if (name.empty()) return demoFieldError("name", "The name is required.");
      organization.name = name;
      return Response::json(orgDemoState(a, organization, self));
    });
  });

  svc.serviceRoute("DELETE", "/api/organization", [&svc, orgDemoManaged](const Request& request) {
    // Stays empty when the action is refused, which tells the code after the call whether there is
    // anything to erase.
    std::string gone;
    Response answer = orgDemoManaged(request, true, [&](DemoAccounts& a, DemoOrganization& organization, DemoOrgMember&) {
      // Everybody's earlier plan is given back while the member entries that hold it still exist.
      for (const DemoOrgMember& member : organization.members) orgDemoLeavePlan(a, member);
      gone = organization.id;
      return Response::noContent();
    });
    // The erase waits until orgDemoManaged has returned, because the action still works through a
    // reference into the map entry. The lock was released on that return and is taken again here.
    if (!gone.empty()) {
      std::lock_guard lock(svc.state().lock());
      organizationDemo(svc).organizations.erase(gone);
    }
    return answer;
  });

  svc.serviceRoute("POST", "/api/organization/transfer", [orgDemoManaged](const Request& request) {
    return orgDemoManaged(request, true, [&](DemoAccounts&, DemoOrganization& organization, DemoOrgMember& self) {
      const std::string to = demoText(request.json(), "user_id");
      for (DemoOrgMember& member : organization.members) {
        // Naming oneself is skipped like any other non-match and ends in the 422 below; otherwise
        // the two assignments would leave the owner demoted to admin.
        if (member.accountId != to || to == self.accountId) continue;
        // Both roles change under the same lock, so no other request that takes it sees two owners
        // or none. The former owner stays on as an admin.
        member.role = "owner";
        self.role = "admin";
        return Response::noContent();
      }
      return Response::error(422, "not_a_member", "Not a member of the organization.");
    });
  });

  svc.serviceRoute("POST", "/api/organization/invitations", [orgDemoManaged](const Request& request) {
    return orgDemoManaged(request, true, [&](DemoAccounts& a, DemoOrganization& organization, DemoOrgMember&) {
      const Json body = request.json();
      // A body that is not an object or lacks the field gives an empty array, so it gets the same
      // field error as an empty list.
      const Json emails = body.is_object() && body.contains("emails") ? body["emails"] : Json::array();
      if (!emails.is_array() || emails.empty()) return demoFieldError("emails", "Give at least one address.");
      // Any role other than "admin", a missing or misspelt one included, invites a plain member.
      const std::string role = demoText(body, "role") == "admin" ? "admin" : "member";
      // With manual billing the request is refused as a whole, before any address is looked at, so
      // entries that would be skipped count too. With 5 seats, 2 members and 2 pending
      // invitations, one address fits (2 + 2 + 1 = 5) and two are refused (6 > 5).
      if (organization.provider == "manual" &&
          int(organization.members.size()) + orgDemoPending(organization) + int(emails.size()) > organization.seats)
        return Response::error(409, "managed_billing", "Seats of this organization are added by our team.");
      Json created = Json::array();
      Json skipped = Json::array();
      for (const Json& entry : emails) {
        // An entry that is not a string becomes an empty address and is reported below as
        // "invalid_email", so it does not fail the whole request.
        const std::string email = entry.is_string() ? entry.get<std::string>() : "";
        const bool member = std::any_of(organization.members.begin(), organization.members.end(), [&](const DemoOrgMember& m) {
          // Compared as Json, because an account's address may be null; null simply differs from
          // any text, where reading it as a string would throw.
          return a.accounts[m.accountId].user.value("email", Json(nullptr)) == Json(email);
        });
        // Invitations created earlier in this loop are already in the list, so an address given
        // twice is invited once and then skipped as "already_invited".
        const bool invited = std::any_of(organization.invitations.begin(), organization.invitations.end(),
                                         [&](const DemoInvitation& i) { return i.status == "valid" && i.email == email; });
        // Worked out again for each address, as every new invitation takes a seat. With one seat
        // free and two new addresses, the first is invited and the second gets "seats_full".
        const bool free = int(organization.members.size()) + orgDemoPending(organization) < organization.seats;
        // The first reason that applies wins, so a member's address is reported as
        // "already_member" even when no seat is free.
        const char* reason = email.find('@') == std::string::npos ? "invalid_email"
                             : member                             ? "already_member"
                             : invited                            ? "already_invited"
                             : !free                              ? "seats_full"
                                                                  : nullptr;
        if (reason) {
          skipped.push_back({{"email", email}, {"reason", reason}});
          continue;
        }
        // The number comes from the length of the list, which does not shrink, since revoking only
        // changes a status. Studio Nord starts with 5 invitations, so its first new one is
        // "inv_new_6" with the token "invite-new-6". Erasing entries instead would let ids repeat
        // within an organization.
        DemoInvitation invitation = orgDemoInvitation("inv_new_" + std::to_string(organization.invitations.size() + 1),
                                                      "invite-new-" + std::to_string(organization.invitations.size() + 1),
                                                      email, "valid");
        invitation.role = role;
        organization.invitations.push_back(invitation);
        created.push_back({{"id", invitation.id}, {"email", email}, {"role", role},
                           {"invited_at", "2026-12-16T10:00:00Z"}, {"expires_at", invitation.expiresAt}});
      }
      // The status is 201 even when every address was skipped; the caller has to read both lists
      // to know what happened.
      return Response::json({{"invitations", created}, {"skipped", skipped}}, 201);
    });
  });

  svc.serviceRoute("POST", "/api/organization/invitations/([^/]+)/resend", [orgDemoManaged](const Request& request) {
    return orgDemoManaged(request, true, [&](DemoAccounts&, DemoOrganization& organization, DemoOrgMember&) {
      for (DemoInvitation& invitation : organization.invitations) {
        // The path carries the invitation's id, not its link token, and only the caller's own
        // organization is searched.
        if (invitation.id != request.captures.at(0)) continue;
        invitation.expiresAt = "2027-02-20T12:00:00Z";
        return Response::json({{"invitation",
                                {{"id", invitation.id},
                                 {"email", invitation.email},
                                 {"role", invitation.role},
                                 {"invited_at", "2026-12-01T10:00:00Z"},
                                 {"expires_at", invitation.expiresAt}}}});
      }
      return Response::error(404, "not_found", "No such invitation.");
    });
  });

  svc.serviceRoute("DELETE", "/api/organization/invitations/([^/]+)", [orgDemoManaged](const Request& request) {
    return orgDemoManaged(request, true, [&](DemoAccounts&, DemoOrganization& organization, DemoOrgMember&) {
      for (DemoInvitation& invitation : organization.invitations) {
        if (invitation.id != request.captures.at(0)) continue;
        // The entry stays in the list with a new status. It no longer counts towards the pending
        // seats, its preview reports "revoked", and accepting it answers 404.
        invitation.status = "revoked";
        return Response::noContent();
      }
      return Response::error(404, "not_found", "No such invitation.");
    });
  });

  svc.serviceRoute("DELETE", "/api/organization/members/([^/]+)", [orgDemoManaged](const Request& request) {
    return orgDemoManaged(request, false, [&](DemoAccounts& a, DemoOrganization& organization, DemoOrgMember& self) {
      const std::string who = request.captures.at(0);
      auto found = std::find_if(organization.members.begin(), organization.members.end(),
                                [&](const DemoOrgMember& m) { return m.accountId == who; });
      if (found == organization.members.end()) return Response::error(404, "not_found", "No such member.");
      // Checked before the caller's role, so an admin who tries to remove the owner gets this 409
      // and not the 403 below.
      if (found->role == "owner") return Response::error(409, "owner_must_transfer", "The owner cannot be removed.");
      // An admin can remove plain members only, neither another admin nor their own entry; the
      // owner can remove both admins and members.
      if (self.role != "owner" && found->role != "member") return Response::error(403, "forbidden", "Not allowed.");
      // Has to come before the erase, which destroys the entry holding the earlier plan and
      // invalidates the iterator.
      orgDemoLeavePlan(a, *found);
      organization.members.erase(found);
      return Response::noContent();
    });
  });

  svc.serviceRoute("PATCH", "/api/organization/members/([^/]+)", [orgDemoManaged](const Request& request) {
    return orgDemoManaged(request, true, [&](DemoAccounts&, DemoOrganization& organization, DemoOrgMember&) {
      const std::string role = demoText(request.json(), "role");
      // "owner" is refused here too: that role changes hands only through the transfer route,
      // which demotes the former owner in the same step.
      if (role != "admin" && role != "member") return demoFieldError("role", "Unknown role.");
      for (DemoOrgMember& member : organization.members) {
        if (member.accountId != request.captures.at(0)) continue;
        if (member.role == "owner") return Response::error(409, "owner_must_transfer", "Transfer ownership first.");
        member.role = role;
        return Response::noContent();
      }
      return Response::error(404, "not_found", "No such member.");
    });
  });

  svc.serviceRoute("GET", "/api/invitations/([^/]+)", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    // The preview is open to callers who send no bearer token, but one that is sent and belongs to
    // no account is refused.
    if (!demoAccountFor(svc, request) && !demoBearer(request).empty()) return demoUnauthenticated();
    DemoOrganization* organization = nullptr;
    const DemoInvitation* invitation = orgDemoInvitationOf(organizationDemo(svc), request.captures.at(0), &organization);
    if (!invitation) return Response::error(404, "not_found", "No such invitation.");
    // The preview is given for every status, with the status in the answer, and shows only a hint
    // of the invited address, because the reader may not be the person invited.
    Json preview = {{"organization", {{"name", organization->name}, {"plan", organization->plan}}},
                    {"inviter", invitation->inviterName.empty() ? Json(nullptr)
                                                                : Json({{"name", invitation->inviterName}})},
                    {"email_hint", orgDemoHint(invitation->email)},
                    {"expires_at", invitation->expiresAt},
                    {"status", invitation->status}};
    return Response::json(preview);
  });

  // The checks run from the invitation to the caller to the seats, and nothing is changed before
  // the last one has passed, so a refused acceptance can be repeated.
  svc.serviceRoute("POST", "/api/invitations/([^/]+)/accept", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const std::optional<std::string> id = demoAccountFor(svc, request);
    if (!id) return demoUnauthenticated();
    OrganizationDemo& demo = organizationDemo(svc);
    DemoOrganization* organization = nullptr;
    DemoInvitation* invitation = orgDemoInvitationOf(demo, request.captures.at(0), &organization);
    // A revoked invitation answers just like an unknown token, while expired and used ones get a
    // 410 with a code of their own.
    if (!invitation || invitation->status == "revoked") return Response::error(404, "not_found", "No such invitation.");
    if (invitation->status == "expired")
      return Response::error(410, "invitation_expired", "This invitation has expired.");
    if (invitation->status == "accepted") return Response::error(410, "invitation_used", "Already accepted.");
    // The status was checked first, so an expired link answers 410 whichever account opens it;
    // this 403 is met only once the status checks have passed.
    if (a.accounts[*id].user.value("email", Json(nullptr)) != Json(invitation->email))
      return Response::error(403, "email_mismatch", "This invitation was sent to another address.");
    if (orgDemoOf(demo, *id, nullptr))
      return Response::error(409, "already_in_organization", "You already belong to an organization.");
    // Only members are counted here, not pending invitations, since the one being accepted is
    // itself still among the pending. In the seeded "org_full", 1 member against 1 seat is
    // refused.
    if (int(organization->members.size()) >= organization->seats)
      return Response::error(409, "seats_full", "No free seats left.");
    invitation->status = "accepted";
    organization->members.push_back({*id, invitation->role, "2026-12-16T09:00:00Z"});
    // Runs after the push so that planBefore is written into the stored member, where leaving or
    // removal will look for it. The membership is reached through back() because the push may have
    // moved the vector's entries.
    orgDemoJoinPlan(a, organization->members.back(), organization->plan);
    return Response::json(orgDemoState(a, *organization, organization->members.back()));
  });
}
