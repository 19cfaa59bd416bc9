#pragma once
// What the organization console and the member view show, worded from the
// section's controllers: the header card, the members and invitations lists,
// the billing card and the member view; and the console's actions, each
// reporting its outcome in a snack (failures only while the page is shown).

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "organizations/org_invitation_list_model.h"
#include "organizations/org_member_list_model.h"
#include "usage/invoice_list_model.h"
#include "util/shown_names.h"
#include <qcoro/qcorotask.h>

namespace tavro {

class OrganizationSectionController;
class OrganizationController;

class OrganizationConsoleController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_MOC_INCLUDE("organizations/organization_section_controller.h")

  Q_PROPERTY(tavro::OrganizationSectionController* section READ section WRITE setSection NOTIFY sectionChanged)
  /// The key of the running action; empty when none.
  Q_PROPERTY(QString busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(bool isOwner READ isOwner NOTIFY viewChanged)
  /// Owner or admin: the console; else the member view.
  Q_PROPERTY(bool manages READ manages NOTIFY viewChanged)
  /// The organization's name as shown (isolated, controls visible).
  Q_PROPERTY(QString name READ name NOTIFY viewChanged)
  /// The name as the service holds it, for the rename field.
  Q_PROPERTY(QString editableName READ editableName NOTIFY viewChanged)
  Q_PROPERTY(QString planLabel READ planLabel NOTIFY viewChanged)
  Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY viewChanged)
  /// OrgTone of the status chip.
  Q_PROPERTY(int statusTone READ statusTone NOTIFY viewChanged)
  Q_PROPERTY(bool active READ active NOTIFY viewChanged)
  Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY viewChanged)
  /// "n of m seats in use" and, with pending invitations, their count.
  Q_PROPERTY(QString seatsUsedText READ seatsUsedText NOTIFY viewChanged)
  Q_PROPERTY(QString seatsPendingText READ seatsPendingText NOTIFY viewChanged)
  Q_PROPERTY(QString seatsLeftText READ seatsLeftText NOTIFY viewChanged)
  /// The seat bar's weights; 0 draws no segment.
  Q_PROPERTY(int seatBarUsed READ seatBarUsed NOTIFY viewChanged)
  Q_PROPERTY(int seatBarPending READ seatBarPending NOTIFY viewChanged)
  Q_PROPERTY(int seatBarFree READ seatBarFree NOTIFY viewChanged)
  Q_PROPERTY(QString membersTitle READ membersTitle NOTIFY viewChanged)
  /// Says under the members (invitations) that the list was cut; empty when whole.
  Q_PROPERTY(QString membersCutNote READ membersCutNote NOTIFY viewChanged)
  Q_PROPERTY(QString invitationsCutNote READ invitationsCutNote NOTIFY viewChanged)
  Q_PROPERTY(bool hasInvitations READ hasInvitations NOTIFY viewChanged)
  Q_PROPERTY(tavro::OrgMemberListModel* members READ members CONSTANT)
  Q_PROPERTY(tavro::OrgInvitationListModel* invitations READ invitations CONSTANT)
  /// Every member but the viewer.
  Q_PROPERTY(tavro::OrgMemberListModel* transferCandidates READ transferCandidates CONSTANT)
  /// The billing card: payment method, next payment or end, notes.
  Q_PROPERTY(QString paymentMethod READ paymentMethod NOTIFY viewChanged)
  Q_PROPERTY(QString periodLine READ periodLine NOTIFY viewChanged)
  Q_PROPERTY(bool pastDue READ pastDue NOTIFY viewChanged)
  Q_PROPERTY(bool canceled READ canceled NOTIFY viewChanged)
  Q_PROPERTY(bool managedBilling READ managedBilling NOTIFY viewChanged)
  /// The first three invoices.
  Q_PROPERTY(tavro::InvoiceListModel* invoices READ invoices CONSTANT)
  /// The member view's lines; `memberSinceText` empty without a join date.
  Q_PROPERTY(QString yourRoleText READ yourRoleText NOTIFY viewChanged)
  Q_PROPERTY(QString memberSinceText READ memberSinceText NOTIFY viewChanged)
  Q_PROPERTY(QString memberPlanText READ memberPlanText NOTIFY viewChanged)

 public:
  explicit OrganizationConsoleController(QObject* parent = nullptr);

  OrganizationSectionController* section() const { return section_; }
  void setSection(OrganizationSectionController* section);

  QString busy() const;
  bool isOwner() const;
  bool manages() const;
  QString name() const { return isolatedName(name_); }
  QString editableName() const { return name_; }
  QString planLabel() const { return planLabel_; }
  QString statusLabel() const { return statusLabel_; }
  int statusTone() const { return int(statusTone_); }
  bool active() const { return active_; }
  QString roleLabel() const { return roleLabel_; }
  QString seatsUsedText() const { return seatsUsedText_; }
  QString seatsPendingText() const { return seatsPendingText_; }
  QString seatsLeftText() const { return seatsLeftText_; }
  int seatBarUsed() const { return int(seatBar_.used); }
  int seatBarPending() const { return int(seatBar_.pending); }
  int seatBarFree() const { return int(seatBar_.free); }
  QString membersTitle() const { return membersTitle_; }
  QString membersCutNote() const { return membersCutNote_; }
  QString invitationsCutNote() const { return invitationsCutNote_; }
  bool hasInvitations() const { return invitations_->size() > 0; }
  OrgMemberListModel* members() const { return members_; }
  OrgInvitationListModel* invitations() const { return invitations_; }
  OrgMemberListModel* transferCandidates() const { return candidates_; }
  QString paymentMethod() const { return paymentMethod_; }
  QString periodLine() const { return periodLine_; }
  bool pastDue() const { return pastDue_; }
  bool canceled() const { return canceled_; }
  bool managedBilling() const { return managedBilling_; }
  InvoiceListModel* invoices() const { return invoices_; }
  QString yourRoleText() const { return yourRoleText_; }
  QString memberSinceText() const { return memberSinceText_; }
  QString memberPlanText() const { return memberPlanText_; }

  /// The full-screen button: from 1000 wide, never on the console page itself.
  Q_INVOKABLE static bool fullScreenOffered(qreal windowWidth, bool onConsolePage);
  /// Two columns on the console page from 860 wide.
  Q_INVOKABLE static bool twoColumns(qreal width);
  Q_INVOKABLE static bool compactRows(qreal cardWidth);

  /// The role menu's choice; the same role sends nothing.
  Q_INVOKABLE void changeRole(const QString& userId, const QString& roleKey);
  QCoro::Task<> changeRoleTask(QString userId, OrgRole role);
  /// After the confirmation.
  Q_INVOKABLE void removeMember(const QString& userId);
  QCoro::Task<> removeMemberTask(QString userId);
  Q_INVOKABLE void resend(const QString& invitationId);
  QCoro::Task<> resendTask(QString invitationId);
  /// After the confirmation.
  Q_INVOKABLE void revoke(const QString& invitationId);
  QCoro::Task<> revokeTask(QString invitationId);
  /// The rename dialog's answer; a blank or unchanged name sends nothing.
  Q_INVOKABLE void rename(const QString& answer);
  QCoro::Task<> renameTask(QString answer);
  /// The danger zone's transfer row: the dialog, or a snack when nobody else is there.
  Q_INVOKABLE void askTransfer();
  Q_INVOKABLE void transfer(const QString& userId);
  QCoro::Task<> transferTask(QString userId);
  /// The delete dialog's check of the typed name.
  Q_INVOKABLE bool deleteMatches(const QString& typed) const;
  /// After the typed confirmation.
  Q_INVOKABLE void deleteOrganization();
  QCoro::Task<> deleteTask();
  /// An invoice row's tap: opens only https addresses with a host.
  Q_INVOKABLE void openInvoice(const QString& invoiceId);
  QCoro::Task<bool> openInvoiceTask(QString invoiceId);

 signals:
  void sectionChanged();
  void busyChanged();
  void viewChanged();
  /// There are candidates: the transfer dialog opens.
  void transferRequested();

 private:
  void rebuild();
  OrganizationController* org() const;
  std::optional<OrgMemberRow> candidate(const QString& userId) const;

  QPointer<OrganizationSectionController> section_;
  OrgMemberListModel* members_;
  OrgInvitationListModel* invitations_;
  OrgMemberListModel* candidates_;
  InvoiceListModel* invoices_;
  QString name_, planLabel_, statusLabel_, roleLabel_;
  OrgTone statusTone_ = OrgTone::muted;
  bool active_ = false;
  QString seatsUsedText_, seatsPendingText_, seatsLeftText_, membersTitle_;
  QString membersCutNote_, invitationsCutNote_;
  OrgSeatBar seatBar_;
  QString paymentMethod_, periodLine_;
  bool pastDue_ = false, canceled_ = false, managedBilling_ = false;
  QString yourRoleText_, memberSinceText_, memberPlanText_;
  QHash<QString, QString> invoiceUrls_;
};

}  // namespace tavro
