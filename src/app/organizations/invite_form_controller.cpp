/*
 * Turns what is typed into the invite form into address chips, sends them and words the result.
 * The field's text goes through edit, absorbAll or send into absorb, which moves addresses into
 * entries_ and hands back what stays in the field; setEntries then rebuilds the chips, saves the
 * draft and signals. sendTask sends through the section's organization controller, and its result
 * lands in the outcome, the seats-full flag or the error line. Absorbing new addresses clears all
 * three.
 */
#include "organizations/invite_form_controller.h"

#include <QRegularExpression>

#include "api/api_exception.h"
#include "l10n/l10n.h"
#include "organizations/organization_console_texts.h"
#include "organizations/organization_controller.h"
#include "organizations/organization_section_controller.h"
#include "util/shown_names.h"

namespace tavro {

namespace {
const QString kInviteDraft = QStringLiteral("organization/invite");
}  // namespace

InviteFormController::InviteFormController(QObject* parent)
    : QObject(parent), chips_(new InviteAddressListModel(this)) {
  if (L10n* scope = L10n::instance()) {
    // Most texts are worded on each read, so emitting the notify signals is enough to make QML
    // fetch them in the new language.
    connect(scope, &L10n::languageChanged, this, [this] {
      emit entriesChanged();
      emit roleChanged();
      emit seatsChanged();
      emit outcomeChanged();
    });
  }
}

void InviteFormController::setSection(OrganizationSectionController* section) {
  if (section_ == section) return;
  // Without this the previous section's page and busy changes would keep reaching the form.
  if (section_) section_->disconnect(this);
  section_ = section;
  if (section_) {
    connect(section_, &OrganizationSectionController::pageChanged, this, &InviteFormController::seatsChanged);
    connect(section_, &OrganizationSectionController::busyChanged, this, &InviteFormController::sendingChanged);
    // The addresses typed before and not sent come back as chips.
    if (SettingsDrafts* drafts = section_->drafts()) absorb(drafts->text(kInviteDraft), true);
  }
  emit sectionChanged();
  emit seatsChanged();
  emit sendingChanged();
}

std::optional<Organization> InviteFormController::organization() const {
  OrganizationController* org = section_ ? section_->organization() : nullptr;
  if (!org || !org->state()) return std::nullopt;
  return org->state()->organization();
}

// Derived from the section's busy key instead of a flag here, so it is false without a section.
bool InviteFormController::sending() const { return section_ && section_->busy() == QStringLiteral("invite"); }

QString InviteFormController::invalidText() const {
  QStringList invalid;
  for (const QString& address : entries_)
    if (!orgInviteAddressValid(address)) invalid << address;
  return invalid.isEmpty() ? QString() : AppLocalizations::of().orgInviteInvalid(invalid.join(QStringLiteral(", ")));
}

QString InviteFormController::roleDetail() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  return role_ == OrgRole::admin ? l10n.orgRoleAdminDetail() : l10n.orgRoleMemberDetail();
}

QString InviteFormController::seatsText() const {
  const std::optional<Organization> held = organization();
  return AppLocalizations::of().orgSeatsLeft(held ? orgFreeSeats(held->seats()) : 0);
}

bool InviteFormController::seatsWarning() const {
  const std::optional<Organization> held = organization();
  // Compares with every chip, valid or not: 2 free seats and 3 chips warn, 3 and 3 do not.
  return orgFreeSeats(held ? held->seats() : OrgSeats{}) < entries_.size();
}

bool InviteFormController::seatsFullShown() const {
  const std::optional<Organization> held = organization();
  // Shows after the service refused for lack of seats, or before sending once there is a chip and
  // no free seat. An empty form with no free seats stays quiet unless the flag is set.
  return seatsFull_ || (orgFreeSeats(held ? held->seats() : OrgSeats{}) == 0 && !entries_.isEmpty());
}

QString InviteFormController::seatsFullText() const {
  const std::optional<Organization> held = organization();
  const AppLocalizations& l10n = AppLocalizations::of();
  return held && held->managedBilling() ? l10n.orgSeatsFullMobile() : l10n.orgSeatsFull();
}

QString InviteFormController::sendLabel() const { return AppLocalizations::of().orgInviteSend(entries_.size()); }

QString InviteFormController::sentText() const {
  if (!outcome_ || outcome_->invitations().isEmpty()) return {};
  return AppLocalizations::of().orgInvitesSent(outcome_->invitations().size());
}

QStringList InviteFormController::skippedLines() const {
  QStringList lines;
  if (!outcome_) return lines;
  // The service's words: each bounded and isolated, and no more lines than
  // one invitation sends addresses.
  for (const SkippedInvite& skipped : outcome_->skipped()) {
    // Tested before a line is added, so 100 skipped addresses give 100 lines, and 101 give 100
    // lines and the ellipsis.
    if (lines.size() >= kMaxSkippedLines) {
      lines << QString(QChar(0x2026));
      break;
    }
    lines << isolatedName(skipped.email()) + QStringLiteral(" — ") +
                 shownText(orgSkipReasonText(AppLocalizations::of(), skipped.reason()), kShownNameChars);
  }
  return lines;
}

void InviteFormController::setEntries(QStringList entries) {
  if (entries == entries_) return;
  entries_ = std::move(entries);
  QList<InviteAddressChip> chips;
  // Invalid addresses become chips too, marked as such, so they can be seen and removed; send
  // refuses while one is left.
  for (const QString& address : std::as_const(entries_)) chips << InviteAddressChip{address, orgInviteAddressValid(address)};
  chips_->assign(chips);
  keepDraft();
  emit entriesChanged();
  // The seat warning and the seats-full box depend on the number of entries, so they must be read
  // again as well.
  emit seatsChanged();
}

void InviteFormController::setErrorText(QString text) {
  if (text == errorText_) return;
  errorText_ = std::move(text);
  emit errorTextChanged();
}

void InviteFormController::setSeatsFull(bool full) {
  if (full == seatsFull_) return;
  seatsFull_ = full;
  emit seatsChanged();
}

void InviteFormController::setOutcome(std::optional<InviteOutcome> outcome) {
  if (outcome == outcome_) return;
  outcome_ = std::move(outcome);
  emit outcomeChanged();
}

QString InviteFormController::absorb(const QString& text, bool all) {
  const OrgAbsorbed absorbed = orgAbsorbAddresses(text, entries_, all);
  // With nothing changed the text goes back as it came, and an earlier outcome or error stays
  // visible.
  if (!absorbed.changed) return text;
  setOutcome(std::nullopt);
  setSeatsFull(false);
  setErrorText({});
  setEntries(absorbed.entries);
  return absorbed.stays;
}

QString InviteFormController::edit(const QString& text) {
  static const QRegularExpression separator(QStringLiteral("[\\s,;]"));
  typed_ = separator.match(text).hasMatch() ? absorb(text, false) : text;
  // setEntries may already have saved a draft inside absorb, but with typed_ from the previous
  // edit; saving again replaces it with the current remainder.
  keepDraft();
  return typed_;
}

QString InviteFormController::absorbAll(const QString& text) {
  typed_ = absorb(text, true);
  keepDraft();
  return typed_;
}

void InviteFormController::keepDraft() {
  SettingsDrafts* drafts = section_ ? section_->drafts() : nullptr;
  if (!drafts) return;
  QStringList all = entries_;
  if (!typed_.trimmed().isEmpty()) all << typed_.trimmed();
  if (all.isEmpty())
    drafts->drop(kInviteDraft);
  else
    drafts->keep(kInviteDraft, all.join(QStringLiteral(", ")));
}

void InviteFormController::remove(const QString& address) {
  QStringList kept = entries_;
  kept.removeAll(address);
  setEntries(kept);
  // The error may have been about the address just removed.
  setErrorText({});
}

void InviteFormController::chooseRole(const QString& key) {
  // The running send has its own copy of the role, so a change now would show a role that is not
  // the one being sent.
  if (sending()) return;
  // Any key other than "admin" falls back to member, the lesser role.
  const OrgRole role = key == QStringLiteral("admin") ? OrgRole::admin : OrgRole::member;
  if (role == role_) return;
  role_ = role;
  emit roleChanged();
}

bool InviteFormController::canSend(const QString& text) const {
  return !sending() && (!entries_.isEmpty() || !text.trimmed().isEmpty());
}

QString InviteFormController::send(const QString& text) {
  // Absorbing comes first so that an address still in the field is sent along with the chips.
  const QString stays = absorb(text, true);
  typed_ = stays;
  if (entries_.isEmpty() || sending()) return stays;
  // One invalid address holds back the whole send; the chips stay as they are for correction.
  for (const QString& address : std::as_const(entries_)) {
    if (!orgInviteAddressValid(address)) {
      setErrorText(AppLocalizations::of().orgInviteFixInvalid());
      return stays;
    }
  }
  setErrorText({});
  setSeatsFull(false);
  setOutcome(std::nullopt);
  (void)sendTask(entries_, role_);
  return stays;
}

// Both parameters are taken by value because the coroutine outlives the call in send, and entries_
// may change while it waits.
QCoro::Task<> InviteFormController::sendTask(QStringList addresses, OrgRole role) {
  OrganizationController* org = section_ ? section_->organization() : nullptr;
  if (!org) co_return;
  // The form can be deleted during the wait, so after it members are reached only through self,
  // once that is checked. The drafts are fetched beforehand because section_ goes with the form.
  QPointer<InviteFormController> self(this);
  QPointer<SettingsDrafts> drafts = section_->drafts();
  std::optional<InviteOutcome> outcome;
  try {
    QCoro::Task<InviteOutcome> inviting = org->invite(std::move(addresses), role);
    outcome = co_await std::move(inviting);
    // Sent, the addresses are no draft any more, even if the form went meanwhile.
    if (drafts && !self) drafts->drop(kInviteDraft);
  } catch (const ApiException& failure) {
    // A failure that ends the session shows nothing in the form.
    if (!self || failure.endsSession()) co_return;
    if (failure.hasCode("seats_full")) {
      self->setSeatsFull(true);
    } else {
      // The message tied to the "emails" field is preferred; the general one serves when there is
      // none.
      self->setErrorText(failure.fieldError(QStringLiteral("emails")).value_or(failure.message()));
    }
    co_return;
  }
  if (!self) co_return;
  // Only success empties the chips, and with no typed text left this also drops the draft. After a
  // failure they remain for another try.
  self->setEntries({});
  self->setOutcome(std::move(outcome));
}

}  // namespace tavro

#include "moc_invite_form_controller.cpp"
