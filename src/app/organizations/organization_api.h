#pragma once
// The organization calls: the person's own organization under
// "/api/organization", creation under "/api/organizations", and invitation
// links under "/api/invitations". Every call fails only with ApiException.

#include <qcoro/qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>

#include "organizations/organization_records.h"

namespace tavro {

class ApiClient;

class OrganizationApi {
 public:
  explicit OrganizationApi(ApiClient& api) : api_(api) {}

  QCoro::Task<OrganizationState> organization();
  /// A bare list or an "invoices" list; invoices without an id dropped.
  QCoro::Task<QList<Invoice>> organizationInvoices();
  QCoro::Task<OrganizationState> updateOrganization(std::optional<QString> name);
  QCoro::Task<> deleteOrganization();
  QCoro::Task<OrganizationState> createOrganization(QString name, int seats, BillingInterval interval);
  QCoro::Task<> transferOwnership(QString userId);
  QCoro::Task<> leaveOrganization();
  QCoro::Task<InviteOutcome> inviteMembers(QStringList emails, OrgRole role);
  /// The invitation sent again as the answer gives it back (with its new
  /// expiry): its "invitation" member, else the answer itself; nothing when
  /// the answer names none.
  QCoro::Task<std::optional<OrgInvitation>> resendInvitation(QString invitationId);
  QCoro::Task<> revokeInvitation(QString invitationId);
  QCoro::Task<> removeMember(QString userId);
  QCoro::Task<> changeMemberRole(QString userId, OrgRole role);
  QCoro::Task<InvitationPreview> invitation(QString token);
  QCoro::Task<OrganizationState> acceptInvitation(QString token);

 private:
  ApiClient& api_;
};

}  // namespace tavro
