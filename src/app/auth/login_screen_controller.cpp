/*
 * Runs the password form from typing to the session's answer. A submission clears the old
 * messages, applies the local rules and, if they pass, raises busy_ and starts a coroutine that
 * awaits the login. A refusal that names a field goes into fieldErrors_ and is shown through
 * validate(); otherwise its text goes to the error box. The messages on screen are separate copies
 * that validate() refreshes, so an edit alone does not change them.
 */
#include "auth/login_screen_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/sign_in_texts.h"

namespace tavro {

LoginScreenController::LoginScreenController(QObject* parent) : SignInScreenBase(parent) {
  if (L10n* l10n = L10n::instance()) {
    connect(l10n, &L10n::languageChanged, this, [this] {
      // The subtitle is notified by fromGuestChanged, so the signal fires here though the flag
      // itself stays the same.
      emit fromGuestChanged();
      emit noticeTextChanged();
    });
  }
}

void LoginScreenController::followSession(SessionController* session) {
  if (session) connect(session, &SessionController::noticeChanged, this, &LoginScreenController::noticeTextChanged);
}

void LoginScreenController::setEmail(const QString& email) {
  if (email_ == email) return;
  email_ = email;
  fieldErrors_.remove(QStringLiteral("email"));
  emit emailChanged();
}

void LoginScreenController::setPassword(const QString& password) {
  if (password_ == password) return;
  password_ = password;
  fieldErrors_.remove(QStringLiteral("password"));
  emit passwordChanged();
}

void LoginScreenController::toggleObscure() {
  obscure_ = !obscure_;
  emit obscureChanged();
}

QString LoginScreenController::subtitle() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  return fromGuest_ ? l10n.loginFromGuestSubtitle() : l10n.authPasswordSubtitle();
}

bool LoginScreenController::validate() {
  const AppLocalizations& l10n = AppLocalizations::of();
  // A message from the service wins over the local rule, which is tried only when there is none.
  QString email = fieldErrors_.value(QStringLiteral("email"));
  if (email.isEmpty()) email = emailProblem(l10n, email_).value_or(QString());
  QString password = fieldErrors_.value(QStringLiteral("password"));
  // Not trimmed: a password of spaces is a password.
  if (password.isEmpty() && password_.isEmpty()) password = l10n.validationPasswordRequired();
  if (email != shownEmailError_ || password != shownPasswordError_) {
    shownEmailError_ = email;
    shownPasswordError_ = password;
    emit fieldErrorsShown();
  }
  return email.isEmpty() && password.isEmpty();
}

void LoginScreenController::setError(const QString& text) {
  if (error_ == text) return;
  error_ = text;
  emit errorChanged();
}

void LoginScreenController::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged();
}

void LoginScreenController::submit() {
  if (busy_ || !session_) return;
  emit unfocusRequested();
  // Must come before validate(): a leftover service message would count as a problem and block the
  // new attempt.
  fieldErrors_.clear();
  setError(QString());
  if (!validate()) return;
  setBusy(true);
  (void)submitTask(email_, password_);
}

QCoro::Task<> LoginScreenController::submitTask(QString email, QString password) {
  // The screen may be deleted during the await, so members are reached through self alone
  // afterwards.
  QPointer<LoginScreenController> self(this);
  try {
    // The session trims the address; the password goes as typed.
    QCoro::Task<> signingIn = session_->login(email, password, solver());
    co_await std::move(signingIn);
    if (self) emit self->signedIn();
  } catch (const ApiException& error) {
    if (self) {
      QMap<QString, QString> fields;
      for (const char* name : {"email", "password"})
        if (const std::optional<QString> message = error.fieldError(QLatin1String(name)))
          fields.insert(QLatin1String(name), *message);
      self->fieldErrors_ = fields;
      if (fields.isEmpty())
        self->setError(error.message(AppLocalizations::of()));
      else
        self->validate();
    }
  }
  // A slot of signedIn may have deleted the screen, hence the second look at self.
  if (self) self->setBusy(false);
}

}  // namespace tavro

#include "moc_login_screen_controller.cpp"
