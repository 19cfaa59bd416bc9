/*
 * Keeps the session and prompt of a sign-in screen and signals when what derives from them
 * changes. The notice text is computed on each read from fromGuest_ and the session, so the
 * setters of both announce it too. solver() hands out a function that looks up the address when a
 * check starts.
 */
#include "auth/sign_in_screen_base.h"

#include "api/api_client.h"
#include "l10n/app_localizations.h"
#include "api/server_config.h"
#include "services/sign_in_texts.h"

namespace tavro {

namespace {

QString signInBaseUrl(const SessionController* session) {
  // The configured address wins over the one the session's client uses.
  if (ServerConfig* config = ServerConfig::instance()) return config->url();
  return session ? session->api().baseUrl() : QString();
}

}  // namespace

void SignInScreenBase::setSession(SessionController* session) {
  if (session_ == session) return;
  if (session_) session_->disconnect(this);
  // Assigned before followSession() and the signals, so that whoever reads back sees the new
  // session.
  session_ = session;
  followSession(session);
  emit sessionChanged();
  emit noticeTextChanged();
}

void SignInScreenBase::setTurnstile(TurnstilePrompt* prompt) {
  if (turnstile_ == prompt) return;
  turnstile_ = prompt;
  emit turnstileChanged();
}

void SignInScreenBase::setFromGuest(bool fromGuest) {
  if (fromGuest_ == fromGuest) return;
  fromGuest_ = fromGuest;
  emit fromGuestChanged();
  emit noticeTextChanged();
}

QString SignInScreenBase::noticeText() const {
  if (fromGuest_ || !session_) return {};
  return sessionNoticeText(AppLocalizations::of(), session_->notice());
}

QString SignInScreenBase::baseUrl() const { return signInBaseUrl(session_); }

TurnstileSolver SignInScreenBase::solver() {
  QPointer<SignInScreenBase> self(this);
  QPointer<SessionController> session = session_;
  return turnstileSolverFor(turnstile_, [self, session] { return signInBaseUrl(self ? self->session_ : session); });
}

}  // namespace tavro

#include "moc_sign_in_screen_base.cpp"
