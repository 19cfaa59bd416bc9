/*
 * Turns the service's answers into the state a view shows and runs the person's changes as
 * coroutines. A public action marks its key busy, starts its work coroutine and hands that to run
 * or runInvite, which release the key and announce the state when the work ends or fails. The work
 * touches the state only once its service call has succeeded, and several then read the
 * organization again. An ApiException from a read becomes a flag here, while one from an action
 * reaches the caller. After an await, a QPointer is checked before members are used, since the
 * controller may be gone.
 */
#include "organizations/organization_controller.h"

#include <algorithm>

#include "organizations/organization_api.h"

namespace tavro {

OrganizationController::OrganizationController(ApiClient& api, OnChanged onChanged, QObject* parent)
    : QObject(parent), api_(api), onChanged_(std::move(onChanged)) {}

// An organization without a membership counts as the lowest role, so incomplete data never makes
// the viewer a manager.
std::optional<OrgRole> OrganizationController::role() const {
  if (!state_ || !state_->organization()) return std::nullopt;
  return state_->membership() ? state_->membership()->role() : OrgRole::member;
}

// With no organization the optional is empty and equals neither role, so the result is false.
bool OrganizationController::manages() const {
  const std::optional<OrgRole> r = role();
  return r == OrgRole::owner || r == OrgRole::admin;
}

// Work already under way still finishes and updates the fields; it just emits nothing more and
// finds no callback to run.
void OrganizationController::dispose() {
  disposed_ = true;
  onChanged_ = nullptr;
}

// A good answer also wipes the marks of an earlier failure, so the state never stands beside an
// outdated error.
void OrganizationController::adopt(const OrganizationState& answer) {
  state_ = answer;
  unavailable_ = false;
  error_.reset();
}

QCoro::Task<> OrganizationController::read() {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  // Each read takes the next number and compares it after every await. If read 4 starts while read
  // 3 waits, the answer of 3 is dropped whichever arrives first, and so is its failure.
  const quint64 ticket = ++readGeneration_;
  try {
    QCoro::Task<OrganizationState> asking = calls.organization();
    OrganizationState answer = co_await std::move(asking);
    // A later read was started meanwhile: its answer is the one that counts.
    if (!self || ticket != readGeneration_) co_return;
    // Must come before manages(), which judges by the role in the state just stored.
    adopt(answer);
    if (!manages()) {
      // A viewer who lost the managing role keeps no invoices from before.
      invoices_.clear();
    } else {
      // The inner try keeps a failed invoice call away from the outer handler, which would
      // otherwise mark the whole organization as failed or unavailable although its state was just
      // adopted.
      try {
        QCoro::Task<QList<Invoice>> reading = calls.organizationInvoices();
        QList<Invoice> invoices = co_await std::move(reading);
        if (self && ticket == readGeneration_) invoices_ = std::move(invoices);
      } catch (const ApiException&) {
        // The previous invoices stay; nothing to tell.
      }
    }
  } catch (const ApiException& failure) {
    if (!self || ticket != readGeneration_) co_return;
    // The state held so far stays in each of these cases. 404 and 405 mark the section
    // unavailable, a failure that ends the session leaves no mark here, and others, such as a 500,
    // are kept as the error.
    const int status = failure.statusCode();
    if (status == 404 || status == 405)
      unavailable_ = true;
    else if (!failure.endsSession())
      error_ = failure;
  }
}

QCoro::Task<> OrganizationController::load() {
  QPointer<OrganizationController> self(this);
  // Counted apart from reads because refresh and several actions read too. When one of them
  // overtakes this load's read, that answer is dropped, yet this load is still the newest and ends
  // the loading flag.
  const quint64 mine = ++loadGeneration_;
  loading_ = true;
  // Cleared and announced before the request, so a retry shows loading and not the old error.
  error_.reset();
  if (!disposed_) {
    emit loadingChanged();
    emit stateChanged();
  }
  QCoro::Task<> reading = read();
  co_await std::move(reading);
  // A newer load is still on its way: `loading` stays until it lands.
  if (!self || mine != loadGeneration_) co_return;
  loading_ = false;
  if (!disposed_) {
    emit loadingChanged();
    emit stateChanged();
  }
}

// Leaves the loading flag alone and keeps an earlier error until a read succeeds or fails anew.
QCoro::Task<> OrganizationController::refresh() {
  QPointer<OrganizationController> self(this);
  QCoro::Task<> reading = read();
  co_await std::move(reading);
  if (self && !disposed_) emit stateChanged();
}

// There is one key for the whole controller: a second action replaces the first one's key.
void OrganizationController::begin(const QString& key) {
  busy_ = key;
  if (!disposed_) emit busyChanged();
}

// If "revoke:b" begins while "resend:a" runs, the end of "resend:a" leaves "revoke:b" in place.
// The state is announced in either case, since the work changes it without emitting anything
// itself.
void OrganizationController::end(const QString& key) {
  // A later action that started meanwhile keeps its own key.
  if (busy_ == key) busy_.reset();
  if (!disposed_) {
    emit busyChanged();
    emit stateChanged();
  }
}

// Takes the key by value because the coroutine outlives the caller's string. The key is released
// on failure too, before the exception goes on to the caller; otherwise the control would stay
// busy.
QCoro::Task<> OrganizationController::run(QString key, QCoro::Task<> work) {
  QPointer<OrganizationController> self(this);
  try {
    co_await std::move(work);
  } catch (...) {
    if (self) end(key);
    throw;
  }
  if (self) end(key);
}

QCoro::Task<InviteOutcome> OrganizationController::runInvite(QString key, QCoro::Task<InviteOutcome> work) {
  QPointer<OrganizationController> self(this);
  // Holds the result across the try block so that end runs before the caller gets it. A failure
  // rethrows, so the optional is filled wherever it is dereferenced.
  std::optional<InviteOutcome> outcome;
  try {
    outcome = co_await std::move(work);
  } catch (...) {
    if (self) end(key);
    throw;
  }
  if (self) end(key);
  co_return std::move(*outcome);
}

void OrganizationController::emptyState() {
  state_ = OrganizationState::empty();
  invoices_.clear();
}

QCoro::Task<> OrganizationController::runOnChanged() {
  if (!onChanged_) co_return;
  // The copy lives in this coroutine's frame, so the callback outlasts a dispose() or the
  // controller's destruction while its task is still running.
  OnChanged callback = onChanged_;
  QCoro::Task<> running = callback();
  co_await std::move(running);
}

QCoro::Task<> OrganizationController::create(BillingInterval interval, QString name, int seats) {
  const QString key = QStringLiteral("create");
  // Precedes the work, here as in the other actions: a QCoro task starts running as soon as it is
  // called, so createWork is already under way before run takes it over.
  begin(key);
  return run(key, createWork(interval, std::move(name), seats));
}

QCoro::Task<> OrganizationController::createWork(BillingInterval interval, QString name, int seats) {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<OrganizationState> creating = calls.createOrganization(std::move(name), seats, interval);
  OrganizationState answer = co_await std::move(creating);
  // A success without an organization is treated as a failure: the old state stays and the caller
  // gets the exception.
  if (!answer.organization()) throw ApiException::invalidResponse(201);
  if (self) state_ = std::move(answer);
}

QCoro::Task<> OrganizationController::rename(QString name) {
  const QString key = QStringLiteral("rename");
  begin(key);
  return run(key, renameWork(std::move(name)));
}

QCoro::Task<> OrganizationController::renameWork(QString name) {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<OrganizationState> renaming = calls.updateOrganization(std::move(name));
  const OrganizationState answer = co_await std::move(renaming);
  if (!self || !answer.organization()) co_return;
  const OrganizationState current = state_.value_or(OrganizationState::empty());
  // Only the organization and the membership are replaced. Members and invitations stay, and an
  // answer without a membership keeps the one held.
  state_ = current.copyWith({.organization = answer.organization(), .membership = answer.membership()});
}

QCoro::Task<> OrganizationController::deleteOrganization() {
  const QString key = QStringLiteral("delete");
  begin(key);
  return run(key, deleteWork());
}

QCoro::Task<> OrganizationController::deleteWork() {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<> deleting = calls.deleteOrganization();
  co_await std::move(deleting);
  if (!self) co_return;
  // Emptied before the callback, so whatever it triggers already finds the organization gone here.
  emptyState();
  QCoro::Task<> telling = runOnChanged();
  co_await std::move(telling);
}

QCoro::Task<> OrganizationController::transfer(QString userId) {
  const QString key = QStringLiteral("transfer");
  begin(key);
  return run(key, transferWork(std::move(userId)));
}

QCoro::Task<> OrganizationController::transferWork(QString userId) {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<> transferring = calls.transferOwnership(std::move(userId));
  co_await std::move(transferring);
  if (!self) co_return;
  // The transfer returns no state, so the new roles, the viewer's own included, come from a fresh
  // read.
  QCoro::Task<> reading = read();
  co_await std::move(reading);
}

QCoro::Task<> OrganizationController::leave() {
  const QString key = QStringLiteral("leave");
  begin(key);
  return run(key, leaveWork());
}

// Same order as deleteWork: the call, the emptied state, then the callback. If the call fails, the
// state stays untouched.
QCoro::Task<> OrganizationController::leaveWork() {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<> leaving = calls.leaveOrganization();
  co_await std::move(leaving);
  if (!self) co_return;
  emptyState();
  QCoro::Task<> telling = runOnChanged();
  co_await std::move(telling);
}

QCoro::Task<InviteOutcome> OrganizationController::invite(QStringList emails, OrgRole role) {
  const QString key = QStringLiteral("invite");
  begin(key);
  return runInvite(key, inviteWork(std::move(emails), role));
}

QCoro::Task<InviteOutcome> OrganizationController::inviteWork(QStringList emails, OrgRole role) {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<InviteOutcome> inviting = calls.inviteMembers(std::move(emails), role);
  InviteOutcome outcome = co_await std::move(inviting);
  if (!self) co_return outcome;
  // Merged ahead of the read, so the new invitations are listed even if that read fails. Matching
  // is by id: held a, b and answered b, c give a, b, c.
  if (state_ && !outcome.invitations().isEmpty()) {
    QList<OrgInvitation> merged = state_->invitations();
    for (const OrgInvitation& added : outcome.invitations()) {
      const bool listed =
          std::any_of(merged.cbegin(), merged.cend(), [&](const OrgInvitation& held) { return held.id() == added.id(); });
      if (!listed) merged.append(added);
    }
    state_ = state_->copyWith({.invitations = std::move(merged)});
  }
  QCoro::Task<> reading = read();
  co_await std::move(reading);
  // The read swallows its ApiException, so the caller still learns what the invite did.
  co_return outcome;
}

QCoro::Task<> OrganizationController::resend(QString invitationId) {
  // The id is part of the key so that a view can mark a single row. The key is built before the id
  // is moved into the work.
  const QString key = QStringLiteral("resend:") + invitationId;
  begin(key);
  return run(key, resendWork(std::move(invitationId)));
}

QCoro::Task<> OrganizationController::resendWork(QString invitationId) {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<std::optional<OrgInvitation>> resending = calls.resendInvitation(invitationId);
  const std::optional<OrgInvitation> answered = co_await std::move(resending);
  if (!self || !state_) co_return;
  // The sending pushed the expiry back: the row shows the new one, from the
  // answer, else from the organization read again.
  if (answered && answered->id() == invitationId) {
    // The list is a copy; the entry is replaced in place, which keeps the row order, and the copy
    // is then put into a new state.
    QList<OrgInvitation> invitations = state_->invitations();
    for (OrgInvitation& held : invitations)
      if (held.id() == invitationId) held = *answered;
    state_ = state_->copyWith({.invitations = std::move(invitations)});
    co_return;
  }
  QCoro::Task<> reading = read();
  co_await std::move(reading);
}

QCoro::Task<> OrganizationController::revoke(QString invitationId) {
  const QString key = QStringLiteral("revoke:") + invitationId;
  begin(key);
  return run(key, revokeWork(std::move(invitationId)));
}

QCoro::Task<> OrganizationController::revokeWork(QString invitationId) {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<> revoking = calls.revokeInvitation(invitationId);
  co_await std::move(revoking);
  if (!self) co_return;
  // Dropped locally first, so the row is gone even when the following read fails.
  if (state_) {
    QList<OrgInvitation> kept = state_->invitations();
    kept.removeIf([&](const OrgInvitation& held) { return held.id() == invitationId; });
    state_ = state_->copyWith({.invitations = std::move(kept)});
  }
  QCoro::Task<> reading = read();
  co_await std::move(reading);
}

QCoro::Task<> OrganizationController::removeMember(QString userId) {
  const QString key = QStringLiteral("remove:") + userId;
  begin(key);
  return run(key, removeWork(std::move(userId)));
}

QCoro::Task<> OrganizationController::removeWork(QString userId) {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<> removing = calls.removeMember(userId);
  co_await std::move(removing);
  if (!self) co_return;
  // Only the member list is changed by hand; the seat counts follow with the read.
  if (state_) {
    QList<OrgMember> kept = state_->members();
    kept.removeIf([&](const OrgMember& held) { return held.userId() == userId; });
    state_ = state_->copyWith({.members = std::move(kept)});
  }
  QCoro::Task<> reading = read();
  co_await std::move(reading);
}

QCoro::Task<> OrganizationController::changeRole(QString userId, OrgRole role) {
  const QString key = QStringLiteral("role:") + userId;
  begin(key);
  return run(key, roleWork(std::move(userId), role));
}

// Changes the role in the held list without reading again. An id that isn't listed changes
// nothing, and a refused call throws before this point.
QCoro::Task<> OrganizationController::roleWork(QString userId, OrgRole role) {
  QPointer<OrganizationController> self(this);
  OrganizationApi calls(api_);
  QCoro::Task<> changing = calls.changeMemberRole(userId, role);
  co_await std::move(changing);
  if (!self || !state_) co_return;
  QList<OrgMember> members = state_->members();
  for (OrgMember& member : members)
    if (member.userId() == userId) member = member.copyWith({.role = role});
  state_ = state_->copyWith({.members = std::move(members)});
}

}  // namespace tavro

#include "moc_organization_controller.cpp"
