/*
 * Drives the invitation sheet from loading through preview and accepting to joined. loadTask() and
 * acceptTask() do the network work and store a preview or an error, then change the step. The
 * texts and buttons are not stored: they are worked out from those members on each call, and
 * viewChanged tells the view to read them again. unusable() and blocked() decide between them
 * whether the sheet shows a final notice, a retry or an action.
 */
#include "organizations/invitation_sheet_controller.h"

#include <QMetaEnum>
#include <QPointer>

#include "organizations/organization_api.h"
#include "l10n/l10n.h"
#include "services/account_labels.h"
#include "util/format.h"

namespace tavro {

namespace {

const AppLocalizations& invSheetL10n() { return AppLocalizations::of(); }

bool invSheetAcceptCodeIs(const std::optional<ApiException>& error, const char* code) {
  return error && error->hasCode(code);
}

}  // namespace

InvitationSheetController::InvitationSheetController(ApiClient& api, QString token, bool signedIn,
                                                     bool canOpenOrganization, OnJoined onJoined, QObject* parent)
    : QObject(parent),
      api_(api),
      token_(std::move(token)),
      signedIn_(signedIn),
      canOpenOrganization_(canOpenOrganization),
      onJoined_(std::move(onJoined)) {
  // The texts are looked up on each call, so a language change only needs the view to read them
  // again.
  if (L10n* scope = L10n::instance()) connect(scope, &L10n::languageChanged, this, &InvitationSheetController::viewChanged);
}

// Signals even when the step stays the same. Callers set the preview or error first, so the view
// reads matching data when it is told.
void InvitationSheetController::setStep(Step step) {
  step_ = step;
  emit stepChanged();
  emit viewChanged();
}

// The task object is dropped, but the coroutine keeps running. Its guarded pointer covers the
// sheet being closed meanwhile.
void InvitationSheetController::load() { (void)loadTask(); }
void InvitationSheetController::accept() { (void)acceptTask(); }

QCoro::Task<> InvitationSheetController::loadTask() {
  QPointer<InvitationSheetController> self(this);
  loadError_.reset();
  setStep(Step::loading);
  OrganizationApi calls(api_);
  try {
    QCoro::Task<InvitationPreview> reading = calls.invitation(token_);
    InvitationPreview preview = co_await std::move(reading);
    // The gate may delete the sheet during the request; touching a member after that would access
    // freed memory.
    if (!self) co_return;
    preview_ = std::move(preview);
  } catch (const ApiException& failure) {
    if (!self) co_return;
    loadError_ = failure;
  }
  // Success and failure both end in preview; loadError_ tells them apart.
  setStep(Step::preview);
}

QCoro::Task<> InvitationSheetController::acceptTask() {
  // Ignores a second press while a request is running, as the step is then accepting, and a press
  // before loading has ended.
  if (step_ != Step::preview) co_return;
  QPointer<InvitationSheetController> self(this);
  acceptError_.reset();
  setStep(Step::accepting);
  OrganizationApi calls(api_);
  try {
    QCoro::Task<OrganizationState> accepting = calls.acceptInvitation(token_);
    const OrganizationState answer = co_await std::move(accepting);
    (void)answer;
  } catch (const ApiException& failure) {
    if (!self) co_return;
    acceptError_ = failure;
    // Back to preview, where the stored error chooses the notice and button. Where the button is
    // still accept, the person can try again.
    setStep(Step::preview);
    co_return;
  }
  if (!self) co_return;
  if (onJoined_) {
    // The person is a member even when a refresh fails.
    try {
      // The copy lives in the coroutine, so the callback and what it captured survive even if the
      // sheet is deleted during the refresh.
      OnJoined joined = onJoined_;
      QCoro::Task<> refreshing = joined();
      co_await std::move(refreshing);
    } catch (const ApiException&) {
    }
  }
  // Reached after a failed refresh too, because the catch above swallows the ApiException.
  if (self) setStep(Step::joined);
}

// The reason why this invitation can no longer be used, or nothing. A load error is judged before
// the preview, so after a failed reload an older preview's status is not consulted. A 404 gives
// the not-found text, while a 500 gives nothing and is left to failedView().
std::optional<QString> InvitationSheetController::unusable() const {
  const AppLocalizations& l10n = invSheetL10n();
  if (loadError_) {
    if (loadError_->statusCode() == 404) return l10n.inviteErrorNotFound();
    if (loadError_->statusCode() == 410 || loadError_->hasCode("invitation_expired")) return l10n.inviteErrorExpired();
    return std::nullopt;
  }
  if (!preview_) return std::nullopt;
  const QString& status = preview_->status();
  if (status == QStringLiteral("expired")) return l10n.inviteErrorExpired();
  if (status == QStringLiteral("accepted")) return l10n.inviteErrorUsed();
  if (status == QStringLiteral("revoked") || status == QStringLiteral("canceled") ||
      status == QStringLiteral("cancelled"))
    return l10n.inviteErrorNotFound();
  // Other statuses, unknown ones included, count as usable.
  return std::nullopt;
}

std::optional<QString> InvitationSheetController::acceptErrorText() const {
  if (!acceptError_) return std::nullopt;
  const AppLocalizations& l10n = invSheetL10n();
  const ApiException& error = *acceptError_;
  if (error.hasCode("email_mismatch"))
    return l10n.inviteErrorEmailMismatch(preview_ ? isolatedName(preview_->emailHint().value_or(QString())) : QString());
  if (error.hasCode("already_in_organization")) return l10n.inviteErrorAlreadyMember();
  if (error.hasCode("seats_full")) return l10n.inviteErrorSeatsFull(organizationName());
  // Comes after the specific codes, so a 410 carrying one of them keeps its own text. The server's
  // message is preferred here, with the expired text as fallback.
  if (error.hasCode("invitation_expired") || error.statusCode() == 410)
    return error.serverMessage().value_or(l10n.inviteErrorExpired());
  return error.message();
}

// True when accepting again cannot help. "seats_full" is not among the codes, so that error keeps
// the accept button and the invitation can be tried again later.
bool InvitationSheetController::blocked() const {
  return unusable() || invSheetAcceptCodeIs(acceptError_, "email_mismatch") ||
         invSheetAcceptCodeIs(acceptError_, "already_in_organization") ||
         invSheetAcceptCodeIs(acceptError_, "invitation_expired");
}

// Load errors that a retry may cure, such as a 500. A 404 or 410 makes unusable() return text, and
// notice() shows that instead.
bool InvitationSheetController::failedView() const {
  return step_ != Step::loading && step_ != Step::joined && loadError_ && !unusable();
}

QString InvitationSheetController::failedText() const {
  return loadError_ ? invSheetL10n().inviteLoadFailed(loadError_->message()) : QString();
}

QString InvitationSheetController::planLabel() const {
  if (!preview_) return {};
  // The prefix is needed because this method's name hides the free function.
  return tavro::planLabel(invSheetL10n(), Plan({.key = preview_->plan(), .name = {}}));
}

QString InvitationSheetController::title() const {
  const QString name = organizationName();
  return name.isEmpty() ? invSheetL10n().inviteTitleGeneric() : invSheetL10n().inviteJoinTitle(name);
}

QString InvitationSheetController::inviteLine() const {
  if (!preview_) return {};
  // A name made only of spaces counts as missing and gives the line for an unknown inviter.
  const QString inviter = preview_->inviterName().value_or(QString()).trimmed();
  return inviter.isEmpty() ? invSheetL10n().inviteFromUnknown(organizationName())
                           : invSheetL10n().inviteFrom(isolatedName(inviter), organizationName());
}

QString InvitationSheetController::planLine() const {
  return preview_ ? invSheetL10n().invitePlanLine(planLabel()) : QString();
}

QString InvitationSheetController::emailLine() const {
  return preview_ && preview_->emailHint() ? invSheetL10n().inviteForEmail(isolatedName(*preview_->emailHint())) : QString();
}

QString InvitationSheetController::expiresLine() const {
  // An unusable invitation shows its notice alone, without an expiry date.
  if (!preview_ || !preview_->expiresAt() || unusable()) return {};
  const AppLocalizations& l10n = invSheetL10n();
  // Converted to local time first, so the day shown is the one on the person's own calendar.
  return l10n.inviteExpires(formatDateSkeleton(preview_->expiresAt()->toLocalTime(), l10n.localeName(),
                                               QStringLiteral("yMMMMd")));
}

// The sign-in hint gives way to a notice, so the two do not appear together.
QString InvitationSheetController::prompt() const {
  if (unusable() || acceptErrorText() || signedIn_) return {};
  return invSheetL10n().inviteSignInPrompt();
}

QString InvitationSheetController::notice() const {
  // The invitation's own state takes precedence over the error of the last accept.
  if (const std::optional<QString> text = unusable()) return *text;
  return acceptErrorText().value_or(QString());
}

// The two error codes must be tested before blocked(), which is also true for them and would leave
// no button. With "already_in_organization" and canOpenOrganization_ false, the result is none. An
// unusable invitation skips both tests and gives none as well.
InvitationSheetController::Primary InvitationSheetController::primary() const {
  if (!unusable()) {
    if (invSheetAcceptCodeIs(acceptError_, "email_mismatch")) return Primary::switchAccount;
    if (invSheetAcceptCodeIs(acceptError_, "already_in_organization") && canOpenOrganization_)
      return Primary::openOrganization;
  }
  if (blocked()) return Primary::none;
  return signedIn_ ? Primary::accept : Primary::signIn;
}

// Gives the enum key as text, "preview" for Step::preview, so renaming a value changes what the
// view receives.
QString InvitationSheetController::stepName() const {
  return QString::fromLatin1(QMetaEnum::fromType<Step>().valueToKey(int(step_)));
}

QString InvitationSheetController::primaryName() const {
  return QString::fromLatin1(QMetaEnum::fromType<Primary>().valueToKey(int(primary())));
}

QString InvitationSheetController::primaryLabel() const {
  const AppLocalizations& l10n = invSheetL10n();
  switch (primary()) {
    case Primary::switchAccount:
      return l10n.inviteSwitchAccount();
    case Primary::openOrganization:
      return l10n.inviteSeeMyOrganization();
    case Primary::signIn:
      return l10n.inviteSignIn();
    // Falls back to the generic label when the organization's name is empty.
    case Primary::accept: {
      const QString name = organizationName();
      return name.isEmpty() ? l10n.inviteAcceptGeneric() : l10n.inviteJoinTitle(name);
    }
    case Primary::none:
      break;
  }
  return {};
}

// A blocked invitation can only be closed; otherwise the person is offered to decide later.
QString InvitationSheetController::secondaryLabel() const {
  return blocked() ? invSheetL10n().sheetClose() : invSheetL10n().inviteLater();
}

QString InvitationSheetController::welcomeTitle() const { return invSheetL10n().inviteWelcome(organizationName()); }

QString InvitationSheetController::welcomeBody() const {
  // The preview may be missing here, because an accept is possible after a failed load; the "team"
  // plan is named in that case.
  const QString plan = preview_ ? preview_->plan() : QStringLiteral("team");
  return invSheetL10n().inviteWelcomeBody(tavro::planLabel(invSheetL10n(), Plan({.key = plan, .name = {}})));
}

}  // namespace tavro

#include "moc_invitation_sheet_controller.cpp"
