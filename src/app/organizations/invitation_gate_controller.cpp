/*
 * Brings a pending invitation and the session state together and opens one sheet at a time.
 * Changes of either lead to schedule(), which defers to look(), where the conditions are checked
 * and the sheet's controller is created. The view must report the end through finish() or
 * finishWith(), because showing_ holds back further sheets until then. An invitation put off for
 * sign-in or an account switch stays pending and is offered again once the session key differs.
 */
#include "organizations/invitation_gate_controller.h"

#include <QMetaEnum>
#include <QTimer>

#include "chat/conversation_list_controller.h"
#include "services/session_controller.h"
#include "organizations/organization_links.h"

namespace tavro {

InvitationGateController::InvitationGateController(QObject* parent) : QObject(parent) {
  connect(OrganizationLinks::instance(), &OrganizationLinks::pendingInviteChanged, this,
          &InvitationGateController::schedule);
  // Covers an invitation that was already pending before the connection above existed.
  schedule();
}

InvitationGateController::~InvitationGateController() = default;

void InvitationGateController::setSession(SessionController* session) {
  if (session_ == session) return;
  // Without this, signals of the previous session would still trigger looks.
  for (const QMetaObject::Connection& link : links_) disconnect(link);
  links_.clear();
  session_ = session;
  if (session) {
    for (auto signal : {&SessionController::statusChanged, &SessionController::generationChanged,
                        &SessionController::isGuestChanged, &SessionController::needsOnboardingChanged})
      links_ << connect(session, signal, this, &InvitationGateController::sessionMoved);
  }
  emit sessionChanged();
  // Called directly because the new session may already be settled and send no further signal.
  sessionMoved();
}

// Starts no look; the list is read when a sheet is created and when it ends.
void InvitationGateController::setConversations(ConversationListController* conversations) {
  if (conversations_ == conversations) return;
  conversations_ = conversations;
  emit conversationsChanged();
}

void InvitationGateController::setHasSignIn(bool hasSignIn) {
  if (hasSignIn_ == hasSignIn) return;
  hasSignIn_ = hasSignIn;
  emit hasSignInChanged();
}

// For example "signedIn:3:false:false", or empty without a session. The guest flag is read only
// when signed in and is "false" otherwise.
QString InvitationGateController::sessionKey() const {
  if (!session_) return {};
  const SessionController::Status status = session_->status();
  const char* name = status == SessionController::Status::unknown     ? "unknown"
                     : status == SessionController::Status::signedOut ? "signedOut"
                                                                      : "signedIn";
  const bool guest = status == SessionController::Status::signedIn && session_->isGuest();
  const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
  return QStringLiteral("%1:%2:%3:%4")
      .arg(QLatin1String(name), QString::number(session_->generation()), flag(guest),
           flag(session_->needsOnboarding()));
}

// One transition may fire several of the connected signals; only a changed key leads to a look.
void InvitationGateController::sessionMoved() {
  const QString key = sessionKey();
  if (lastKey_ == key) return;
  lastKey_ = key;
  schedule();
}

void InvitationGateController::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  // Requests made before the timer fires share one look. The flag is cleared first, so a request
  // made during look() queues another. With this object as context, the timer does nothing once it
  // is destroyed.
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    look();
  });
}

void InvitationGateController::look() {
  if (showing_ || !session_) return;
  const std::optional<QString> token = OrganizationLinks::pendingInvite();
  if (!token) return;
  const SessionController::Status status = session_->status();
  // No retry is needed here: leaving unknown, or finishing onboarding below, changes the key and
  // schedules a new look.
  if (status == SessionController::Status::unknown) return;
  if (status == SessionController::Status::signedIn && session_->needsOnboarding()) return;
  const QString key = sessionKey();
  // Both must match. A token deferred at "signedOut:1:false:false" is offered again at
  // "signedIn:2:false:false", and a different token is offered at once.
  if (token == deferredToken_ && key == deferredKey_) return;
  // A guest counts as not signed in, so the sheet offers sign-in instead of accepting.
  const bool signedIn = status == SessionController::Status::signedIn && !session_->isGuest();
  // Set before the sheet is announced, since finish() ignores calls while it is false.
  showing_ = true;
  emit showingChanged();
  QPointer<InvitationGateController> self(this);
  // Whether the organization can be opened is fixed now; a conversation list set later does not
  // change this sheet.
  sheet_ = new InvitationSheetController(session_->api(), *token, signedIn, conversations_ != nullptr,
                                         [self]() -> QCoro::Task<> {
                                           if (!self) co_return;
                                           QCoro::Task<> joining = self->joined();
                                           co_await std::move(joining);
                                         },
                                         this);
  emit sheetRequested(sheet_);
}

// Runs as the sheet's callback after a successful accept. The gate may be destroyed during a wait,
// so only the local guarded pointers are used after the first one. An exception from the first
// refresh skips the second and reaches the sheet's acceptTask().
QCoro::Task<> InvitationGateController::joined() {
  QPointer<SessionController> session = session_;
  QPointer<ConversationListController> conversations = conversations_;
  if (session) {
    QCoro::Task<> refreshing = session->refreshUser();
    co_await std::move(refreshing);
  }
  if (conversations) {
    QCoro::Task<> usage = conversations->refreshUsage();
    co_await std::move(usage);
    // Checked again because the list may have been destroyed during the wait. Loading the projects
    // is started but not awaited.
    if (conversations) (void)conversations->loadProjects();
  }
}

// An empty or unknown name becomes none, which clears the invitation just like dismissed.
void InvitationGateController::finishWith(const QString& outcome) {
  bool ok = false;
  const int value = QMetaEnum::fromType<Outcome>().keyToValue(outcome.toLatin1().constData(), &ok);
  finish(ok ? Outcome(value) : Outcome::none);
}

void InvitationGateController::finish(Outcome outcome) {
  // A second report for the same sheet does nothing, so its outcome is handled once.
  if (!showing_) return;
  showing_ = false;
  const QString token = sheet_ ? sheet_->token() : QString();
  // Deletion is deferred because this call may come from a handler of the sheet itself; the token
  // was copied beforehand.
  if (sheet_) sheet_->deleteLater();
  sheet_.clear();
  emit showingChanged();
  switch (outcome) {
    case Outcome::signIn: {
      deferredToken_ = token;
      deferredKey_ = sessionKey();
      const bool signedIn = session_ && session_->status() == SessionController::Status::signedIn;
      // A guest has status signedIn, so guests get the separate screen even where the view has its
      // own sign-in step.
      if (!hasSignIn_ || signedIn)
        emit accountScreenRequested();
      else
        emit signInRequested();
      return;
    }
    case Outcome::switchAccount:
      // Recorded before logout(), so the deferral belongs to the old session and ends when the key
      // changes.
      deferredToken_ = token;
      deferredKey_ = sessionKey();
      if (session_) (void)session_->logout();
      return;
    case Outcome::openOrganization:
      OrganizationLinks::clearInvite();
      if (conversations_) emit organizationRequested();
      return;
    case Outcome::joined:
    case Outcome::dismissed:
    case Outcome::none:
      OrganizationLinks::clearInvite();
      return;
  }
}

}  // namespace tavro

#include "moc_invitation_gate_controller.cpp"
