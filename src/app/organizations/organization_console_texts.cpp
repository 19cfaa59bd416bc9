/*
 * Holds the rules that turn an organization's raw values and typed input into labels, tones,
 * permissions, seat counts and checked answers. Each function works from its arguments alone and
 * keeps nothing between calls, so the controller can call them freely while it rebuilds its view
 * or before it sends an action. Unknown or out-of-range values get a defined result rather than an
 * error.
 */
#include "organizations/organization_console_texts.h"

#include <QRegularExpression>
#include <algorithm>

#include "l10n/app_localizations.h"
#include "models/user.h"
#include "services/account_labels.h"

namespace tavro {

QString orgStatusLabel(const AppLocalizations& l10n, OrgStatus status) {
  switch (status) {
    case OrgStatus::pendingPayment: return l10n.orgStatusPending();
    case OrgStatus::active: return l10n.billingStatusActive();
    case OrgStatus::pastDue: return l10n.billingStatusPastDue();
    case OrgStatus::canceled: return l10n.orgStatusCanceled();
  }
  return l10n.orgStatusPending();
}

OrgTone orgStatusTone(OrgStatus status) {
  switch (status) {
    case OrgStatus::pendingPayment: return OrgTone::warning;
    case OrgStatus::active: return OrgTone::success;
    case OrgStatus::pastDue: return OrgTone::danger;
    case OrgStatus::canceled: return OrgTone::muted;
  }
  return OrgTone::muted;
}

QString orgPlanLabel(const AppLocalizations& l10n, const QString& planKey) {
  return planLabel(l10n, Plan({.key = planKey, .name = {}}));
}

QString orgRoleLabel(const AppLocalizations& l10n, OrgRole role) {
  switch (role) {
    case OrgRole::owner: return l10n.orgRoleOwner();
    case OrgRole::admin: return l10n.orgRoleAdmin();
    case OrgRole::member: return l10n.orgRoleMember();
  }
  return l10n.orgRoleMember();
}

OrgMemberPermissions orgMemberPermissions(OrgRole viewer, OrgRole member, bool self) {
  OrgMemberPermissions can;
  can.changeRole = viewer == OrgRole::owner && !self && member != OrgRole::owner;
  // An owner may remove admins and members, while an admin may remove plain members but not
  // another admin. Owners and the viewer's own row are ruled out first.
  can.remove = !self && member != OrgRole::owner && (viewer == OrgRole::owner || member == OrgRole::member);
  return can;
}

// Relies on the numeric order of OrgRole, so reordering the enum reorders the list. The sort is
// stable: members of equal role stay in the order they came.
QList<OrgMember> orgMembersByRole(QList<OrgMember> members) {
  std::stable_sort(members.begin(), members.end(),
                   [](const OrgMember& a, const OrgMember& b) { return int(a.role()) < int(b.role()); });
  return members;
}

OrgTone orgWeekTone(qint64 percent) {
  if (percent >= 90) return OrgTone::danger;
  if (percent >= 70) return OrgTone::warning;
  return OrgTone::accent;
}

// Pending invitations take seats too. With 5 seats, 4 used and 3 pending, the difference is -2 and
// the result 0.
qint64 orgFreeSeats(const OrgSeats& seats) { return std::max<qint64>(0, seats.total() - seats.used() - seats.pending()); }

OrgSeatBar orgSeatBar(const OrgSeats& seats) {
  OrgSeatBar bar;
  bar.used = std::max<qint64>(0, seats.used());
  bar.pending = std::max<qint64>(0, seats.pending());
  // A total of 0 counts as 1, so that a bar with nothing used or pending still has a free part to
  // draw; orgFreeSeats() gives 0 for the same seats.
  const qint64 total = seats.total() == 0 ? 1 : seats.total();
  bar.free = std::max<qint64>(0, total - seats.used() - seats.pending());
  return bar;
}

bool orgInviteAddressValid(const QString& address) {
  static const QRegularExpression pattern(QStringLiteral("^[^@\\s,;]+@[^@\\s,;]+\\.[^@\\s,;]{2,}$"));
  return pattern.match(address).hasMatch();
}

OrgAbsorbed orgAbsorbAddresses(const QString& text, QStringList entries, bool all) {
  static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
  OrgAbsorbed result;
  result.entries = entries;
  result.stays = text;
  if (text.trimmed().isEmpty()) return result;
  QStringList pieces = text.split(separators);
  const bool endsOnSeparator = separators.match(text.right(1)).hasMatch();
  QString stays;
  if (!all && !endsOnSeparator) stays = pieces.takeLast();
  bool appended = false;
  for (const QString& piece : std::as_const(pieces)) {
    const QString address = piece.trimmed().toLower();
    if (address.isEmpty() || entries.contains(address)) continue;
    entries << address;
    appended = true;
  }
  // Known addresses followed by a separator add nothing but still empty the field, so that counts
  // as a change.
  if (!appended && stays == text) return result;
  result.entries = std::move(entries);
  result.stays = std::move(stays);
  result.changed = true;
  return result;
}

QString orgSkipReasonText(const AppLocalizations& l10n, const QString& reason) {
  if (reason == u"already_member") return l10n.orgSkipAlreadyMember();
  if (reason == u"already_invited") return l10n.orgSkipAlreadyInvited();
  if (reason == u"in_other_organization" || reason == u"already_in_organization" || reason == u"other_organization")
    return l10n.orgSkipOtherOrganization();
  if (reason == u"invalid_email" || reason == u"invalid") return l10n.orgSkipInvalid();
  if (reason == u"seats_full") return l10n.orgSkipSeatsFull();
  // A reason with a space is taken for a ready sentence and shown as it is; an unknown key gets
  // the general text.
  if (reason.contains(u' ')) return reason;
  return l10n.orgSkipOther();
}

QString orgPaymentMethodLabel(const AppLocalizations& l10n, const std::optional<QString>& provider) {
  if (provider == QStringLiteral("stripe")) return l10n.paymentCard();
  if (provider == QString::fromLatin1(kOrgMobileMoneyProvider)) return QStringLiteral("Mobile Money");
  if (provider == QStringLiteral("manual")) return l10n.orgInvoiceBilling();
  return {};
}

std::optional<QString> orgRenameTarget(const QString& current, const std::optional<QString>& answer) {
  if (!answer) return std::nullopt;
  const QString trimmed = answer->trimmed();
  if (trimmed.isEmpty() || trimmed == current.trimmed()) return std::nullopt;
  return trimmed;
}

bool orgDeleteConfirmed(const QString& name, const QString& typed) {
  // Case and outer spaces don't count. Two empty strings match, so the caller has to rule out an
  // empty name first.
  return typed.trimmed().toLower() == name.trimmed().toLower();
}

QList<OrgMember> orgTransferCandidates(const QList<OrgMember>& members, const QString& viewerId) {
  QList<OrgMember> candidates;
  for (const OrgMember& member : members)
    if (member.userId() != viewerId) candidates << member;
  return candidates;
}

}  // namespace tavro
