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
class OrgSeats {
 public:
  struct Data {
    qint64 total = 0;
    qint64 used = 0;
    /// Held by open invitations.
    qint64 pending = 0;
    bool operator==(const Data&) const = default;
  };
  OrgSeats() = default;
  explicit OrgSeats(Data data) : d_(std::move(data)) {}
  static OrgSeats fromJson(const Json& value);

  qint64 total() const { return d_.total; }
  qint64 used() const { return d_.used; }
  qint64 pending() const { return d_.pending; }
  bool operator==(const OrgSeats&) const = default;

 private:
  Data d_;
};

/// The organization's billing as account data.
class OrgBilling {
 public:
  struct Data {
    std::optional<QString> provider;
    std::optional<BillingInterval> interval;
    std::optional<QDateTime> currentPeriodEnd;
    /// Nothing also when the currency was unreadable.
    std::optional<qint64> amountPerSeatCents;
    /// Three letters, upper case; "CAD" when absent; empty when unreadable.
    QString currency = QStringLiteral("CAD");
    bool operator==(const Data&) const = default;
  };
  OrgBilling() = default;
  explicit OrgBilling(Data data) : d_(std::move(data)) {}
  static OrgBilling fromJson(const Json& value);

  const std::optional<QString>& provider() const { return d_.provider; }
  std::optional<BillingInterval> interval() const { return d_.interval; }
  const std::optional<QDateTime>& currentPeriodEnd() const { return d_.currentPeriodEnd; }
  std::optional<qint64> amountPerSeatCents() const { return d_.amountPerSeatCents; }
  const QString& currency() const { return d_.currency; }
  bool isManual() const { return d_.provider == QStringLiteral("manual"); }
  /// In the currency's unit: XAF and XOF have no minor unit.
  std::optional<double> amountPerSeat() const;
  bool operator==(const OrgBilling&) const = default;

 private:
  Data d_;
};

class Organization {
 public:
  struct Data {
    QString id;
    QString name;
    QString plan = QStringLiteral("team");
    OrgStatus status = OrgStatus::pendingPayment;
    OrgSeats seats;
    OrgBilling billing;
    bool operator==(const Data&) const = default;
  };
  Organization() = default;
  explicit Organization(Data data) : d_(std::move(data)) {}
  static Organization fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  const QString& plan() const { return d_.plan; }
  OrgStatus status() const { return d_.status; }
  const OrgSeats& seats() const { return d_.seats; }
  const OrgBilling& billing() const { return d_.billing; }
  /// An organization is known by its id: one read without it stands for none.
  bool isValid() const { return !d_.id.isEmpty(); }
  /// Billing handled by the service itself.
  bool managedBilling() const { return d_.billing.isManual() || d_.plan == QStringLiteral("enterprise"); }
  bool operator==(const Organization&) const = default;

 private:
  Data d_;
};

/// The signed-in person's own membership.
class Membership {
 public:
  struct Data {
    OrgRole role = OrgRole::member;
    std::optional<QDateTime> joinedAt;
    bool operator==(const Data&) const = default;
  };
  Membership() = default;
  explicit Membership(Data data) : d_(std::move(data)) {}
  static Membership fromJson(const Json& value);

  OrgRole role() const { return d_.role; }
  const std::optional<QDateTime>& joinedAt() const { return d_.joinedAt; }
  bool operator==(const Membership&) const = default;

 private:
  Data d_;
};

class OrgMember {
 public:
  struct Data {
    QString userId;
    QString name;
    QString email;
    OrgRole role = OrgRole::member;
    std::optional<QDateTime> joinedAt;
    /// 0..kMaxCount.
    qint64 messagesWeek = 0;
    /// 0..100.
    qint64 percentWeek = 0;
    bool operator==(const Data&) const = default;
  };
  struct Changes {
    std::optional<OrgRole> role;
  };
  OrgMember() = default;
  explicit OrgMember(Data data) : d_(std::move(data)) {}
  static OrgMember fromJson(const Json& value);
  OrgMember copyWith(const Changes& changes) const;

  const QString& userId() const { return d_.userId; }
  const QString& name() const { return d_.name; }
  const QString& email() const { return d_.email; }
  OrgRole role() const { return d_.role; }
  const std::optional<QDateTime>& joinedAt() const { return d_.joinedAt; }
  qint64 messagesWeek() const { return d_.messagesWeek; }
  qint64 percentWeek() const { return d_.percentWeek; }
  /// The trimmed name, else the e-mail.
  QString label() const;
  /// Up to two letters of the label (its hidden controls left out); "?"
  /// when it has none.
  QString initials() const;
  bool operator==(const OrgMember&) const = default;

 private:
  Data d_;
};

/// An invitation not accepted yet.
class OrgInvitation {
 public:
  struct Data {
    QString id;
    QString email;
    OrgRole role = OrgRole::member;
    std::optional<QDateTime> invitedAt;
    std::optional<QDateTime> expiresAt;
    bool operator==(const Data&) const = default;
  };
  OrgInvitation() = default;
  explicit OrgInvitation(Data data) : d_(std::move(data)) {}
  static OrgInvitation fromJson(const Json& value);

  const QString& id() const { return d_.id; }
  const QString& email() const { return d_.email; }
  OrgRole role() const { return d_.role; }
  const std::optional<QDateTime>& invitedAt() const { return d_.invitedAt; }
  const std::optional<QDateTime>& expiresAt() const { return d_.expiresAt; }
  bool operator==(const OrgInvitation&) const = default;

 private:
  Data d_;
};

class SkippedInvite {
 public:
  struct Data {
    QString email;
    /// A code, or at times a sentence.
    QString reason;
    bool operator==(const Data&) const = default;
  };
  SkippedInvite() = default;
  explicit SkippedInvite(Data data) : d_(std::move(data)) {}
  static SkippedInvite fromJson(const Json& value);

  const QString& email() const { return d_.email; }
  const QString& reason() const { return d_.reason; }
  bool operator==(const SkippedInvite&) const = default;

 private:
  Data d_;
};

/// The answer of an invite request.
class InviteOutcome {
 public:
  struct Data {
    QList<OrgInvitation> invitations;
    QList<SkippedInvite> skipped;
    bool operator==(const Data&) const = default;
  };
  InviteOutcome() = default;
  explicit InviteOutcome(Data data) : d_(std::move(data)) {}
  static InviteOutcome fromJson(const Json& value);

  const QList<OrgInvitation>& invitations() const { return d_.invitations; }
  const QList<SkippedInvite>& skipped() const { return d_.skipped; }
  bool operator==(const InviteOutcome&) const = default;

 private:
  Data d_;
};

/// What an invitation link leads to, before it is accepted.
class InvitationPreview {
 public:
  struct Data {
    QString organizationName;
    QString plan = QStringLiteral("team");
    std::optional<QString> inviterName;
    std::optional<QString> emailHint;
    std::optional<QDateTime> expiresAt;
    QString status = QStringLiteral("valid");
    bool operator==(const Data&) const = default;
  };
  InvitationPreview() = default;
  explicit InvitationPreview(Data data) : d_(std::move(data)) {}
  static InvitationPreview fromJson(const Json& value);

  const QString& organizationName() const { return d_.organizationName; }
  const QString& plan() const { return d_.plan; }
  const std::optional<QString>& inviterName() const { return d_.inviterName; }
  const std::optional<QString>& emailHint() const { return d_.emailHint; }
  const std::optional<QDateTime>& expiresAt() const { return d_.expiresAt; }
  const QString& status() const { return d_.status; }
  bool operator==(const InvitationPreview&) const = default;

 private:
  Data d_;
};

/// The answer of most organization calls.
class OrganizationState {
 public:
  struct Data {
    /// Nothing when the person belongs to no organization.
    std::optional<Organization> organization;
    std::optional<Membership> membership;
    /// The first kMaxListEntries of the answer's members.
    QList<OrgMember> members;
    QList<OrgInvitation> invitations;
    /// The answer held more members (invitations) than were read.
    bool membersCut = false;
    bool invitationsCut = false;
    bool operator==(const Data&) const = default;
  };
  /// Each value given replaces its field; none clears one to nothing.
  struct Changes {
    std::optional<Organization> organization;
    std::optional<Membership> membership;
    std::optional<QList<OrgMember>> members;
    std::optional<QList<OrgInvitation>> invitations;
  };
  OrganizationState() = default;
  explicit OrganizationState(Data data) : d_(std::move(data)) {}
  static OrganizationState fromJson(const Json& value);
  /// No organization, no membership, no members, no invitations.
  static OrganizationState empty() { return {}; }
  OrganizationState copyWith(const Changes& changes) const;

  const std::optional<Organization>& organization() const { return d_.organization; }
  const std::optional<Membership>& membership() const { return d_.membership; }
  const QList<OrgMember>& members() const { return d_.members; }
  const QList<OrgInvitation>& invitations() const { return d_.invitations; }
  bool membersCut() const { return d_.membersCut; }
  bool invitationsCut() const { return d_.invitationsCut; }
  bool operator==(const OrganizationState&) const = default;

 private:
  Data d_;
};

/// Invitations read from a list, those without an id dropped.
QList<OrgInvitation> orgInvitationsFrom(const Json& value);

}  // namespace tavro
