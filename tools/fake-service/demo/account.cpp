// The account: /api/me and its updates, password, onboarding, sessions and
// devices, export and deletion, usage and its offered resets, feature switches.
#include <QByteArray>
#include <QTimeZone>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "demo/connectors.h"
#include "demo_accounts.h"
#include "fake_service.h"

namespace {

using namespace tavro::fake;

using AccountHandler = std::function<Response(DemoAccounts&, const std::string& accountId, const Request&)>;

// Runs `handler` for the account of the request's token, else answers 401.
Handler forAccount(FakeService& svc, AccountHandler handler) {
  // The state's lock is held until the handler returns, so handlers read and change the accounts
  // without locking themselves. The service is captured by reference and must outlive the route.
  return [&svc, handler = std::move(handler)](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const std::optional<std::string> id = demoAccountFor(svc, request);
    // Returns before the handler is called, so handlers can count on an id that was resolved from
    // the request.
    if (!id) return demoUnauthenticated();
    return handler(a, *id, request);
  };
}

Response userAnswer(const DemoAccounts& a, const std::string& id) {
  // at() is needed because the accounts are const here, and unlike the index operator it cannot
  // create an entry for an unknown id.
  return Response::json({{"user", a.accounts.at(id).user}});
}

bool oneOf(const Json& value, std::initializer_list<const char*> keys) {
  // Null, numbers and objects are refused before any comparison, so callers can pass a raw value
  // from the body.
  if (!value.is_string()) return false;
  for (const char* key : keys)
    if (value == key) return true;
  return false;
}

// Applies the changes of PATCH /api/me; a refusal when a value is not accepted.
std::optional<Response> applyChanges(Json& user, const Json& changes) {
  // Changes are written to user one by one, so those made before a refusal stay in it. With a name
  // and an unknown theme, the name may already be set when the theme is refused. Callers therefore
  // pass a copy. Keys not named below are skipped without an error.
  if (!changes.is_object()) return demoFieldError("body", "The body must be an object.");
  for (const auto& [key, value] : changes.items()) {
    if (key == "timezone") {
      // The type is tested first, because get<std::string>() throws on a value that is not a
      // string.
      if (!value.is_string() || !QTimeZone::isTimeZoneIdAvailable(QByteArray::fromStdString(value.get<std::string>())))
        return demoFieldError("timezone", "The timezone must be a valid zone.");
      user["timezone"] = value;
    } else if (key == "locale") {
      // Null is accepted here, unlike for the timezone, and is stored as null.
      if (!value.is_null() && !oneOf(value, {"ar", "de", "en", "es", "fr", "pt"}))
        return demoFieldError("locale", "The selected locale is invalid.");
      user["locale"] = value;
    } else if (key == "theme" || key == "reply_font") {
      // Both keys share this branch, but each has its own list: "sans" passes as a reply font and
      // is refused as a theme.
      if (key == "theme" ? !oneOf(value, {"auto", "light", "dark"}) : !oneOf(value, {"serif", "sans", "system", "legible"}))
        return demoFieldError(key, "The selected " + key + " is invalid.");
      user["appearance"][key] = value;
    } else if (key == "capabilities") {
      if (!value.is_object()) return demoFieldError(key, "The capabilities must be an object.");
      // Merged name by name, so a capability missing from the request keeps its present value.
      for (const auto& [name, on] : value.items()) user["capabilities"][name] = on;
    } else if (key == "name" || key == "display_name" || key == "occupation" || key == "preferences" ||
               key == "marketing_opt_in" || key == "reminder_emails") {
      // These are stored as sent, without a check of their type or length.
      user[key] = value;
    }
  }
  return std::nullopt;
}

void revokeSessions(DemoAccounts& a, const std::string& accountId, const std::string& keepToken) {
  // The map is keyed by token, so the kept session is recognised by its key and the others by the
  // account they belong to.
  std::erase_if(a.sessions, [&](const auto& s) { return s.second.accountId == accountId && s.first != keepToken; });
}

}  // namespace

// Each route goes through forAccount(), so the handlers below run with the lock held and for a
// known account. A group in a path pattern arrives as captures.at(0).
TAVRO_FAKE_MODULE(account) {
  svc.serviceRoute("GET", "/api/me", forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request&) {
                     return userAnswer(a, id);
                   }));

  svc.serviceRoute("PATCH", "/api/me", forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request& r) {
                     // The changes are tried on a copy, which replaces the stored user only once
                     // all are accepted. A refused request thus leaves the account exactly as it
                     // was.
                     Json user = a.accounts[id].user;
                     if (auto refusal = applyChanges(user, r.json())) return *refusal;
                     a.accounts[id].user = std::move(user);
                     return userAnswer(a, id);
                   }));

  svc.serviceRoute("PUT", "/api/me/password",
                   forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request& r) {
                     const Json body = r.json();
                     DemoAccount& account = a.accounts[id];
                     // An account without a password skips this check, so it can set its first one
                     // without giving a current one.
                     if (!account.password.empty() && demoText(body, "current_password") != account.password)
                       return demoFieldError("current_password", "The password is incorrect.");
                     const std::string password = demoText(body, "password");
                     if (password.size() < 8) return demoFieldError("password", "The password must be at least 8 characters.");
                     if (password != demoText(body, "password_confirmation"))
                       return demoFieldError("password", "The password confirmation does not match.");
                     account.password = password;
                     // Kept in step with the stored password, because the user object is what
                     // /api/me returns.
                     account.user["has_password"] = true;
                     return Response::json({{"message", "Password updated."}});
                   }));

  svc.serviceRoute("POST", "/api/me/onboarding",
                   forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request& r) {
                     const Json body = r.json();
                     // A missing field counts as false, so consent has to be sent as an explicit
                     // true. Both consents and the name are checked before anything is written,
                     // which is why the user can be changed in place afterwards.
                     if (body.value("accept_terms", false) != true) return demoFieldError("accept_terms", "The terms must be accepted.");
                     if (body.value("confirm_age", false) != true) return demoFieldError("confirm_age", "The age must be confirmed.");
                     if (demoText(body, "name").empty()) return demoFieldError("name", "The name field is required.");
                     Json& user = a.accounts[id].user;
                     for (const char* key : {"name", "display_name", "occupation", "marketing_opt_in"}) user[key] = body[key];
                     user["needs_onboarding"] = false;
                     return userAnswer(a, id);
                   }));

  svc.serviceRoute("POST", "/api/me/sessions/revoke",
                   forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request& r) {
                     // The caller's own session is kept, so this signs out the other devices only.
                     revokeSessions(a, id, demoBearer(r));
                     return Response::noContent();
                   }));

  svc.serviceRoute("GET", "/api/me/export", forAccount(svc, [](DemoAccounts&, const std::string&, const Request&) {
                     // An empty ZIP archive: the end-of-directory record alone.
                     return Response::text(std::string("PK\x05\x06", 4) + std::string(18, '\0'), "application/zip");
                   }));

  svc.serviceRoute("DELETE", "/api/me", forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request& r) {
                     // A reference into the map, so the entry must not be erased before its last
                     // use in the password check.
                     const DemoAccount& account = a.accounts[id];
                     const bool guest = account.user.value("is_guest", false);
                     // Guests and accounts without a password are deleted without being asked for
                     // one.
                     if (!guest && !account.password.empty() && demoText(r.json(), "password") != account.password)
                       return demoFieldError("password", "The password is incorrect.");
                     revokeSessions(a, id, std::string());
                     a.accounts.erase(id);
                     return Response::noContent();
                   }));

  svc.serviceRoute("GET", "/api/me/devices", forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request& r) {
                     Json list = Json::array();
                     // Devices are simply the account's sessions. The caller's token serves only
                     // to mark the current one: the list gives each session's id and not its
                     // token.
                     const std::string current = demoBearer(r);
                     for (const auto& [token, s] : a.sessions)
                       if (s.accountId == id)
                         list.push_back({{"id", s.id}, {"name", s.deviceName}, {"kind", "app"},
                                         {"created_at", s.createdAt}, {"last_used_at", s.createdAt},
                                         {"current", token == current}});
                     return Response::json({{"data", list}});
                   }));

  svc.serviceRoute("DELETE", "/api/me/devices/([^/]+)",
                   forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request& r) {
                     // Both the account and the id must match, so the id of another account's
                     // device removes nothing and gets the same 404 as an unknown one.
                     const auto n = std::erase_if(a.sessions, [&](const auto& s) {
                       return s.second.accountId == id && s.second.id == r.captures.at(0);
                     });
                     return n ? Response::noContent() : Response::error(404, "not_found", "No such device.");
                   }));

  svc.serviceRoute("GET", "/api/usage", forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request&) {
                     return Response::json(demoUsageOf(a, id));
                   }));

  svc.serviceRoute("POST", "/api/usage/resets/([^/]+)/use",
                   forAccount(svc, [](DemoAccounts& a, const std::string& id, const Request& r) {
                     // Sorts the offered resets into the one asked for and those to keep. With r1
                     // and r2 on offer, using r1 keeps r2, and asking for r1 again then gives 404.
                     Json kept = Json::array();
                     bool used = false;
                     const Json offered = demoUsageOf(a, id).value("resets", Json::array());
                     // Anything other than an array counts as no resets at all, which ends in the
                     // 404 below.
                     for (const Json& reset : offered.is_array() ? offered : Json::array()) {
                       const bool match = reset.is_object() && reset.value("id", "") == r.captures.at(0);
                       used = used || match;
                       if (!match) kept.push_back(reset);
                     }
                     if (!used) return Response::error(404, "not_found", "No such reset.");
                     // Spent by this account alone.
                     Json& usage = demoOwnUsage(a, id);
                     // Written only after the reset was found, so an unknown id changes nothing.
                     usage["resets"] = std::move(kept);
                     // An offered reset starts the session and every week over; the old pace no longer holds.
                     for (const char* period : {"window", "week", "complex_week"})
                       if (usage.contains(period) && usage[period].is_object()) usage[period]["percent"] = 0;
                     usage.erase("forecast");
                     // The usage is read again after the changes, so the answer already shows the
                     // zeroed periods and the remaining resets.
                     return Response::json(demoUsageOf(a, id));
                   }));

  svc.serviceRoute("GET", "/api/ai/features", forAccount(svc, [&svc](DemoAccounts& a, const std::string&, const Request&) {
                     // Unless set, the connectors in use follow the connectors page's changes.
                     Json features = a.features;
                     // The list is worked out only when the connectors entry is an object without
                     // its own active key, so a value that was set wins. It goes into a copy,
                     // which means it is computed anew for each request and not saved in the
                     // state.
                     if (features.contains("connectors") && features["connectors"].is_object() &&
                         !features["connectors"].contains("active")) {
                       const ConnectorsDemo& demo = svc.state().slot<ConnectorsDemo>();
                       Json active = Json::array();
                       // The summary names a connector as people know it, not by its id.
                       static const std::map<std::string, std::string> names = {
                           {"gmail", "Gmail"}, {"google_drive", "Google Drive"}, {"github", "GitHub"}};
                       for (const Json& c : demo.connectors) {
                         if (c.value("status", "") != "active") continue;
                         // An id without an entry in the table is shown as it stands, so a new
                         // connector still appears.
                         const auto named = names.find(c.value("id", ""));
                         active.push_back({{"name", named != names.end() ? named->second : c.value("id", "")}});
                       }
                       // Servers carry their own name, so they need no table. They follow the
                       // connectors in the same list.
                       for (const Json& server : demo.servers)
                         if (server.value("status", "") == "active") active.push_back({{"name", server.value("name", "")}});
                       // Set even when nothing is active, so the client then gets an empty array
                       // and not a missing key.
                       features["connectors"]["active"] = std::move(active);
                     }
                     return Response::json(features);
                   }));
}
