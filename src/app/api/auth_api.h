#pragma once
// The sign-in operations of the service: providers, password, e-mail code,
// browser code, provider token, guest sessions and logout, with the human check.

#include <QString>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/json.h"
#include "models/sign_in.h"

namespace tavro {

class ApiClient;

/// Shows the human check for an action ("login_password", "login_email") and
/// gives its token, or nothing when the person cancelled or the screen is gone.
using TurnstileSolver = std::function<QCoro::Task<std::optional<QString>>(QString action)>;

/// The named arguments of `AuthApi::socialSignIn`.
struct SocialSignInArgs {
  QString deviceName;
  std::optional<QString> guestToken;
  QString idToken;
  std::optional<QString> name;
  QString provider;
};

class AuthApi {
 public:
  explicit AuthApi(ApiClient& api) : api_(api) {}

  /// Also sets the session's human-check flag from the answer.
  QCoro::Task<AuthProviders> authProviders();
  QCoro::Task<AuthResult> login(QString deviceName, QString email, QString password, TurnstileSolver solver);
  QCoro::Task<EmailCodeStart> startEmailSignIn(QString email, TurnstileSolver solver);
  QCoro::Task<AuthResult> verifyEmailCode(QString code, QString deviceName, QString email,
                                          std::optional<QString> guestToken);
  QCoro::Task<AuthResult> exchangeSignInCode(QString code, QString codeVerifier, QString deviceName,
                                             std::optional<QString> guestToken);
  QCoro::Task<AuthResult> socialSignIn(SocialSignInArgs args);
  QCoro::Task<AuthResult> guest(QString deviceName);
  /// Ends `revoke` when given, else the session token; never signs out.
  QCoro::Task<> logout(std::optional<QString> revoke = std::nullopt);

  /// A check token from the solver; nothing or an empty text fails with
  /// `ApiException::turnstileCancelled`.
  static QCoro::Task<QString> solveTurnstile(TurnstileSolver solver, QString action);
  /// The sign-in answer: a token and the account, else "invalid_response".
  static AuthResult authResult(const Json& answer);

 private:
  /// Sends `send` with a check token when one is known to be needed, and once
  /// more with a fresh one when the service asks for it.
  using SendWithCheck = std::function<QCoro::Task<Json>(std::optional<QString> checkToken)>;
  static QCoro::Task<Json> withTurnstile(ApiClient& api, QString action, TurnstileSolver solver, SendWithCheck send);
  QCoro::Task<AuthResult> signInAs(QString path, Json body, std::optional<QString> guestToken);

  ApiClient& api_;
};

}  // namespace tavro
