// Sign-in: providers, password, e-mail codes, browser codes, provider tokens,
// guest sessions and logout, with the human check as a scripted requirement.
#include <mutex>
#include <string>

#include "demo/billing.h"
#include "demo_accounts.h"
#include "fake_service.h"

namespace {

using namespace tavro::fake;

// Compares addresses exactly, case included; accounts whose email is missing or not a string are
// passed over.
std::optional<std::string> accountByEmail(const DemoAccounts& a, const std::string& email) {
  for (const auto& [id, account] : a.accounts)
    if (account.user.value("email", Json()).is_string() && account.user["email"] == email) return id;
  return std::nullopt;
}

// The common end of each sign-in route. The account must exist by now and the caller must hold the
// state's lock.
Response signedIn(DemoAccounts& a, const std::string& accountId, const Json& body) {
  const std::string token = demoIssueToken(a, accountId, demoText(body, "device_name"));
  return Response::json({{"token", token}, {"user", a.accounts[accountId].user}});
}

// Nothing when the human check lets the request through.
std::optional<Response> humanCheckRefusal(const DemoAccounts& a, const Json& body) {
  if (!a.humanCheck) return std::nullopt;
  const std::string token = demoText(body, "turnstile_token");
  // A missing token and a refused one get different codes, so a client can tell the two apart; a
  // token not listed in refusedCheckTokens passes.
  if (token.empty()) return Response::error(422, "turnstile_required", "Complete the security check.");
  if (a.refusedCheckTokens.contains(token)) return Response::error(422, "turnstile_failed");
  return std::nullopt;
}

// The guest account of the request's bearer token, if it is one.
std::optional<std::string> guestOf(FakeService& svc, DemoAccounts& a, const Request& request) {
  const std::optional<std::string> id = demoAccountFor(svc, request);
  if (id && a.accounts[*id].user.value("is_guest", false)) return id;
  return std::nullopt;
}

// A guest becomes the full account under its own id; otherwise a new account.
std::string accountForNewEmail(DemoAccounts& a, const std::optional<std::string>& guest, const std::string& email,
                               const std::string& name) {
  if (!guest) {
    const std::string id = demoAddAccount(a, email, "", name);
    a.accounts[id].user["needs_onboarding"] = true;
    return id;
  }
  // The account keeps its id, so whatever is stored under that id stays with the person who signed
  // up.
  Json& user = a.accounts[*guest].user;
  user["is_guest"] = false;
  user["email"] = email;
  // The addresses with a scripted plan become Pro, which keeps the user object in step with the
  // plan the billing route answers for them; others get Free.
  user["plan"] = demoPlanOfAddress(email).value_or(Json{{"key", "free"}, {"name", "Free"}});
  user["needs_onboarding"] = true;
  user["has_password"] = false;
  user["reminder_emails"] = true;
  return *guest;
}

}  // namespace

TAVRO_FAKE_MODULE(auth) {
  svc.serviceRoute("GET", "/api/auth/providers", [&svc](const Request&) {
    std::lock_guard lock(svc.state().lock());
    const DemoAccounts& a = demoAccounts(svc);
    // turnstileAnnounced is separate from humanCheck, so the service can demand a check it did not
    // announce, or announce one it does not demand.
    return Response::json(
        {{"google", true}, {"apple", false}, {"github", true}, {"turnstile", {{"required", a.turnstileAnnounced}}}});
  });

  svc.serviceRoute("POST", "/api/auth/login", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const Json body = request.json();
    if (auto refusal = humanCheckRefusal(a, body)) return *refusal;
    const auto id = accountByEmail(a, demoText(body, "email"));
    // An account without a password is refused even when the request's password is empty too;
    // without that test the two empty texts would match. An unknown address and a wrong password
    // give the same answer.
    if (!id || a.accounts[*id].password.empty() || a.accounts[*id].password != demoText(body, "password"))
      return demoFieldError("email", "These credentials do not match our records.");
    return signedIn(a, *id, body);
  });

  svc.serviceRoute("POST", "/api/auth/email/start", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const Json body = request.json();
    if (auto refusal = humanCheckRefusal(a, body)) return *refusal;
    const std::string email = demoText(body, "email");
    if (email.find('@') == std::string::npos) return demoFieldError("email", "The email must be a valid email address.");
    const std::string code = "123456";
    // A second start for the same address replaces its pending code; no account is made until the
    // code is verified.
    a.emailCodes[email] = code;
    return Response::json({{"is_new_user", !accountByEmail(a, email)}, {"dev_code", code}});
  });

  svc.serviceRoute("POST", "/api/auth/email/verify", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const Json body = request.json();
    const std::string email = demoText(body, "email");
    const auto sent = a.emailCodes.find(email);
    if (sent == a.emailCodes.end() || sent->second != demoText(body, "code"))
      return demoFieldError("code", "The code is invalid or has expired.");
    // Erased only after a match: a wrong code leaves the pending one for another try, a right one
    // works once.
    a.emailCodes.erase(sent);
    std::optional<std::string> id = accountByEmail(a, email);
    // A guest's bearer token turns that guest into the account, but only when the address has none
    // yet; otherwise the existing account is signed in and the guest is left as it was.
    if (!id) id = accountForNewEmail(a, guestOf(svc, a, request), email, email.substr(0, email.find('@')));
    return signedIn(a, *id, body);
  });

  svc.serviceRoute("POST", "/api/auth/exchange", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const Json body = request.json();
    const auto code = a.signInCodes.find(demoText(body, "code"));
    // A code is stored with an account id and a challenge. The verifier must turn into that same
    // challenge, so the code alone is not enough; a mismatch leaves the code in place.
    if (code == a.signInCodes.end() || code->second.second != demoCodeChallenge(demoText(body, "code_verifier")))
      return Response::error(422, "invalid_code", "The sign-in code is invalid.");
    // Copied before the erase, which destroys the entry the iterator points to.
    const std::string id = code->second.first;
    a.signInCodes.erase(code);
    if (!a.accounts.contains(id)) return Response::error(422, "invalid_code", "The sign-in code is invalid.");
    return signedIn(a, id, body);
  });

  svc.serviceRoute("POST", "/api/auth/social", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const Json body = request.json();
    const std::string provider = demoText(body, "provider");
    const std::string idToken = demoText(body, "id_token");
    if (provider.empty() || idToken.empty()) return Response::error(422, "invalid_token", "The identity token is invalid.");
    // The address is built from the token, so repeating a token with the same provider finds the
    // account made the first time.
    const std::string email = idToken + "@" + provider + ".example";
    std::optional<std::string> id = accountByEmail(a, email);
    if (!id) {
      const std::string name = demoText(body, "name");
      id = accountForNewEmail(a, guestOf(svc, a, request), email, name.empty() ? idToken : name);
    }
    return signedIn(a, *id, body);
  });

  svc.serviceRoute("POST", "/api/auth/guest", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    // Zero refuses, a positive number counts down, and a negative one is left alone, which means
    // no limit: from 2, two guests get in and the third is refused.
    if (a.guestsLeft == 0) return Response::error(429, "too_many_guests", "Too many guest sessions.");
    if (a.guestsLeft > 0) --a.guestsLeft;
    const std::string id = demoAddAccount(a, "", "", "Guest", true);
    return signedIn(a, id, request.json());
  });

  svc.serviceRoute("POST", "/api/auth/logout", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    // erase returns how many sessions it removed, so logging out twice with one token answers
    // unauthenticated the second time.
    if (a.sessions.erase(demoBearer(request)) == 0) return demoUnauthenticated();
    return Response::noContent();
  });
}
