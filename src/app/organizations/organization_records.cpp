/*
 * Reads the service's JSON into the organization value types and derives a few shown values from
 * them. OrganizationState::fromJson is the widest entry: it has the organization, membership,
 * member and invitation readers each take their part. Nothing here reports an error; odd input
 * ends in a default, a dropped entry or an empty optional. The records are not changed after
 * construction, so a change goes through copyWith, which copies the data and builds a new value.
 */
#include "organizations/organization_records.h"

#include <QRegularExpression>
#include <algorithm>

#include "models/record_lists.h"
#include "util/shown_names.h"

namespace tavro {

namespace {

// Positions must follow the order of OrgRole and OrgStatus, as the index is cast to the enum and
// back. A new entry also needs the loop bounds 3 and 4 below raised.
constexpr const char* kOrgRoleKeys[] = {"owner", "admin", "member"};
constexpr const char* kOrgStatusKeys[] = {"pending_payment", "active", "past_due", "canceled"};

// The first code point of a piece, upper-cased.
QString orgFirstLetter(const QString& piece) {
  // Splitting by code point keeps a character outside the basic plane whole, where taking the
  // first QChar would leave half a surrogate pair.
  const QList<uint> points = piece.toUcs4();
  if (points.isEmpty()) return {};
  const char32_t first = points.first();
  // Upper-casing can lengthen the text: "ß" becomes "SS".
  return QString::fromUcs4(&first, 1).toUpper();
}

// Entries without a user id are dropped, because changes to a member find their row by that id.
QList<OrgMember> orgMembersFrom(const Json& value, bool* cut = nullptr) {
  return listFrom<OrgMember>(
      value, OrgMember::fromJson, [](const OrgMember& member) { return !member.userId().isEmpty(); }, kMaxListEntries,
      cut);
}

// Drops entries without an id, which could be neither resent nor revoked. `cut` may be null when
// the caller has no use for it.
QList<OrgInvitation> orgInvitationsCapped(const Json& value, bool* cut) {
  return listFrom<OrgInvitation>(
      value, OrgInvitation::fromJson, [](const OrgInvitation& invitation) { return !invitation.id().isEmpty(); },
      kMaxListEntries, cut);
}

}  // namespace

QString orgRoleKey(OrgRole role) { return QString::fromLatin1(kOrgRoleKeys[int(role)]); }

// The comparison is exact, so "Owner" is unknown and gives the role with the fewest rights.
OrgRole orgRoleFromKey(const Json& value) {
  if (value.is_string()) {
    const std::string& key = value.get_ref<const std::string&>();
    for (int i = 0; i < 3; ++i)
      if (key == kOrgRoleKeys[i]) return OrgRole(i);
  }
  return OrgRole::member;
}


// An unknown status is never taken for an active one.
OrgStatus orgStatusFromKey(const Json& value) {
  if (value.is_string()) {
    const std::string& key = value.get_ref<const std::string&>();
    for (int i = 0; i < 4; ++i)
      if (key == kOrgStatusKeys[i]) return OrgStatus(i);
  }
  return OrgStatus::pendingPayment;
}

OrgSeats OrgSeats::fromJson(const Json& value) {
  return OrgSeats({.total = asCount(field(value, "total")),
                   .used = asCount(field(value, "used")),
                   .pending = asCount(field(value, "pending"))});
}

OrgBilling OrgBilling::fromJson(const Json& value) {
  // An amount means nothing without its currency, so an unreadable currency drops the amount as
  // well and leaves the code empty.
  const std::optional<QString> currency = billingCurrency(field(value, "currency"));
  return OrgBilling(
      {.provider = asStringOrNull(field(value, "provider")),
       .interval = billingIntervalFromKey(field(value, "interval")),
       .currentPeriodEnd = asDate(field(value, "current_period_end")),
       .amountPerSeatCents = currency ? asIntOrNull(field(value, "amount_per_seat_cents")) : std::nullopt,
       .currency = currency.value_or(QString())});
}

// 2500 with "CAD" gives 25.0, while 2500 with "XAF" or "XOF" stays 2500. No stored amount gives
// nothing, not zero.
std::optional<double> OrgBilling::amountPerSeat() const {
  if (!d_.amountPerSeatCents) return std::nullopt;
  const double stored = double(*d_.amountPerSeatCents);
  if (d_.currency == QStringLiteral("XAF") || d_.currency == QStringLiteral("XOF")) return stored;
  return stored / 100.0;
}

Organization Organization::fromJson(const Json& value) {
  return Organization({.id = asString(field(value, "id")),
                       .name = asString(field(value, "name")),
                       .plan = asString(field(value, "plan"), QStringLiteral("team")),
                       .status = orgStatusFromKey(field(value, "status")),
                       .seats = OrgSeats::fromJson(field(value, "seats")),
                       .billing = OrgBilling::fromJson(field(value, "billing"))});
}

Membership Membership::fromJson(const Json& value) {
  return Membership({.role = orgRoleFromKey(field(value, "role")), .joinedAt = asDate(field(value, "joined_at"))});
}

OrgMember OrgMember::fromJson(const Json& value) {
  // The member's id is taken from "user_id", or from "id" when that is null.
  const Json& userId = field(value, "user_id");
  const Json& usage = field(value, "usage");
  return OrgMember({.userId = asString(userId.is_null() ? field(value, "id") : userId),
                    .name = asString(field(value, "name")),
                    .email = asString(field(value, "email")),
                    .role = orgRoleFromKey(field(value, "role")),
                    .joinedAt = asDate(field(value, "joined_at")),
                    .messagesWeek = asCount(field(usage, "messages_week")),
                    .percentWeek = std::clamp<qint64>(asInt(field(usage, "percent_week")), 0, 100)});
}

QString OrgMember::label() const {
  const QString trimmed = d_.name.trimmed();
  return trimmed.isEmpty() ? d_.email : trimmed;
}

// Splits the label at blanks and at @ . _ - and takes the first letter of the first two pieces:
// "mary-ann lee" gives "MA". A single piece gives one letter. With no name the label is the
// e-mail, split the same way.
QString OrgMember::initials() const {
  static const QRegularExpression separators(QStringLiteral("[\\s@._-]+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
  // Controls and bidirectional marks are no letters: an override never
  // stands in the avatar.
  QStringList pieces;
  // The label is bounded before the split, so a huge name costs little.
  for (QString piece : boundedText(label(), kShownNameChars).split(separators, Qt::SkipEmptyParts)) {
    // Controls go before the emptiness test, so a piece made only of them doesn't use up one of
    // the two places.
    piece.removeIf([](QChar c) { return isHiddenControl(c.unicode()); });
    if (!piece.isEmpty()) pieces << piece;
  }
  if (pieces.isEmpty()) return QStringLiteral("?");
  if (pieces.size() == 1) return orgFirstLetter(pieces.first());
  return orgFirstLetter(pieces.at(0)) + orgFirstLetter(pieces.at(1));
}

OrgMember OrgMember::copyWith(const Changes& c) const {
  Data d = d_;
  if (c.role) d.role = *c.role;
  return OrgMember(std::move(d));
}

OrgInvitation OrgInvitation::fromJson(const Json& value) {
  return OrgInvitation({.id = asString(field(value, "id")),
                        .email = asString(field(value, "email")),
                        .role = orgRoleFromKey(field(value, "role")),
                        .invitedAt = asDate(field(value, "invited_at")),
                        .expiresAt = asDate(field(value, "expires_at"))});
}

// Passes no flag, so a caller can't tell here whether the list was shortened.
QList<OrgInvitation> orgInvitationsFrom(const Json& value) { return orgInvitationsCapped(value, nullptr); }

SkippedInvite SkippedInvite::fromJson(const Json& value) {
  return SkippedInvite({.email = asString(field(value, "email")), .reason = asString(field(value, "reason"))});
}

InviteOutcome InviteOutcome::fromJson(const Json& value) {
  QList<SkippedInvite> skipped;
  const Json& skippedList = field(value, "skipped");
  // Anything but an array counts as nobody skipped.
  if (skippedList.is_array())
    for (const Json& item : skippedList) skipped.append(SkippedInvite::fromJson(item));
  return InviteOutcome({.invitations = orgInvitationsFrom(field(value, "invitations")), .skipped = std::move(skipped)});
}

// The nested objects are flattened. A missing inviter name stays an empty optional, distinct from
// an empty text, while plan and status fall back to "team" and "valid".
InvitationPreview InvitationPreview::fromJson(const Json& value) {
  const Json& organization = field(value, "organization");
  return InvitationPreview({.organizationName = asString(field(organization, "name")),
                            .plan = asString(field(organization, "plan"), QStringLiteral("team")),
                            .inviterName = asStringOrNull(field(field(value, "inviter"), "name")),
                            .emailHint = asStringOrNull(field(value, "email_hint")),
                            .expiresAt = asDate(field(value, "expires_at")),
                            .status = asString(field(value, "status"), QStringLiteral("valid"))});
}

OrganizationState OrganizationState::fromJson(const Json& value) {
  Data d;
  // Only an object is a membership; only an organization with an id counts.
  Organization organization = Organization::fromJson(field(value, "organization"));
  // Without an id the organization stays unset, which the controller reads as belonging to none.
  if (organization.isValid()) d.organization = std::move(organization);
  const Json& membership = field(value, "membership");
  // The check is needed because Membership::fromJson turns even a null into a plain member.
  if (membership.is_object()) d.membership = Membership::fromJson(membership);
  d.members = orgMembersFrom(field(value, "members"), &d.membersCut);
  d.invitations = orgInvitationsCapped(field(value, "invitations"), &d.invitationsCut);
  return OrganizationState(std::move(d));
}

// An empty optional means "keep", so an organization or membership can't be removed this way; that
// takes OrganizationState::empty(). The two cut flags carry over even when a list is replaced.
OrganizationState OrganizationState::copyWith(const Changes& c) const {
  Data d = d_;
  if (c.organization) d.organization = c.organization;
  if (c.membership) d.membership = c.membership;
  if (c.members) d.members = *c.members;
  if (c.invitations) d.invitations = *c.invitations;
  return OrganizationState(std::move(d));
}

}  // namespace tavro
