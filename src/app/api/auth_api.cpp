/*
 * Builds the sign-in requests and turns their answers into typed results. Each public operation is
 * a plain function that prepares its body and hands the pending call to a small coroutine, which
 * awaits it and parses the JSON. Password and e-mail sign-in go through `withTurnstile`, which may
 * ask the solver for a token before sending and again after a refusal. The session's human-check
 * flag links the calls: the provider list sets it from the service's answer, a refusal that asks
 * for the check raises it, and the next checked sign-in reads it.
 */
#include "api/auth_api.h"

#include "api/api_client.h"

// GCC 12 mishandles temporaries with destructors inside a co_await
// expression (destroyed twice): coroutines here await named tasks only, and
// the public operations build their requests before any coroutine starts.

namespace tavro {

namespace {

const QByteArray kGetMethod("GET");
const QByteArray kPostMethod("POST");

// Works on its own copy of the body, so a repeated send starts without the earlier token and
// carries just the fresh one.
Json withCheckToken(Json body, const std::optional<QString>& token) {
  if (token) body["turnstile_token"] = toStd(*token);
  return body;
}

JsonRequestOptions anonymous(Json body, bool notifyUnauthorized = true) {
  return {.anonymous = true, .body = std::move(body), .notifyUnauthorized = notifyUnauthorized};
}

// The flag is the session's; without one, nothing is known to need the check.
bool humanCheckRequired(const ApiClient& api) {
  const SessionCredentials* session = api.credentials();
  return session && session->humanCheckRequired();
}

// Without a session the flag is not kept, so the next checked sign-in again sends without a token
// first.
void setHumanCheckRequired(ApiClient& api, bool required) {
  if (SessionCredentials* session = api.credentials()) session->setHumanCheckRequired(required);
}

QCoro::Task<AuthResult> authOf(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return AuthApi::authResult(answer);
}

QCoro::Task<AuthProviders> providersOf(ApiClient& api, QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  AuthProviders providers = AuthProviders::fromJson(answer);
  setHumanCheckRequired(api, providers.turnstileRequired());
  co_return providers;
}

QCoro::Task<EmailCodeStart> emailStartOf(QCoro::Task<Json> call) {
  const Json answer = co_await std::move(call);
  co_return EmailCodeStart::fromJson(answer);
}

// Drops the answer but still awaits the call, so a failure reaches the caller as an exception.
QCoro::Task<> ignoringReply(QCoro::Task<Json> call) { co_await std::move(call); }

}  // namespace

QCoro::Task<AuthProviders> AuthApi::authProviders() {
  return providersOf(api_, api_.request(kGetMethod, QStringLiteral("/api/auth/providers"),
                                        {.anonymous = true, .notifyUnauthorized = false}));
}

QCoro::Task<AuthResult> AuthApi::login(QString deviceName, QString email, QString password, TurnstileSolver solver) {
  // The lambda captures the client rather than `this`, so a pending sign-in does not depend on
  // this AuthApi object staying alive.
  ApiClient& api = api_;
  const Json body{{"email", toStd(email)}, {"password", toStd(password)}, {"device_name", toStd(deviceName)}};
  SendWithCheck send = [&api, body](std::optional<QString> token) {
    return api.request(kPostMethod, QStringLiteral("/api/auth/login"), anonymous(withCheckToken(body, token)));
  };
  return authOf(withTurnstile(api_, QStringLiteral("login_password"), std::move(solver), std::move(send)));
}

QCoro::Task<EmailCodeStart> AuthApi::startEmailSignIn(QString email, TurnstileSolver solver) {
  ApiClient& api = api_;
  const Json body{{"email", toStd(email)}};
  SendWithCheck send = [&api, body](std::optional<QString> token) {
    return api.request(kPostMethod, QStringLiteral("/api/auth/email/start"), anonymous(withCheckToken(body, token), false));
  };
  return emailStartOf(withTurnstile(api_, QStringLiteral("login_email"), std::move(solver), std::move(send)));
}

QCoro::Task<AuthResult> AuthApi::verifyEmailCode(QString code, QString deviceName, QString email,
                                                 std::optional<QString> guestToken) {
  return signInAs(QStringLiteral("/api/auth/email/verify"),
                  Json{{"email", toStd(email)}, {"code", toStd(code)}, {"device_name", toStd(deviceName)}},
                  std::move(guestToken));
}

QCoro::Task<AuthResult> AuthApi::exchangeSignInCode(QString code, QString codeVerifier, QString deviceName,
                                                    std::optional<QString> guestToken) {
  return signInAs(QStringLiteral("/api/auth/exchange"),
                  Json{{"code", toStd(code)}, {"device_name", toStd(deviceName)}, {"code_verifier", toStd(codeVerifier)}},
                  std::move(guestToken));
}

QCoro::Task<AuthResult> AuthApi::socialSignIn(SocialSignInArgs args) {
  Json body{{"provider", toStd(args.provider)}, {"id_token", toStd(args.idToken)}, {"device_name", toStd(args.deviceName)}};
  // A blank name is left out of the body instead of being sent empty; " Ann " is sent as "Ann".
  if (args.name && !args.name->trimmed().isEmpty()) body["name"] = toStd(args.name->trimmed());
  return signInAs(QStringLiteral("/api/auth/social"), std::move(body), std::move(args.guestToken));
}

QCoro::Task<AuthResult> AuthApi::guest(QString deviceName) {
  return authOf(api_.request(kPostMethod, QStringLiteral("/api/auth/guest"),
                             anonymous(Json{{"device_name", toStd(deviceName)}})));
}

QCoro::Task<> AuthApi::logout(std::optional<QString> revoke) {
  return ignoringReply(
      api_.request(kPostMethod, QStringLiteral("/api/auth/logout"), {.bearer = std::move(revoke), .notifyUnauthorized = false}));
}

// With a guest token the request is not anonymous and carries that token as its bearer; without
// one it is anonymous and the bearer stays empty.
QCoro::Task<AuthResult> AuthApi::signInAs(QString path, Json body, std::optional<QString> guestToken) {
  // Read before the token is moved into the request options.
  const bool anonymousCall = !guestToken;
  return authOf(api_.request(kPostMethod, path,
                             {.anonymous = anonymousCall,
                              .bearer = std::move(guestToken),
                              .body = std::move(body),
                              .notifyUnauthorized = false}));
}

QCoro::Task<QString> AuthApi::solveTurnstile(TurnstileSolver solver, QString action) {
  std::optional<QString> token;
  if (solver) {
    QCoro::Task<std::optional<QString>> solving = solver(action);
    token = co_await std::move(solving);
  }
  // A missing solver, a cancelled check and an empty token all end here, so callers handle one
  // error and no request is sent with an empty token.
  if (!token || token->isEmpty()) throw ApiException::turnstileCancelled();
  co_return *token;
}

AuthResult AuthApi::authResult(const Json& answer) {
  std::optional<AuthResult> result = AuthResult::tryParse(answer);
  // The HTTP call itself succeeded, so the error carries 200 although the body could not be used.
  if (!result) throw ApiException::invalidResponse(200);
  return std::move(*result);
}

// Sends at most twice. Say the flag is off: the first send has no token, a refusal that needs the
// check raises the flag, the solver runs, and the second send has a token. If the flag was already
// on, the solver may run twice, as a refused token is not used again. The arguments are taken by
// value because the coroutine needs them after its caller has returned.
QCoro::Task<Json> AuthApi::withTurnstile(ApiClient& api, QString action, TurnstileSolver solver, SendWithCheck send) {
  // The client outlives every sign-in call: it is made once at start-up.
  std::optional<QString> token;
  if (humanCheckRequired(api)) {
    QCoro::Task<QString> solving = solveTurnstile(solver, action);
    token = co_await std::move(solving);
  }
  try {
    QCoro::Task<Json> first = send(token);
    co_return co_await std::move(first);
  } catch (const ApiException& error) {
    // Other failures go to the caller unchanged. The retry stands after the handler because C++
    // does not allow `co_await` inside a catch block.
    if (!error.needsTurnstile()) throw;
  }
  // Raised before solving, so even if the person cancels now, the next sign-in asks for the check
  // before its first send.
  setHumanCheckRequired(api, true);
  QCoro::Task<QString> solving = solveTurnstile(solver, action);
  token = co_await std::move(solving);
  // Outside the try block, so a second refusal goes to the caller instead of starting another
  // round.
  QCoro::Task<Json> second = send(token);
  co_return co_await std::move(second);
}

}  // namespace tavro
