#pragma once
// The organization records as the service sends them: the person's
// organization with its membership, members and open invitations, what an
// invite request did, and what an invitation link leads to. Immutable values
// read leniently: a missing or mistyped value gives the default.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/json.h"
#include "organizations/invitation_token.h"
#include "usage/billing_records.h"

namespace tavro {

enum class OrgRole { owner, admin, member };
enum class OrgStatus { pendingPayment, active, pastDue, canceled };

/// "owner", "admin", "member": what is sent when a role travels.
QString orgRoleKey(OrgRole role);
/// The role of that key; `member` for anything else.
OrgRole orgRoleFromKey(const Json& value);
/// The status of that key; `pendingPayment` for anything else.
OrgStatus orgStatusFromKey(const Json& value);

/// Each count 0..kMaxCount, so that free seats never overflow.
struct OrgSeats {
  qint64 total = 0;
  qint64 used = 0;
  /// Held by open invitations.
  qint64 pending = 0;
  static OrgSeats fromJson(const Json& value);
  bool operator==(const OrgSeats&) const = default;
};

/// The organization's billing as account data.
struct OrgBilling {
  std::optional<QString> provider;
  std::optional<BillingInterval> interval;
  std::optional<QDateTime> currentPeriodEnd;
  /// Nothing also when the currency was unreadable.
  std::optional<qint64> amountPerSeatCents;
  /// Three letters, upper case; "CAD" when absent; empty when unreadable.
  QString currency = QStringLiteral("CAD");
  static OrgBilling fromJson(const Json& value);

  bool isManual() const { return provider == QStringLiteral("manual"); }
  /// In the currency's unit: XAF and XOF have no minor unit.
  std::optional<double> amountPerSeat() const;
  bool operator==(const OrgBilling&) const = default;
};

struct Organization {
  QString name;
  QString plan = QStringLiteral("team");
  OrgStatus status = OrgStatus::pendingPayment;
  OrgSeats seats;
  OrgBilling billing;
  /// Nothing unless an object whose "id" reads as a non-empty text.
  static std::optional<Organization> tryParse(const Json& value);

  /// Billing handled by the service itself.
  bool managedBilling() const { return billing.isManual() || plan == QStringLiteral("enterprise"); }
  bool operator==(const Organization&) const = default;
};

/// The signed-in person's own membership.
struct Membership {
  OrgRole role = OrgRole::member;
  std::optional<QDateTime> joinedAt;
  /// Nothing unless an object.
  static std::optional<Membership> tryParse(const Json& value);
  bool operator==(const Membership&) const = default;
};

struct OrgMember {
  QString userId;
  QString name;
  QString email;
  OrgRole role = OrgRole::member;
  std::optional<QDateTime> joinedAt;
  /// 0..kMaxCount.
  qint64 messagesWeek = 0;
  /// 0..100.
  qint64 percentWeek = 0;
  static OrgMember fromJson(const Json& value);

  /// The trimmed name, else the e-mail.
  QString label() const;
  /// Up to two letters of the label (its hidden controls left out); "?"
  /// when it has none.
  QString initials() const;
  OrgMember withRole(OrgRole newRole) const;
  bool operator==(const OrgMember&) const = default;
};

/// An invitation not accepted yet.
struct OrgInvitation {
  QString id;
  QString email;
  OrgRole role = OrgRole::member;
  std::optional<QDateTime> invitedAt;
  std::optional<QDateTime> expiresAt;
  static OrgInvitation fromJson(const Json& value);
  bool operator==(const OrgInvitation&) const = default;
};

struct SkippedInvite {
  QString email;
  /// A code, or at times a sentence.
  QString reason;
  static SkippedInvite fromJson(const Json& value);
  bool operator==(const SkippedInvite&) const = default;
};

/// The answer of an invite request.
struct InviteOutcome {
  QList<OrgInvitation> invitations;
  QList<SkippedInvite> skipped;
  static InviteOutcome fromJson(const Json& value);
  bool operator==(const InviteOutcome&) const = default;
};

/// What an invitation link leads to, before it is accepted.
struct InvitationPreview {
  QString organizationName;
  QString plan = QStringLiteral("team");
  std::optional<QString> inviterName;
  std::optional<QString> emailHint;
  std::optional<QDateTime> expiresAt;
  QString status = QStringLiteral("valid");
  static InvitationPreview fromJson(const Json& value);
  bool operator==(const InvitationPreview&) const = default;
};

/// The answer of most organization calls.
struct OrganizationState {
  /// Nothing when the person belongs to no organization.
  std::optional<Organization> organization;
  std::optional<Membership> membership;
  /// The first kMaxListEntries of the answer's members.
  QList<OrgMember> members;
  QList<OrgInvitation> invitations;
  /// The answer held more members (invitations) than were read.
  bool membersCut = false;
  bool invitationsCut = false;

  static OrganizationState fromJson(const Json& value);
  /// No organization, no membership, no members, no invitations.
  static OrganizationState empty() { return {}; }
  /// Each value given replaces its field; it cannot clear one to nothing.
  OrganizationState copyWith(std::optional<Organization> organization = std::nullopt,
                             std::optional<Membership> membership = std::nullopt,
                             std::optional<QList<OrgMember>> members = std::nullopt,
                             std::optional<QList<OrgInvitation>> invitations = std::nullopt) const;
  bool operator==(const OrganizationState&) const = default;
};

/// Invitations read from a list, those without an id dropped.
QList<OrgInvitation> orgInvitationsFrom(const Json& value);

}  // namespace tavro
