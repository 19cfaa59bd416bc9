/*
 * Keeps the demo's accounts, sessions and usage meters in one slot of the service's state, which
 * is filled on first use. A request leads from its bearer token to a session and from there to an
 * account id, by which usage and time zone are then looked up. Accounts read the shared meters
 * until demoOwnUsage gives them a copy of their own. Functions that take both the service and a
 * request lock the state themselves; those handed the DemoAccounts leave the locking to their
 * caller.
 */
#include "demo_accounts.h"

#include <QDateTime>

#include "demo/billing.h"

namespace tavro::fake {

namespace {

std::string nowIso() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// Resets a while from now, so that the demo's quota lines read like a real account's.
std::string fromNowIso(qint64 seconds) {
  return QDateTime::currentDateTimeUtc().addSecs(seconds).toString(Qt::ISODate).toStdString();
}

// The plan is left out: each account's answer names its own.
Json defaultUsage() {
  // The times are worked out when this runs, so they stay fixed after seeding and do not move
  // along with the clock.
  return {{"tiers_allowed", {"quick", "default"}},
          {"window", {{"percent", 12}, {"resets_at", fromNowIso(3 * 3600)}}},
          {"week", {{"percent", 30}, {"resets_at", fromNowIso(5 * 24 * 3600)}}},
          // At this pace the week runs out before it resets.
          {"forecast", {{"scope", "week"}, {"exhausts_at", fromNowIso(2 * 24 * 3600)}, {"resets_at", fromNowIso(5 * 24 * 3600)}}},
          {"resets", Json::array({{{"id", "r-1"}, {"expires_at", fromNowIso(30 * 24 * 3600)}, {"granted_reason", "welcome"}}})}};
}

Json defaultFeatures() {
  return {{"workspace", true}, {"research", true}, {"web_search", true}, {"memory", true},
          {"automations", true},
          {"device", {{"run_command", true}, {"files_plus", true}, {"device_actions", true}}}, {"limits", {{"message_max_chars", 20000}}},
          {"connectors", {{"available", true}, {"pull_requests", true}, {"pull_request_tests", true}}},
          {"messaging", {"telegram", "messenger"}}};
}

}  // namespace

DemoAccounts& demoAccounts(FakeService& svc) {
  DemoAccounts& a = svc.state().slot<DemoAccounts>();
  // A flag of its own decides this, not an empty account list, so meters or accounts changed later
  // are not seeded over.
  if (!a.seeded) {
    a.seeded = true;
    a.usage = defaultUsage();
    a.features = defaultFeatures();
    demoAddAccount(a, "demo@tavro.app", "demo-password", "Demo");
  }
  return a;
}

std::string demoAddAccount(DemoAccounts& accounts, const std::string& email, const std::string& password,
                           const std::string& name, bool guest) {
  // Accounts and sessions draw on one counter: the seeded account is u-1, and a token issued right
  // after it is tok-u-1-2 with the device id d-2.
  const std::string id = (guest ? "g-" : "u-") + std::to_string(accounts.next++);
  Json user{{"id", id},
            {"name", name},
            {"email", guest ? Json(nullptr) : Json(email)},
            {"is_guest", guest},
            {"locale", nullptr},
            {"plan", guest ? Json{{"key", "guest"}, {"name", "Guest"}}
                           : demoPlanOfAddress(email).value_or(Json{{"key", "free"}, {"name", "Free"}})},
            {"display_name", nullptr},
            {"occupation", nullptr},
            {"preferences", nullptr},
            {"appearance", {{"theme", "auto"}, {"reply_font", "serif"}}},
            {"created_at", nowIso()},
            {"needs_onboarding", false},
            {"has_password", !password.empty()},
            {"marketing_opt_in", false},
            {"reminder_emails", !guest},
            {"timezone", nullptr},
            {"capabilities", {{"creations", true}, {"deep_thinking", false}, {"response_style", "normal"}}}};
  // The usage member is left null, which makes the account read the shared meters.
  accounts.accounts[id] = {std::move(user), password};
  return id;
}

std::string demoIssueToken(DemoAccounts& accounts, const std::string& accountId, const std::string& deviceName) {
  const int n = accounts.next++;
  const std::string token = "tok-" + accountId + "-" + std::to_string(n);
  accounts.sessions[token] = {"d-" + std::to_string(n), accountId, deviceName, nowIso()};
  return token;
}

std::string demoBearer(const Request& request) {
  const std::string header = request.header("Authorization");
  const std::string prefix = "Bearer ";
  // The prefix counts only at the very start and in this exact case; any other header gives an
  // empty token.
  return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

std::optional<std::string> demoAccountFor(FakeService& svc, const Request& request) {
  std::lock_guard lock(svc.state().lock());
  DemoAccounts& a = demoAccounts(svc);
  const auto session = a.sessions.find(demoBearer(request));
  // A session whose account is gone counts as no session, so callers may look the returned id up
  // while they hold the lock.
  if (session == a.sessions.end() || !a.accounts.contains(session->second.accountId)) return std::nullopt;
  return session->second.accountId;
}

Json demoUsageOf(const DemoAccounts& accounts, const std::string& accountId) {
  const auto account = accounts.accounts.find(accountId);
  if (account == accounts.accounts.end()) return accounts.usage;
  Json usage = account->second.usage.is_object() ? account->second.usage : accounts.usage;
  // A plan already in the record wins, so one set in the shared meters shows for accounts that
  // have no record of their own.
  if (!usage.contains("plan")) usage["plan"] = account->second.user.value("plan", Json());
  return usage;
}

Json& demoOwnUsage(DemoAccounts& accounts, const std::string& accountId) {
  DemoAccount& account = accounts.accounts[accountId];
  // Copied once: later changes to the shared meters no longer reach this account.
  if (!account.usage.is_object()) account.usage = accounts.usage;
  return account.usage;
}

std::string demoAccountZone(FakeService& svc, const Request& request) {
  // demoAccountFor takes the same lock again below, so the mutex must be a recursive one. Holding
  // it here keeps the account in place between the two lookups.
  std::lock_guard lock(svc.state().lock());
  const std::optional<std::string> id = demoAccountFor(svc, request);
  if (!id) return {};
  const Json zone = demoAccounts(svc).accounts[*id].user.value("timezone", Json());
  return zone.is_string() ? zone.get<std::string>() : std::string();
}

Response demoUnauthenticated() { return Response::error(401, "unauthenticated", "Unauthenticated."); }

Response demoFieldError(const std::string& field, const std::string& message) {
  return Response::json({{"message", message}, {"errors", {{field, {message}}}}}, 422);
}

std::string demoText(const Json& body, const char* key) {
  // A body that is not an object gets the end iterator, just like a missing key, so both give an
  // empty text. Numbers are not converted.
  const auto it = body.is_object() ? body.find(key) : body.end();
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace tavro::fake
