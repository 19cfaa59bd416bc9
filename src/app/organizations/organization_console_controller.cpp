/*
 * Turns the state held by the section's controllers into finished texts, flags and list rows for
 * the organization page, and runs the page's actions. A signal from the section or a language
 * change leads to rebuild(), which recomputes the whole view and then announces it once. Actions
 * that change the organization check their target against what is held, call the organization
 * controller and show a snack on success, while a failure goes to the section. They don't touch
 * the lists themselves, so a changed row appears only with a later rebuild.
 */
#include "organizations/organization_console_controller.h"

#include "api/api_exception.h"
#include "l10n/l10n.h"
#include "organizations/organization_controller.h"
#include "organizations/organization_section_controller.h"
#include "usage/billing_texts.h"
#include "models/record_lists.h"
#include "util/format.h"
#include "util/links.h"
#include "util/snack_host.h"

namespace tavro {

namespace {

const AppLocalizations& orgConsoleL10n() { return AppLocalizations::of(); }

QString orgConsoleDate(const std::optional<QDateTime>& moment, const char* skeleton) {
  if (!moment) return QStringLiteral("—");
  return formatDateSkeleton(*moment, orgConsoleL10n().localeName(), QString::fromLatin1(skeleton));
}

void orgConsoleSnack(const QString& text) {
  if (SnackHost* host = SnackHost::instance()) host->show(text);
}

}  // namespace

// The list models are children of this object and are refilled rather than replaced, since their
// properties are CONSTANT and QML would not notice a new pointer. Labels are stored as finished
// texts, so a language change needs a full rebuild.
OrganizationConsoleController::OrganizationConsoleController(QObject* parent)
    : QObject(parent),
      members_(new OrgMemberListModel(this)),
      invitations_(new OrgInvitationListModel(this)),
      candidates_(new OrgMemberListModel(this)),
      invoices_(new InvoiceListModel(this)) {
  if (L10n* scope = L10n::instance())
    connect(scope, &L10n::languageChanged, this, &OrganizationConsoleController::rebuild);
}

// Without the disconnect, a section no longer shown would go on triggering rebuilds here. A null
// section is allowed and brings the view back to its defaults. The section is not owned: the
// QPointer turns null when it is destroyed, but that alone starts no rebuild.
void OrganizationConsoleController::setSection(OrganizationSectionController* section) {
  if (section_ == section) return;
  if (section_) section_->disconnect(this);
  section_ = section;
  if (section_) {
    connect(section_, &OrganizationSectionController::pageChanged, this, &OrganizationConsoleController::rebuild);
    connect(section_, &OrganizationSectionController::viewerChanged, this, &OrganizationConsoleController::rebuild);
    // The rows carry their own busy flags, worked out in rebuild(), so a change of the running
    // action has to refill the lists too, and does so before busyChanged is announced.
    connect(section_, &OrganizationSectionController::busyChanged, this, [this] {
      rebuild();
      emit busyChanged();
    });
  }
  emit sectionChanged();
  rebuild();
  emit busyChanged();
}

OrganizationController* OrganizationConsoleController::org() const {
  return section_ ? section_->organization() : nullptr;
}

QString OrganizationConsoleController::busy() const { return section_ ? section_->busy() : QString(); }
bool OrganizationConsoleController::isOwner() const { return org() && org()->isOwner(); }
bool OrganizationConsoleController::manages() const { return org() && org()->manages(); }

// The minimum width itself counts as wide enough, here and in twoColumns(), whereas a card exactly
// at the compactRows() limit is not compact.
bool OrganizationConsoleController::fullScreenOffered(qreal windowWidth, bool onConsolePage) {
  return !onConsolePage && windowWidth >= kOrgFullScreenMinWidth;
}
bool OrganizationConsoleController::twoColumns(qreal width) { return width >= kOrgTwoColumnsMinWidth; }
bool OrganizationConsoleController::compactRows(qreal cardWidth) { return cardWidth < kOrgCompactRowsBelow; }

// Each missing level (section, state, organization) is replaced by defaults, so that nothing of an
// earlier organization stays behind. Order matters within the pass: later texts use name_,
// roleLabel_ and canceled_, set further up.
void OrganizationConsoleController::rebuild() {
  const AppLocalizations& l10n = orgConsoleL10n();
  OrganizationController* controller = org();
  const std::optional<OrganizationState> state = controller ? controller->state() : std::nullopt;
  const std::optional<Organization> organization = state ? state->organization() : std::nullopt;
  // A role not known yet counts as a plain member, so no row offers a role change until the role
  // is there.
  const OrgRole viewer = controller ? controller->role().value_or(OrgRole::member) : OrgRole::member;
  const QString viewerId = section_ ? section_->viewerId() : QString();
  const QString running = busy();

  name_ = organization ? organization->name() : QString();
  const QString plan = organization ? orgPlanLabel(l10n, organization->plan()) : QString();
  planLabel_ = plan;
  // Stands in when there is no organization, so the status label then reads as pending payment, in
  // a warning tone.
  const OrgStatus status = organization ? organization->status() : OrgStatus::pendingPayment;
  statusLabel_ = orgStatusLabel(l10n, status);
  statusTone_ = orgStatusTone(status);
  active_ = status == OrgStatus::active;
  roleLabel_ = orgRoleLabel(l10n, viewer);
  const OrgSeats seats = organization ? organization->seats() : OrgSeats{};
  seatsUsedText_ = l10n.orgSeatsUsed(seats.used(), seats.total());
  seatsPendingText_ = seats.pending() > 0 ? l10n.orgSeatsPendingCount(seats.pending()) : QString();
  seatsLeftText_ = l10n.orgSeatsLeft(orgFreeSeats(seats));
  seatBar_ = orgSeatBar(seats);

  const QList<OrgMember> held = state ? state->members() : QList<OrgMember>();
  membersTitle_ = l10n.orgMembersTitle(held.size());
  membersCutNote_ = state && state->membersCut() ? listCutNote(l10n, kMaxListEntries) : QString();
  invitationsCutNote_ = state && state->invitationsCut() ? listCutNote(l10n, kMaxListEntries) : QString();
  QList<OrgMemberRow> rows;
  QList<OrgMemberRow> candidates;
  for (const OrgMember& member : orgMembersByRole(held)) {
    OrgMemberRow row;
    row.userId = member.userId();
    // Names come from other people: shown isolated, so that none can reorder
    // the row's other texts or the sentences that carry it.
    row.label = isolatedName(member.label());
    // Where the label already is the address, the second text stays empty instead of repeating it.
    // The raw values are compared, before isolation.
    row.email = member.email().isEmpty() || member.email() == member.label() ? QString() : isolatedName(member.email());
    row.initials = member.initials();
    // An unknown viewer id is empty and must match no one, or a member without an id would be
    // taken for the viewer.
    row.self = !viewerId.isEmpty() && member.userId() == viewerId;
    row.role = member.role();
    row.roleLabel = orgRoleLabel(l10n, member.role());
    row.roleTone = member.role() == OrgRole::owner ? OrgTone::strongAccent : OrgTone::muted;
    const OrgMemberPermissions can = orgMemberPermissions(viewer, member.role(), row.self);
    row.canChangeRole = can.changeRole;
    row.canRemove = can.remove;
    // A running action is a key made of its kind and the target's id: with "remove:u7" running,
    // the row of user u7 is the busy one. The prefixes have to match the keys the section reports.
    row.busy = running == QStringLiteral("role:") + member.userId() || running == QStringLiteral("remove:") + member.userId();
    row.usageText = l10n.orgMessagesWeek(member.messagesWeek());
    row.percent = member.percentWeek();
    row.usageTone = orgWeekTone(member.percentWeek());
    row.usageAccessible =
        row.usageText + QStringLiteral(" · ") + formatPercent(int(member.percentWeek()), l10n.localeName());
    rows << row;
  }
  members_->assign(rows);
  for (const OrgMember& member : orgTransferCandidates(held, viewerId)) {
    OrgMemberRow row;
    row.userId = member.userId();
    row.label = isolatedName(member.label());
    row.email = isolatedName(member.email());
    row.role = member.role();
    row.roleLabel = orgRoleLabel(l10n, member.role());
    row.usageText = member.email().isEmpty() ? row.roleLabel : row.roleLabel + QStringLiteral(" · ") + row.email;
    candidates << row;
  }
  candidates_->assign(candidates);

  // Taken once so that all invitations are judged against the same instant. No timer runs here: an
  // invitation that expires while shown is marked only at the next rebuild.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  QList<OrgInvitationRow> invited;
  for (const OrgInvitation& invitation : state ? state->invitations() : QList<OrgInvitation>()) {
    OrgInvitationRow row;
    row.id = invitation.id();
    row.email = isolatedName(invitation.email());
    row.expired = invitation.expiresAt() && *invitation.expiresAt() < now;
    const QString role = orgRoleLabel(l10n, invitation.role()) + QStringLiteral(" · ");
    row.meta = row.expired ? role + l10n.orgInviteExpiredOn(orgConsoleDate(invitation.expiresAt(), "yMMMd"))
                           : role + l10n.orgInviteMeta(orgConsoleDate(invitation.invitedAt(), "yMMMd"),
                                                       orgConsoleDate(invitation.expiresAt(), "yMMMd"));
    row.busy = running == QStringLiteral("resend:") + invitation.id() || running == QStringLiteral("revoke:") + invitation.id();
    invited << row;
  }
  invitations_->assign(invited);

  const OrgBilling billing = organization ? organization->billing() : OrgBilling{};
  paymentMethod_ = orgPaymentMethodLabel(l10n, billing.provider());
  canceled_ = organization && status == OrgStatus::canceled;
  pastDue_ = organization && status == OrgStatus::pastDue;
  // Cleared first because the line is set only when a period end is known; otherwise the date of
  // an earlier state would remain. canceled_ must be set by now, as it picks between an end and a
  // next payment.
  periodLine_.clear();
  if (billing.currentPeriodEnd()) {
    const QString end = orgConsoleDate(billing.currentPeriodEnd(), "yMMMMd");
    periodLine_ = canceled_ ? l10n.orgEndedOn(end) : l10n.orgNextPayment(end);
  }
  managedBilling_ = organization && organization->managedBilling();
  QList<InvoiceRow> invoiceRows;
  // Refilled together with the rows, so openInvoice() can reach only invoices in the current list.
  // Those past the limit get neither a row nor an address.
  invoiceUrls_.clear();
  for (const Invoice& invoice : controller ? controller->invoices() : QList<Invoice>()) {
    if (invoiceRows.size() >= kOrgInvoicesShown) break;
    InvoiceRow row = invoiceRow(l10n, invoice);
    invoiceUrls_.insert(row.id, row.url);
    invoiceRows << row;
  }
  invoices_->assign(invoiceRows);

  const std::optional<Membership> membership = state ? state->membership() : std::nullopt;
  yourRoleText_ = l10n.orgYourRole(roleLabel_);
  memberSinceText_ = membership && membership->joinedAt()
                         ? l10n.accountMemberSince(orgConsoleDate(membership->joinedAt(), "yMMMMd"))
                         : QString();
  memberPlanText_ = organization ? l10n.orgMemberPlan(plan, name()) : QString();
  // One signal serves all the view's properties, so it comes last, when texts, flags and lists
  // agree.
  emit viewChanged();
}

// Searches the full members list, viewer included, not the transfer candidates; transferTask()
// looks in those itself.
std::optional<OrgMemberRow> OrganizationConsoleController::candidate(const QString& userId) const {
  return members_->find(userId);
}

// The handle is dropped on purpose: a QCoro task runs at once up to its first wait and goes on
// without it. The other invokables with a matching task work the same way.
void OrganizationConsoleController::changeRole(const QString& userId, const QString& roleKey) {
  (void)changeRoleTask(userId, orgRoleFromKey(Json(roleKey.toStdString())));
}

// The pattern for the actions below: check the target, word the text, send, then report. Ids are
// taken by value because the coroutine can outlive the caller's arguments. After the wait only
// locals are used, so this object may be gone when the answer arrives; keep it that way when
// adding steps.
QCoro::Task<> OrganizationConsoleController::changeRoleTask(QString userId, OrgRole role) {
  const std::optional<OrgMemberRow> member = candidate(userId);
  OrganizationController* controller = org();
  if (!member || !controller || member->role == role) co_return;
  // The section may be destroyed while the request runs; the pointer then turns null and the
  // failure goes unreported. If another section is set meanwhile, the failure still goes to the
  // one that started the action.
  QPointer<OrganizationSectionController> page = section_;
  const QString text = orgConsoleL10n().orgRoleChanged(member->label, orgRoleLabel(orgConsoleL10n(), role));
  try {
    QCoro::Task<> changing = controller->changeRole(userId, role);
    co_await std::move(changing);
  } catch (const ApiException& failure) {
    if (page) page->fail(failure);
    co_return;
  }
  orgConsoleSnack(text);
}

void OrganizationConsoleController::removeMember(const QString& userId) { (void)removeMemberTask(userId); }

QCoro::Task<> OrganizationConsoleController::removeMemberTask(QString userId) {
  // The row is copied and the text worded before the request, since after a successful removal the
  // list may no longer hold this member.
  const std::optional<OrgMemberRow> member = candidate(userId);
  OrganizationController* controller = org();
  if (!member || !controller) co_return;
  QPointer<OrganizationSectionController> page = section_;
  const QString text = orgConsoleL10n().orgMemberRemoved(member->label);
  try {
    QCoro::Task<> removing = controller->removeMember(userId);
    co_await std::move(removing);
  } catch (const ApiException& failure) {
    if (page) page->fail(failure);
    co_return;
  }
  orgConsoleSnack(text);
}

void OrganizationConsoleController::resend(const QString& invitationId) { (void)resendTask(invitationId); }

QCoro::Task<> OrganizationConsoleController::resendTask(QString invitationId) {
  const std::optional<OrgInvitationRow> invitation = invitations_->find(invitationId);
  OrganizationController* controller = org();
  if (!invitation || !controller) co_return;
  QPointer<OrganizationSectionController> page = section_;
  const QString text = orgConsoleL10n().orgInviteResent(invitation->email);
  try {
    QCoro::Task<> resending = controller->resend(invitationId);
    co_await std::move(resending);
  } catch (const ApiException& failure) {
    if (page) page->fail(failure);
    co_return;
  }
  orgConsoleSnack(text);
}

void OrganizationConsoleController::revoke(const QString& invitationId) { (void)revokeTask(invitationId); }

QCoro::Task<> OrganizationConsoleController::revokeTask(QString invitationId) {
  OrganizationController* controller = org();
  if (!invitations_->contains(invitationId) || !controller) co_return;
  QPointer<OrganizationSectionController> page = section_;
  const QString text = orgConsoleL10n().orgInviteRevoked();
  try {
    QCoro::Task<> revoking = controller->revoke(invitationId);
    co_await std::move(revoking);
  } catch (const ApiException& failure) {
    if (page) page->fail(failure);
    co_return;
  }
  orgConsoleSnack(text);
}

void OrganizationConsoleController::rename(const QString& answer) { (void)renameTask(answer); }

QCoro::Task<> OrganizationConsoleController::renameTask(QString answer) {
  OrganizationController* controller = org();
  if (!controller || !controller->state() || !controller->state()->organization()) co_return;
  // Compared with the name as the state holds it, not with name(): the isolated form may carry
  // extra characters and would make an unchanged name look new.
  const std::optional<QString> target = orgRenameTarget(controller->state()->organization()->name(), answer);
  if (!target) co_return;
  QPointer<OrganizationSectionController> page = section_;
  const QString text = orgConsoleL10n().orgRenamed();
  try {
    QCoro::Task<> renaming = controller->rename(*target);
    co_await std::move(renaming);
  } catch (const ApiException& failure) {
    if (page) page->fail(failure);
    co_return;
  }
  orgConsoleSnack(text);
}

void OrganizationConsoleController::askTransfer() {
  if (!org() || !org()->state() || !org()->state()->organization()) return;
  if (candidates_->isEmpty()) {
    orgConsoleSnack(orgConsoleL10n().orgTransferNoMembers());
    return;
  }
  emit transferRequested();
}

void OrganizationConsoleController::transfer(const QString& userId) { (void)transferTask(userId); }

QCoro::Task<> OrganizationConsoleController::transferTask(QString userId) {
  // Looked up among the candidates, which leave out the viewer, so a known viewer's own id ends
  // the action here.
  const std::optional<OrgMemberRow> member = candidates_->find(userId);
  OrganizationController* controller = org();
  if (!member || !controller) co_return;
  QPointer<OrganizationSectionController> page = section_;
  const QString text = orgConsoleL10n().orgTransferred(member->label);
  try {
    QCoro::Task<> transferring = controller->transfer(userId);
    co_await std::move(transferring);
  } catch (const ApiException& failure) {
    if (page) page->fail(failure);
    co_return;
  }
  orgConsoleSnack(text);
}

// orgDeleteConfirmed() alone would accept an empty input for an empty name. The check on name_
// prevents this, so without a loaded organization nothing typed can match.
bool OrganizationConsoleController::deleteMatches(const QString& typed) const {
  return !name_.trimmed().isEmpty() && orgDeleteConfirmed(name_, typed);
}

void OrganizationConsoleController::deleteOrganization() { (void)deleteTask(); }

QCoro::Task<> OrganizationConsoleController::deleteTask() {
  OrganizationController* controller = org();
  if (!controller || !controller->state() || !controller->state()->organization()) co_return;
  QPointer<OrganizationSectionController> page = section_;
  const QString text = orgConsoleL10n().orgDeleted();
  try {
    QCoro::Task<> deleting = controller->deleteOrganization();
    co_await std::move(deleting);
  } catch (const ApiException& failure) {
    if (page) page->fail(failure);
    co_return;
  }
  orgConsoleSnack(text);
}

void OrganizationConsoleController::openInvoice(const QString& invoiceId) { (void)openInvoiceTask(invoiceId); }

// The result tells whether the address was opened: false for an id not in the list, an empty
// address or one refused by the check, otherwise what the opener reports.
QCoro::Task<bool> OrganizationConsoleController::openInvoiceTask(QString invoiceId) {
  const QString url = invoiceUrls_.value(invoiceId);
  if (url.isEmpty()) co_return false;
  // The address comes from the service: only https with a host leaves the program.
  const QUrl address(url, QUrl::StrictMode);
  if (!invoiceAddressOpenable(address)) co_return false;
  QCoro::Task<bool> opening = urlOpener(address);
  const bool opened = co_await std::move(opening);
  co_return opened;
}

}  // namespace tavro

#include "moc_organization_console_controller.cpp"
