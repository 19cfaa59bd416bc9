#pragma once
// The accounts and sessions of the fake service, shared by the modules that
// keep state per account (each keys its own slot by `demoAccountFor`).

#include <map>
#include <optional>
#include <set>
#include <string>

#include "fake_service.h"

namespace tavro::fake {

struct DemoAccount {
  Json user;             ///< the /api/me record
  std::string password;  ///< empty: the account has none
  /// Its own usage record once something changed it (a reset spent, a reply
  /// that counted); null: the shared meters of `DemoAccounts::usage`.
  Json usage;
};

struct DemoSession {
  std::string id;  ///< the device id of /api/me/devices
  std::string accountId;
  std::string deviceName;
  std::string createdAt;
};

/// The slot in `FakeService::state()`; touch it while holding `state().lock()`.
struct DemoAccounts {
  std::map<std::string, DemoAccount> accounts;  ///< by id
  std::map<std::string, DemoSession> sessions;  ///< by bearer token
  std::map<std::string, std::string> emailCodes;  ///< e-mail to the code last sent
  /// Codes of the browser sign-in: code to {account id, PKCE challenge}.
  std::map<std::string, std::pair<std::string, std::string>> signInCodes;
  /// The provider page comes back with this error instead of a code (empty: a code).
  std::string providerError;
  /// The provider list announces the human check.
  bool turnstileAnnounced = false;
  /// Password and e-mail sign-in refuse requests without a check token.
  bool humanCheck = false;
  /// Check tokens refused with "turnstile_failed".
  std::set<std::string> refusedCheckTokens;
  /// Guest sessions still allowed (refused with "too_many_guests" at 0); -1: no limit.
  int guestsLeft = -1;
  /// The meters every account's /api/usage answer starts from; the plan is
  /// the account's own unless one is set here (tests script it for everyone).
  Json usage;
  Json features;  ///< the /api/ai/features answer
  int next = 1;
  bool seeded = false;
};

/// The seeded state: the account "demo@tavro.app" with password "demo-password".
DemoAccounts& demoAccounts(FakeService& svc);
/// A new account; its id.
std::string demoAddAccount(DemoAccounts& accounts, const std::string& email, const std::string& password,
                           const std::string& name, bool guest = false);
/// A new session of the account; its bearer token.
std::string demoIssueToken(DemoAccounts& accounts, const std::string& accountId, const std::string& deviceName);
/// The account id of the request's bearer token, or nothing.
std::optional<std::string> demoAccountFor(FakeService& svc, const Request& request);
/// The bearer token of a request, or "".
std::string demoBearer(const Request& request);
/// The 401 of a missing or unknown token.
Response demoUnauthenticated();
/// The S256 PKCE challenge of a verifier.
std::string demoCodeChallenge(const std::string& verifier);
/// A 422 with one field error.
Response demoFieldError(const std::string& field, const std::string& message);

/// The /api/usage answer of an account: its own record or the shared meters,
/// naming its plan.
Json demoUsageOf(const DemoAccounts& accounts, const std::string& accountId);
/// The account's own usage record, made from the shared meters on first use.
Json& demoOwnUsage(DemoAccounts& accounts, const std::string& accountId);
/// The time zone the request's account set ("timezone" of /api/me), or "".
std::string demoAccountZone(FakeService& svc, const Request& request);

/// The text under `key` of a request body; "" when absent or not a text.
std::string demoText(const Json& body, const char* key);

}  // namespace tavro::fake
