/*
 * Runs the sign-in screen as a small state machine around the session: a sign-in action checks its
 * guards, sets a busy mark, clears old messages and starts a coroutine, which awaits the session
 * or the browser, then stores a result or error text and clears the mark. The e-mail path goes
 * from submitEmail through openCode to the code step, where the code input's completed signal
 * leads to verify and the end of the countdown opens resend. Marks are set before the coroutine
 * starts, since it runs at once up to its first wait.
 */
#include "auth/auth_screen_controller.h"

#include <QGuiApplication>
#include <QLocale>

#include "api/api_client.h"
#include "api/api_exception.h"
#include "platform/loopback_listener.h"
#include "platform/provider_sign_in.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/locale_controller.h"
#include "api/server_config.h"
#include "services/sign_in_texts.h"
#include "util/links.h"
#include "markdown/tagged_texts.h"

// Every operation below is a coroutine that may outlive the screen: after
// each wait it reaches the controller only through `self`, and changes
// nothing once the screen is gone.

namespace tavro {

AuthScreenController::AuthScreenController(QObject* parent)
    : SignInScreenBase(parent), codeInput_(new CodeInputController(this)) {
  connect(codeInput_, &CodeInputController::completed, this, &AuthScreenController::verify);
  countdownTimer_.setInterval(1000);
  connect(&countdownTimer_, &QTimer::timeout, this, [this] {
    countdown_ = std::max(0, countdown_ - 1);
    // Stopped at zero until startCountdown runs again. From 60, the sixtieth tick brings the count
    // to 0, which canResend requires.
    if (countdown_ == 0) countdownTimer_.stop();
    emit resendChanged();
  });
  if (L10n* l10n = L10n::instance()) {
    connect(l10n, &L10n::languageChanged, this, [this] {
      // The code and resend texts are built in the current language on each read, so their
      // bindings only need to be told to read again.
      emit noticeTextChanged();
      emit codeRequestChanged();
      emit resendChanged();
    });
  }
  if (ServerConfig* config = ServerConfig::instance())
    connect(config, &ServerConfig::changed, this, &AuthScreenController::watchProviders);
}

AuthScreenController::~AuthScreenController() = default;

void AuthScreenController::followSession(SessionController* session) {
  if (session) {
    // The session's changed signal covers more than this screen shows, so the lambda keeps the
    // last providers and notice it saw and signals only a real difference.
    connect(session, &SessionController::changed, this,
            [this, providers = providers(), notice = noticeText()]() mutable {
              if (const QStringList now = this->providers(); now != providers) {
                providers = now;
                emit providersChanged();
              }
              if (const QString now = noticeText(); now != notice) {
                notice = now;
                emit noticeTextChanged();
              }
            });
  }
  emit providersChanged();
  // Forgets the address last asked, so that the new session loads its providers even when the base
  // URL is the same.
  providersFor_.reset();
  watchProviders();
}

void AuthScreenController::setGuestOffered(bool offered) {
  if (guestOffered_ == offered) return;
  guestOffered_ = offered;
  emit fromGuestChanged();
}

void AuthScreenController::setEmail(const QString& email) {
  if (email_ == email) return;
  email_ = email;
  emit emailChanged();
  if (!emailError_.isEmpty()) {
    emailError_.clear();
    emit emailErrorChanged();
  }
}

QStringList AuthScreenController::providers() const {
  QStringList out;
  if (session_ && session_->providers())
    for (AuthProvider provider : session_->providers()->ordered()) out << authProviderId(provider);
  return out;
}

namespace {

// An address reads as one left-to-right piece: no line break after its
// hyphens or slashes, and, in a right-to-left sentence, held between
// left-to-right marks so its "@" and dots keep their places.
QString authUnbrokenAddress(const QString& address, const AppLocalizations& l10n) {
  QString out;
  out.reserve(address.size() + 4);
  for (QChar c : address) {
    out += c;
    if (c == u'-' || c == u'/') out += QChar(0x2060);  // word joiner
  }
  if (QLocale(l10n.localeName()).textDirection() == Qt::RightToLeft) out = QChar(0x200E) + out + QChar(0x200E);
  return out;
}

}  // namespace

QString AuthScreenController::codeSentText() const {
  // The address is the person's own text: escaped before the tags apply.
  const AppLocalizations& l10n = AppLocalizations::of();
  // Only the shown text gets the invisible characters; codeEmail_ itself stays unchanged for the
  // requests.
  return l10n.authCodeSent(escapeTaggedValue(authUnbrokenAddress(codeEmail_, l10n)));
}

QString AuthScreenController::codeValidityText() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  return codeAnswer_.isNewUser() ? l10n.authCodeNewAccount() : l10n.authCodeExistingAccount();
}

QString AuthScreenController::resendLabel() const {
  if (resending_) return {};
  const AppLocalizations& l10n = AppLocalizations::of();
  return countdown_ > 0 ? l10n.authResendCodeIn(countdown_) : l10n.authResendCode();
}

void AuthScreenController::watchProviders() {
  const QString url = baseUrl();
  // Without a session the address is not recorded, so followSession can still trigger the load
  // later.
  if (providersFor_ == url || !session_) return;
  providersFor_ = url;
  // After the current frame, and only while the screen is shown.
  QTimer::singleShot(0, this, [this] {
    if (session_) (void)session_->loadAuthProviders();
  });
}

void AuthScreenController::setGeneralError(const QString& text, bool guestLimit) {
  if (generalError_ == text && guestLimit_ == guestLimit) return;
  generalError_ = text;
  // Callers that pass no flag reset it, so a later ordinary error is not shown as a guest limit.
  guestLimit_ = guestLimit;
  emit generalErrorChanged();
}

void AuthScreenController::setCodeStatus(const QString& error, const QString& info) {
  if (codeError_ == error && codeInfo_ == info) return;
  codeError_ = error;
  codeInfo_ = info;
  emit codeStatusChanged();
}

// Here mark is a reference to one of the bool members. provider_ is not a bool, so the provider
// path emits busyChanged itself.
void AuthScreenController::setBusy(bool& mark, bool value) {
  if (mark == value) return;
  mark = value;
  // Only verifying locks the code field; sending, resending and the guest start leave it open.
  codeInput_->setEnabled(!verifying_);
  emit busyChanged();
  emit resendChanged();
}

void AuthScreenController::go(Step step) {
  if (step_ == step) return;
  // A message about an old code must not be waiting when the code step is next shown.
  if (step == Step::Start) setCodeStatus(QString(), QString());
  step_ = step;
  emit stepChanged();
}

void AuthScreenController::back() {
  if (step_ == Step::Start)
    emit backRequested();
  else
    go(Step::Start);
}

void AuthScreenController::useAnotherEmail() {
  countdownTimer_.stop();
  go(Step::Start);
  emit focusEmailRequested();
}

void AuthScreenController::useDevCode() {
  if (verifying_ || resending_ || devCode().isEmpty()) return;
  codeInput_->setText(devCode());
}

void AuthScreenController::startCountdown() {
  countdownTimer_.stop();
  countdown_ = kResendWait;
  emit resendChanged();
  countdownTimer_.start();
}

void AuthScreenController::openCode(const QString& email, const EmailCodeStart& answer) {
  codeInput_->clear();
  // Kept apart from email_: verify and resend use the address the code was sent to, even if the
  // field is edited afterwards.
  codeEmail_ = email;
  codeAnswer_ = answer;
  emit codeRequestChanged();
  setCodeStatus(QString(), QString());
  go(Step::Code);
  startCountdown();
  emit focusCodeRequested();
}

// --- provider sign-in ---

void AuthScreenController::signInWith(const QString& providerId) {
  const std::optional<AuthProvider> provider = authProviderFromId(providerId);
  if (busy() || !provider || !session_) return;
  // Set before the task starts: busy() is true from then on and refuses another provider, e-mail
  // or guest start.
  provider_ = provider;
  emit busyChanged();
  setGeneralError(QString());
  (void)signInWithTask(*provider);
}

void AuthScreenController::cancelProviderSignIn() {
  if (provider_) providerSignIn->cancel();
}

QCoro::Task<> AuthScreenController::signInWithTask(AuthProvider provider) {
  QPointer<AuthScreenController> self(this);
  const AppLocalizations& l10n = AppLocalizations::of();
  BrowserLandingPage page({.title = l10n.authBrowserDoneTitle(),
                           .message = l10n.authBrowserDoneBody(),
                           .rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft,
                           .language = l10n.localeName()});
  const QString base = baseUrl();
  // A copy of the shared pointer keeps the object alive through the wait, even if the global one
  // is replaced.
  const std::shared_ptr<const ProviderSignIn> signIn = providerSignIn;
  QString failure;
  try {
    QCoro::Task<std::optional<ProviderCredential>> obtaining = signIn->obtain(provider, std::move(page), base);
    const std::optional<ProviderCredential> credential = co_await std::move(obtaining);
    // No credential means no exchange and no message; the code below then just clears the mark.
    // The session is checked again because it may be gone after the wait.
    if (credential && self && self->session_) {
      QCoro::Task<> exchanging = self->session_->exchangeSignInCode(credential->code, credential->codeVerifier);
      co_await std::move(exchanging);
      if (self) emit self->signedIn();
    }
  } catch (const ProviderSignInException& error) {
    // Texts are looked up again here, because the reference above was taken before the wait and
    // the language may have changed.
    failure = providerErrorText(AppLocalizations::of(), error.error(), provider);
  } catch (const ApiException& error) {
    failure = authErrorText(AppLocalizations::of(), error);
  } catch (const LoopbackListenError&) {
    // No loopback port to come back to: the sign-in could not run.
    failure = providerErrorText(AppLocalizations::of(), QStringLiteral("failed"), provider);
  }
  // Checked after signedIn as well: a handler may have closed the screen.
  if (!self) co_return;
  if (!failure.isEmpty()) self->setGeneralError(failure);
  self->provider_.reset();
  emit self->busyChanged();
}

// --- e-mail code ---

void AuthScreenController::submitEmail() {
  if (busy() || !session_) return;
  const QString email = email_.trimmed();
  const std::optional<QString> problem = emailProblem(AppLocalizations::of(), email);
  if (emailError_ != problem.value_or(QString())) {
    emailError_ = problem.value_or(QString());
    emit emailErrorChanged();
  }
  setGeneralError(QString());
  if (problem) {
    emit focusEmailRequested();
    return;
  }
  emit unfocusRequested();
  setBusy(sending_, true);
  (void)submitEmailTask(email);
}

// The address comes by value, so the coroutine's frame owns it after submitEmail has returned.
QCoro::Task<> AuthScreenController::submitEmailTask(QString email) {
  QPointer<AuthScreenController> self(this);
  try {
    QCoro::Task<EmailCodeStart> starting = session_->startEmailSignIn(email, solver());
    const EmailCodeStart answer = co_await std::move(starting);
    if (self) self->openCode(email, answer);
  } catch (const ApiException& error) {
    if (self) {
      // An error the server ties to the address goes under the field, any other into the message
      // box.
      if (const std::optional<QString> field = error.fieldError(QStringLiteral("email"))) {
        self->emailError_ = *field;
        emit self->emailErrorChanged();
      } else {
        self->setGeneralError(authErrorText(AppLocalizations::of(), error));
      }
    }
  }
  if (self) self->setBusy(self->sending_, false);
}

void AuthScreenController::verify(const QString& code) {
  if (verifying_ || !session_) return;
  setBusy(verifying_, true);
  setCodeStatus(QString(), QString());
  (void)verifyTask(code);
}

QCoro::Task<> AuthScreenController::verifyTask(QString code) {
  QPointer<AuthScreenController> self(this);
  try {
    QCoro::Task<> verifying = session_->verifyEmailCode(code, codeEmail_);
    co_await std::move(verifying);
    if (self) emit self->signedIn();
  } catch (const ApiException& error) {
    if (self) {
      self->setCodeStatus(authErrorText(AppLocalizations::of(), error), QString());
      // After an ApiException of whatever kind the code is removed and has to be entered again.
      self->codeInput_->clear();
      emit self->focusCodeRequested();
    }
  }
  if (self) self->setBusy(self->verifying_, false);
}

void AuthScreenController::resend() {
  if (!canResend() || !session_) return;
  setBusy(resending_, true);
  setCodeStatus(QString(), QString());
  (void)resendTask();
}

QCoro::Task<> AuthScreenController::resendTask() {
  QPointer<AuthScreenController> self(this);
  try {
    QCoro::Task<EmailCodeStart> starting = session_->startEmailSignIn(codeEmail_, solver());
    const EmailCodeStart answer = co_await std::move(starting);
    if (self) {
      // openCode is not reused: the step and address stay, and the status reports the new code
      // instead of being cleared.
      self->codeInput_->clear();
      self->codeAnswer_ = answer;
      emit self->codeRequestChanged();
      self->setCodeStatus(QString(), AppLocalizations::of().authCodeResent());
      self->startCountdown();
      emit self->focusCodeRequested();
    }
  } catch (const ApiException& error) {
    // The countdown stays at 0 after a failure, so another try is possible once the mark is
    // cleared.
    if (self) self->setCodeStatus(authErrorText(AppLocalizations::of(), error), QString());
  }
  if (self) self->setBusy(self->resending_, false);
}

// --- guest ---

void AuthScreenController::continueAsGuest() {
  if (!guestOffered_ || fromGuest_ || busy() || !session_) return;
  setBusy(startingGuest_, true);
  setGeneralError(QString());
  (void)guestTask();
}

QCoro::Task<> AuthScreenController::guestTask() {
  QPointer<AuthScreenController> self(this);
  QCoro::Task<std::optional<GuestStartError>> starting = startGuestSession(*session_);
  // Failures arrive as a value here, not as an exception; on success only the mark is cleared and
  // signedIn is not emitted.
  const std::optional<GuestStartError> failure = co_await std::move(starting);
  if (!self) co_return;
  if (failure) self->setGeneralError(failure->text, failure->guestLimit);
  self->setBusy(self->startingGuest_, false);
}

// --- legal pages ---

void AuthScreenController::openLegal(const QString& tag) {
  const QUrl page = legalPage(tag, baseUrl());
  // An empty page URL is ignored without a message.
  if (!page.isEmpty()) (void)openLegalTask(page);
}

QCoro::Task<> AuthScreenController::openLegalTask(QUrl page) {
  QPointer<AuthScreenController> self(this);
  // A copy in the coroutine's frame, so that replacing urlOpener during the wait does not touch
  // the call in progress.
  const UrlOpener opener = urlOpener;
  QCoro::Task<bool> opening = opener(page);
  const bool opened = co_await std::move(opening);
  if (!opened && self) self->setGeneralError(AppLocalizations::of().linkOpenFailed(page.toString()));
}

}  // namespace tavro

#include "moc_auth_screen_controller.cpp"
