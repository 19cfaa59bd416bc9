#pragma once
// The organization console's rules and wording: labels and colours of
// statuses, plans and roles, who may act on which member row, the seat bar,
// the week usage, the invite form's address handling and reasons, the
// billing lines, and the checks of the rename and delete dialogs.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "organizations/organization_records.h"

namespace tavro {

class AppLocalizations;

/// A colour role of the console, as QML reads it (an int).
enum class OrgTone { muted = 0, accent = 1, strongAccent = 2, success = 3, warning = 4, danger = 5 };

QString orgStatusLabel(const AppLocalizations& l10n, OrgStatus status);
OrgTone orgStatusTone(OrgStatus status);
/// The plan label of a plan with that key and no name.
QString orgPlanLabel(const AppLocalizations& l10n, const QString& planKey);
QString orgRoleLabel(const AppLocalizations& l10n, OrgRole role);

struct OrgMemberPermissions {
  bool changeRole = false;
  bool remove = false;
  bool operator==(const OrgMemberPermissions&) const = default;
};
/// What the viewer may do on a member's row.
OrgMemberPermissions orgMemberPermissions(OrgRole viewer, OrgRole member, bool self);
/// Owners, then admins, then members; stable within a role.
QList<OrgMember> orgMembersByRole(QList<OrgMember> members);
/// accent below 70, warning below 90, danger from 90.
OrgTone orgWeekTone(qint64 percent);

/// Total minus used minus pending, never below 0.
qint64 orgFreeSeats(const OrgSeats& seats);
/// The seat bar's segment weights; a zero weight draws no segment.
struct OrgSeatBar {
  qint64 used = 0;
  qint64 pending = 0;
  qint64 free = 0;
  bool operator==(const OrgSeatBar&) const = default;
};
OrgSeatBar orgSeatBar(const OrgSeats& seats);

/// An address the invite form may send.
bool orgInviteAddressValid(const QString& address);
/// What typed text gives: the addresses added, in order, and the text left in the field.
struct OrgAbsorbed {
  QStringList entries;
  QString stays;
  bool changed = false;
};
/// Moves the typed addresses into `entries` (lower case, no duplicates).
/// Without `all` the last piece is still being typed unless the text ends on a separator.
OrgAbsorbed orgAbsorbAddresses(const QString& text, QStringList entries, bool all);
/// The text of a skipped address's reason.
QString orgSkipReasonText(const AppLocalizations& l10n, const QString& reason);

/// "Card", "Mobile Money", "On invoice", or empty.
QString orgPaymentMethodLabel(const AppLocalizations& l10n, const std::optional<QString>& provider);
/// The provider key of mobile money payments.
inline constexpr char kOrgMobileMoneyProvider[] = "mobile_money";

/// The name to send after the rename dialog; nothing when nothing should be sent.
std::optional<QString> orgRenameTarget(const QString& current, const std::optional<QString>& answer);
/// The delete dialog's check: the typed name, trimmed, in any case.
bool orgDeleteConfirmed(const QString& name, const QString& typed);
/// Every member but the viewer, in the state's order.
QList<OrgMember> orgTransferCandidates(const QList<OrgMember>& members, const QString& viewerId);

/// The full-screen console is offered from this window width.
inline constexpr int kOrgFullScreenMinWidth = 1000;
/// The console page's two columns from this width; the right one's width.
inline constexpr int kOrgTwoColumnsMinWidth = 860;
inline constexpr int kOrgRightColumnWidth = 360;
/// Member rows put role and usage under the name below this card width.
inline constexpr int kOrgCompactRowsBelow = 540;
/// Invoices shown on the billing card.
inline constexpr int kOrgInvoicesShown = 3;

}  // namespace tavro
