#pragma once
// The state of the sign-in screen: its steps (start, code, password), the
// e-mail field, the provider sign-in in the browser, the e-mail code with its
// resend countdown, the guest start, and every error the screen shows. It
// never keeps a session itself: every sign-in goes through the session.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QString>
#include <QUrl>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "models/sign_in.h"
#include "auth/code_input_controller.h"
#include "auth/sign_in_screen_base.h"

namespace tavro {

// `session`, `turnstile` (for the e-mail code requests), `fromGuest` (also:
// no guest start) and `noticeText` come from SignInScreenBase.
class AuthScreenController : public SignInScreenBase {
  Q_OBJECT
  QML_ELEMENT
  /// A guest session can be started from here (the signed-out flow).
  Q_PROPERTY(bool guestOffered READ guestOffered WRITE setGuestOffered NOTIFY fromGuestChanged)
  /// The step shown.
  Q_PROPERTY(tavro::AuthScreenController::Step step READ step NOTIFY stepChanged)
  /// The e-mail field's text; an edit clears its error.
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
  /// The message under the e-mail field, empty when none.
  Q_PROPERTY(QString emailError READ emailError NOTIFY emailErrorChanged)
  /// The start step's message box, empty when none.
  Q_PROPERTY(QString generalError READ generalError NOTIFY generalErrorChanged)
  /// The last guest start was refused for too many guests: the box is informative.
  Q_PROPERTY(bool guestLimit READ guestLimit NOTIFY generalErrorChanged)
  /// The busy marks: sending the e-mail, the provider signing in (its id),
  /// the guest start, verifying a code, resending it; `busy` when any of the first four is set.
  Q_PROPERTY(bool sending READ sending NOTIFY busyChanged)
  Q_PROPERTY(QString providerInProgress READ providerInProgress NOTIFY busyChanged)
  Q_PROPERTY(bool startingGuest READ startingGuest NOTIFY busyChanged)
  Q_PROPERTY(bool verifying READ verifying NOTIFY busyChanged)
  Q_PROPERTY(bool resending READ resending NOTIFY busyChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  /// The enabled providers' ids in the order google, apple, github.
  Q_PROPERTY(QStringList providers READ providers NOTIFY providersChanged)
  /// The code step's subtitle: the address as a tagged text (escaped), then validity.
  Q_PROPERTY(QString codeSentText READ codeSentText NOTIFY codeRequestChanged)
  Q_PROPERTY(QString codeValidityText READ codeValidityText NOTIFY codeRequestChanged)
  /// The code a local development service sent with its answer, empty when none.
  Q_PROPERTY(QString devCode READ devCode NOTIFY codeRequestChanged)
  /// The code step's status: an error, else an information, both empty when none.
  Q_PROPERTY(QString codeError READ codeError NOTIFY codeStatusChanged)
  Q_PROPERTY(QString codeInfo READ codeInfo NOTIFY codeStatusChanged)
  /// Seconds before a new code may be asked for (0 to 60).
  Q_PROPERTY(int countdown READ countdown NOTIFY resendChanged)
  /// The resend button's label, and whether it reacts.
  Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY resendChanged)
  Q_PROPERTY(bool canResend READ canResend NOTIFY resendChanged)
  /// The code field.
  Q_PROPERTY(tavro::CodeInputController* codeInput READ codeInput CONSTANT)

 public:
  /// Capitalised: QML reads enumerators only when they start with a capital.
  enum class Step { Start, Code, Password };
  Q_ENUM(Step)
  static constexpr int kResendWait = 60;

  explicit AuthScreenController(QObject* parent = nullptr);
  ~AuthScreenController() override;

  bool guestOffered() const { return guestOffered_; }
  void setGuestOffered(bool offered);
  Step step() const { return step_; }
  QString email() const { return email_; }
  void setEmail(const QString& email);
  QString emailError() const { return emailError_; }
  QString generalError() const { return generalError_; }
  bool guestLimit() const { return guestLimit_; }
  bool sending() const { return sending_; }
  QString providerInProgress() const { return provider_ ? authProviderId(*provider_) : QString(); }
  bool startingGuest() const { return startingGuest_; }
  bool verifying() const { return verifying_; }
  bool resending() const { return resending_; }
  bool busy() const { return sending_ || provider_ || startingGuest_ || verifying_; }
  QStringList providers() const;
  QString codeSentText() const;
  QString codeValidityText() const;
  QString devCode() const { return codeAnswer_.devCode().value_or(QString()); }
  QString codeError() const { return codeError_; }
  QString codeInfo() const { return codeInfo_; }
  int countdown() const { return countdown_; }
  QString resendLabel() const;
  bool canResend() const { return countdown_ == 0 && !resending_ && !verifying_; }
  CodeInputController* codeInput() const { return codeInput_; }

  /// Signs in with a provider ("google", "apple", "github") in the browser.
  Q_INVOKABLE void signInWith(const QString& provider);
  /// Gives up the provider sign-in waiting in the browser; no message.
  Q_INVOKABLE void cancelProviderSignIn();
  /// Asks for a code for the e-mail field's address.
  Q_INVOKABLE void submitEmail();
  /// Asks for a new code once the countdown is over.
  Q_INVOKABLE void resend();
  /// Back to the start step, keeping the address.
  Q_INVOKABLE void useAnotherEmail();
  Q_INVOKABLE void continueAsGuest();
  Q_INVOKABLE void showPassword() { go(Step::Password); }
  Q_INVOKABLE void showStart() { go(Step::Start); }
  /// Back: at the start step `backRequested`, else the start step.
  Q_INVOKABLE void back();
  /// Writes the development code into the code field (inert while verifying or resending).
  Q_INVOKABLE void useDevCode();
  /// The legal notice's links: "terms", "aup", "privacy".
  Q_INVOKABLE void openLegal(const QString& tag);
  /// The password step signed in.
  Q_INVOKABLE void passwordSignedIn() { emit signedIn(); }

 signals:
  void stepChanged();
  void emailChanged();
  void emailErrorChanged();
  void generalErrorChanged();
  void busyChanged();
  void providersChanged();
  void codeRequestChanged();
  void codeStatusChanged();
  void resendChanged();
  /// Back at the start step: the screen's owner leaves it.
  void backRequested();
  /// A sign-in succeeded (the account screen closes itself).
  void signedIn();
  void focusEmailRequested();
  void focusCodeRequested();
  /// The keyboard focus leaves the fields.
  void unfocusRequested();

 private:
  void followSession(SessionController* session) override;
  QCoro::Task<> signInWithTask(AuthProvider provider);
  QCoro::Task<> submitEmailTask(QString email);
  QCoro::Task<> verifyTask(QString code);
  QCoro::Task<> resendTask();
  QCoro::Task<> guestTask();
  QCoro::Task<> openLegalTask(QUrl page);
  void verify(const QString& code);
  void go(Step step);
  void openCode(const QString& email, const EmailCodeStart& answer);
  void startCountdown();
  void setGeneralError(const QString& text, bool guestLimit = false);
  void setCodeStatus(const QString& error, const QString& info);
  void setBusy(bool& mark, bool value);
  void watchProviders();

  CodeInputController* codeInput_;
  bool guestOffered_ = false;
  Step step_ = Step::Start;
  QString email_;
  QString emailError_;
  QString generalError_;
  bool guestLimit_ = false;
  bool sending_ = false;
  std::optional<AuthProvider> provider_;
  bool startingGuest_ = false;
  bool verifying_ = false;
  bool resending_ = false;
  QString codeEmail_;
  EmailCodeStart codeAnswer_;
  QString codeError_;
  QString codeInfo_;
  int countdown_ = 0;
  QTimer countdownTimer_;
  std::optional<QString> providersFor_;
};

}  // namespace tavro
