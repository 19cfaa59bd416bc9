#include "organizations/organization_records.h"

#include <QRegularExpression>
#include <algorithm>

#include "models/record_lists.h"
#include "util/shown_names.h"

namespace tavro {

namespace {

constexpr const char* kOrgRoleKeys[] = {"owner", "admin", "member"};
constexpr const char* kOrgStatusKeys[] = {"pending_payment", "active", "past_due", "canceled"};

// The first code point of a piece, upper-cased.
QString orgFirstLetter(const QString& piece) {
  const QList<uint> points = piece.toUcs4();
  if (points.isEmpty()) return {};
  const char32_t first = points.first();
  return QString::fromUcs4(&first, 1).toUpper();
}

QList<OrgMember> orgMembersFrom(const Json& value, bool* cut = nullptr) {
  return listFrom<OrgMember>(
      value, OrgMember::fromJson, [](const OrgMember& member) { return !member.userId.isEmpty(); }, kMaxListEntries,
      cut);
}

QList<OrgInvitation> orgInvitationsCapped(const Json& value, bool* cut) {
  return listFrom<OrgInvitation>(
      value, OrgInvitation::fromJson, [](const OrgInvitation& invitation) { return !invitation.id.isEmpty(); },
      kMaxListEntries, cut);
}

}  // namespace

QString orgRoleKey(OrgRole role) { return QString::fromLatin1(kOrgRoleKeys[int(role)]); }

OrgRole orgRoleFromKey(const Json& value) {
  if (value.is_string()) {
    const std::string& key = value.get_ref<const std::string&>();
    for (int i = 0; i < 3; ++i)
      if (key == kOrgRoleKeys[i]) return OrgRole(i);
  }
  return OrgRole::member;
}


OrgStatus orgStatusFromKey(const Json& value) {
  if (value.is_string()) {
    const std::string& key = value.get_ref<const std::string&>();
    for (int i = 0; i < 4; ++i)
      if (key == kOrgStatusKeys[i]) return OrgStatus(i);
  }
  return OrgStatus::pendingPayment;
}

OrgSeats OrgSeats::fromJson(const Json& value) {
  return {asCount(field(value, "total")), asCount(field(value, "used")), asCount(field(value, "pending"))};
}

OrgBilling OrgBilling::fromJson(const Json& value) {
  OrgBilling billing;
  billing.provider = asStringOrNull(field(value, "provider"));
  billing.interval = billingIntervalFromKey(field(value, "interval"));
  billing.currentPeriodEnd = asDate(field(value, "current_period_end"));
  const std::optional<QString> currency = billingCurrency(field(value, "currency"));
  billing.amountPerSeatCents = currency ? asIntOrNull(field(value, "amount_per_seat_cents")) : std::nullopt;
  billing.currency = currency.value_or(QString());
  return billing;
}

std::optional<double> OrgBilling::amountPerSeat() const {
  if (!amountPerSeatCents) return std::nullopt;
  const double stored = double(*amountPerSeatCents);
  if (currency == QStringLiteral("XAF") || currency == QStringLiteral("XOF")) return stored;
  return stored / 100.0;
}

std::optional<Organization> Organization::tryParse(const Json& value) {
  if (!value.is_object() || asString(field(value, "id")).isEmpty()) return std::nullopt;
  Organization organization;
  organization.name = asString(field(value, "name"));
  organization.plan = asString(field(value, "plan"), QStringLiteral("team"));
  organization.status = orgStatusFromKey(field(value, "status"));
  organization.seats = OrgSeats::fromJson(field(value, "seats"));
  organization.billing = OrgBilling::fromJson(field(value, "billing"));
  return organization;
}

std::optional<Membership> Membership::tryParse(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  return Membership{orgRoleFromKey(field(value, "role")), asDate(field(value, "joined_at"))};
}

OrgMember OrgMember::fromJson(const Json& value) {
  OrgMember member;
  const Json& userId = field(value, "user_id");
  member.userId = asString(userId.is_null() ? field(value, "id") : userId);
  member.name = asString(field(value, "name"));
  member.email = asString(field(value, "email"));
  member.role = orgRoleFromKey(field(value, "role"));
  member.joinedAt = asDate(field(value, "joined_at"));
  const Json& usage = field(value, "usage");
  member.messagesWeek = asCount(field(usage, "messages_week"));
  member.percentWeek = std::clamp<qint64>(asInt(field(usage, "percent_week")), 0, 100);
  return member;
}

QString OrgMember::label() const {
  const QString trimmed = name.trimmed();
  return trimmed.isEmpty() ? email : trimmed;
}

QString OrgMember::initials() const {
  static const QRegularExpression separators(QStringLiteral("[\\s@._-]+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
  // Controls and bidirectional marks are no letters: an override never
  // stands in the avatar.
  QStringList pieces;
  for (QString piece : boundedText(label(), kShownNameChars).split(separators, Qt::SkipEmptyParts)) {
    piece.removeIf([](QChar c) { return isHiddenControl(c.unicode()); });
    if (!piece.isEmpty()) pieces << piece;
  }
  if (pieces.isEmpty()) return QStringLiteral("?");
  if (pieces.size() == 1) return orgFirstLetter(pieces.first());
  return orgFirstLetter(pieces.at(0)) + orgFirstLetter(pieces.at(1));
}

OrgMember OrgMember::withRole(OrgRole newRole) const {
  OrgMember copy = *this;
  copy.role = newRole;
  return copy;
}

OrgInvitation OrgInvitation::fromJson(const Json& value) {
  return {asString(field(value, "id")), asString(field(value, "email")), orgRoleFromKey(field(value, "role")),
          asDate(field(value, "invited_at")), asDate(field(value, "expires_at"))};
}

QList<OrgInvitation> orgInvitationsFrom(const Json& value) { return orgInvitationsCapped(value, nullptr); }

SkippedInvite SkippedInvite::fromJson(const Json& value) {
  return {asString(field(value, "email")), asString(field(value, "reason"))};
}

InviteOutcome InviteOutcome::fromJson(const Json& value) {
  InviteOutcome outcome;
  outcome.invitations = orgInvitationsFrom(field(value, "invitations"));
  const Json& skipped = field(value, "skipped");
  if (skipped.is_array())
    for (const Json& item : skipped) outcome.skipped.append(SkippedInvite::fromJson(item));
  return outcome;
}

InvitationPreview InvitationPreview::fromJson(const Json& value) {
  InvitationPreview preview;
  const Json& organization = field(value, "organization");
  preview.organizationName = asString(field(organization, "name"));
  preview.plan = asString(field(organization, "plan"), QStringLiteral("team"));
  preview.inviterName = asStringOrNull(field(field(value, "inviter"), "name"));
  preview.emailHint = asStringOrNull(field(value, "email_hint"));
  preview.expiresAt = asDate(field(value, "expires_at"));
  preview.status = asString(field(value, "status"), QStringLiteral("valid"));
  return preview;
}

OrganizationState OrganizationState::fromJson(const Json& value) {
  OrganizationState state;
  state.organization = Organization::tryParse(field(value, "organization"));
  state.membership = Membership::tryParse(field(value, "membership"));
  state.members = orgMembersFrom(field(value, "members"), &state.membersCut);
  state.invitations = orgInvitationsCapped(field(value, "invitations"), &state.invitationsCut);
  return state;
}

OrganizationState OrganizationState::copyWith(std::optional<Organization> newOrganization,
                                              std::optional<Membership> newMembership,
                                              std::optional<QList<OrgMember>> newMembers,
                                              std::optional<QList<OrgInvitation>> newInvitations) const {
  OrganizationState copy = *this;
  if (newOrganization) copy.organization = std::move(newOrganization);
  if (newMembership) copy.membership = std::move(newMembership);
  if (newMembers) copy.members = std::move(*newMembers);
  if (newInvitations) copy.invitations = std::move(*newInvitations);
  return copy;
}

}  // namespace tavro
