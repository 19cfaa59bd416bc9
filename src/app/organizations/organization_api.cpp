/*
 * Maps each organization and invitation action onto one HTTP request and turns the JSON answer
 * into records. The public methods build the path and body, start the request through api_ and
 * pass its task to a helper that awaits and parses it. They are not coroutines themselves, so
 * their parameters are read before they return. Nothing is caught here: a failed request throws
 * out of the helper to whoever awaits the returned task.
 */
#include "organizations/organization_api.h"

#include "api/api_client.h"
#include "models/record_lists.h"

namespace tavro {

namespace {

// The task is taken by value, so the coroutine's frame owns the running request while it is
// suspended.
QCoro::Task<OrganizationState> orgApiReadState(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return OrganizationState::fromJson(answer);
}

QCoro::Task<> orgApiIgnore(QCoro::Task<Json> call) {
  // The answer is not needed, but awaiting it tells the caller when the request is done and lets a
  // failure through.
  const Json answer = co_await std::move(call);
  (void)answer;
}

QCoro::Task<QList<Invoice>> orgApiReadInvoices(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  const Json& invoicesMember = field(answer, "invoices");
  // Accepts both a bare array and an object holding the array under "invoices".
  const Json& list = answer.is_array() ? answer : invoicesMember;
  co_return listFrom<Invoice>(
      list, Invoice::fromJson, [](const Invoice& invoice) { return !invoice.id().isEmpty(); }, kMaxListEntries);
}

QCoro::Task<InviteOutcome> orgApiReadOutcome(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return InviteOutcome::fromJson(answer);
}

QCoro::Task<std::optional<OrgInvitation>> orgApiReadInvitation(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  const Json& inner = field(answer, "invitation");
  // Reads the invitation from under "invitation" when that is an object, otherwise from the answer
  // itself.
  OrgInvitation invitation = OrgInvitation::fromJson(inner.is_object() ? inner : answer);
  // Without an id there is no usable invitation, so the caller gets nothing instead of an empty
  // record.
  if (invitation.id().isEmpty()) co_return std::nullopt;
  co_return invitation;
}

QCoro::Task<InvitationPreview> orgApiReadPreview(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return InvitationPreview::fromJson(answer);
}

const QString kOrgPath = QStringLiteral("/api/organization");

}  // namespace

QCoro::Task<OrganizationState> OrganizationApi::organization() {
  return orgApiReadState(api_.callJson("GET", kOrgPath));
}

QCoro::Task<QList<Invoice>> OrganizationApi::organizationInvoices() {
  return orgApiReadInvoices(api_.callJson("GET", kOrgPath + QStringLiteral("/invoices")));
}

QCoro::Task<OrganizationState> OrganizationApi::updateOrganization(std::optional<QString> name) {
  Json body = Json::object();
  // A missing name is left out of the body, giving {}, whereas an empty one is sent as "".
  if (name) body["name"] = toStd(*name);
  return orgApiReadState(api_.callJson("PATCH", kOrgPath, body));
}

QCoro::Task<> OrganizationApi::deleteOrganization() { return orgApiIgnore(api_.callJson("DELETE", kOrgPath)); }

QCoro::Task<OrganizationState> OrganizationApi::createOrganization(QString name, int seats, BillingInterval interval) {
  const Json body = {{"name", toStd(name)}, {"seats", seats}, {"interval", toStd(billingIntervalKey(interval))}};
  // Creating posts to the plural path; the calls on kOrgPath name no organization id, as they
  // concern the user's own.
  return orgApiReadState(api_.callJson("POST", QStringLiteral("/api/organizations"), body));
}

QCoro::Task<> OrganizationApi::transferOwnership(QString userId) {
  // A braced list of pairs that start with a string becomes a JSON object, here one with the
  // single key "user_id".
  const Json body = {{"user_id", toStd(userId)}};
  return orgApiIgnore(api_.callJson("POST", kOrgPath + QStringLiteral("/transfer"), body));
}

QCoro::Task<> OrganizationApi::leaveOrganization() {
  return orgApiIgnore(api_.callJson("POST", kOrgPath + QStringLiteral("/leave")));
}

QCoro::Task<InviteOutcome> OrganizationApi::inviteMembers(QStringList emails, OrgRole role) {
  const Json body = {{"emails", toJson(emails)}, {"role", toStd(orgRoleKey(role))}};
  return orgApiReadOutcome(api_.callJson("POST", kOrgPath + QStringLiteral("/invitations"), body));
}

QCoro::Task<std::optional<OrgInvitation>> OrganizationApi::resendInvitation(QString invitationId) {
  // Ids and tokens enter the path through ApiClient::segment, since a raw "/" or "?" in one would
  // change which path is called.
  return orgApiReadInvitation(api_.callJson(
      "POST", kOrgPath + QStringLiteral("/invitations/") + ApiClient::segment(invitationId) + QStringLiteral("/resend")));
}

QCoro::Task<> OrganizationApi::revokeInvitation(QString invitationId) {
  return orgApiIgnore(api_.callJson("DELETE", kOrgPath + QStringLiteral("/invitations/") + ApiClient::segment(invitationId)));
}

QCoro::Task<> OrganizationApi::removeMember(QString userId) {
  return orgApiIgnore(api_.callJson("DELETE", kOrgPath + QStringLiteral("/members/") + ApiClient::segment(userId)));
}

QCoro::Task<> OrganizationApi::changeMemberRole(QString userId, OrgRole role) {
  const Json body = {{"role", toStd(orgRoleKey(role))}};
  return orgApiIgnore(api_.callJson("PATCH", kOrgPath + QStringLiteral("/members/") + ApiClient::segment(userId), body));
}

QCoro::Task<InvitationPreview> OrganizationApi::invitation(QString token) {
  // The preview and the acceptance find the invitation by its token alone, outside kOrgPath.
  return orgApiReadPreview(api_.callJson("GET", QStringLiteral("/api/invitations/") + ApiClient::segment(token)));
}

QCoro::Task<OrganizationState> OrganizationApi::acceptInvitation(QString token) {
  // The answer is read as a full organization state, just as in organization().
  return orgApiReadState(
      api_.callJson("POST", QStringLiteral("/api/invitations/") + ApiClient::segment(token) + QStringLiteral("/accept")));
}

}  // namespace tavro
