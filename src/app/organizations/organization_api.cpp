#include "organizations/organization_api.h"

#include "api/api_client.h"

namespace tavro {

namespace {

QCoro::Task<OrganizationState> orgApiReadState(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return OrganizationState::fromJson(answer);
}

QCoro::Task<> orgApiIgnore(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  (void)answer;
}

QCoro::Task<QList<Invoice>> orgApiReadInvoices(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  const Json& invoicesMember = field(answer, "invoices");
  const Json& list = answer.is_array() ? answer : invoicesMember;
  QList<Invoice> invoices;
  if (list.is_array()) {
    for (const Json& item : list) {
      Invoice invoice = Invoice::fromJson(item);
      if (!invoice.id().isEmpty()) invoices.append(std::move(invoice));
    }
  }
  co_return invoices;
}

QCoro::Task<InviteOutcome> orgApiReadOutcome(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return InviteOutcome::fromJson(answer);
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
  if (name) body["name"] = toStd(*name);
  return orgApiReadState(api_.callJson("PATCH", kOrgPath, body));
}

QCoro::Task<> OrganizationApi::deleteOrganization() { return orgApiIgnore(api_.callJson("DELETE", kOrgPath)); }

QCoro::Task<OrganizationState> OrganizationApi::createOrganization(QString name, int seats, BillingInterval interval) {
  const Json body = {{"name", toStd(name)}, {"seats", seats}, {"interval", toStd(billingIntervalKey(interval))}};
  return orgApiReadState(api_.callJson("POST", QStringLiteral("/api/organizations"), body));
}

QCoro::Task<> OrganizationApi::transferOwnership(QString userId) {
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

QCoro::Task<> OrganizationApi::resendInvitation(QString invitationId) {
  return orgApiIgnore(api_.callJson(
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
  return orgApiReadPreview(api_.callJson("GET", QStringLiteral("/api/invitations/") + ApiClient::segment(token)));
}

QCoro::Task<OrganizationState> OrganizationApi::acceptInvitation(QString token) {
  return orgApiReadState(
      api_.callJson("POST", QStringLiteral("/api/invitations/") + ApiClient::segment(token) + QStringLiteral("/accept")));
}

}  // namespace tavro
