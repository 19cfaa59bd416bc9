#pragma once
// Connectors in the fake service: the catalog, the tool servers, the browser
// attempts with their one-time codes, and the decisions on connector actions.
// One state for the whole service (tests use one account).

#include <map>
#include <optional>
#include <set>
#include <string>

#include "fake_service.h"

namespace tavro::fake {

/// The slot in `FakeService::state()`; touch it while holding `state().lock()`.
struct ConnectorsDemo {
  /// The connectors in the catalog's order ("id", "status", "account", "capabilities", "install_url").
  Json connectors = Json::array(
      {{{"id", "gmail"}, {"status", "disconnected"}, {"capabilities", Json::array({"draft"})}},
       {{"id", "google_drive"}, {"status", "disconnected"}},
       {{"id", "github"},
        {"status", "active"},
        {"account", "octo-demo"},
        {"capabilities", Json::array({"pull_request"})},
        {"install_url", "https://github.com/apps/tavro/installations/new"}}});
  bool mcpAvailable = true;
  int mcpLimit = 3;
  /// The tool servers ("id", "name", "url", "status", "auth", "read_only_auto", "tools").
  Json servers = Json::array();
  int nextServer = 1;
  /// Replaces the authorization address of every start when set (tests: "http://…", "").
  std::optional<std::string> authorizationUrl;
  /// The consent page returns this error instead of granting (and still adds `consentCode` when set).
  std::string consentError;
  /// The consent page returns this code instead of a fresh one.
  std::optional<std::string> consentCode;
  /// The consent page's state parameter replaced (a forged return).
  std::optional<std::string> consentState;
  /// Attempts by their code: what the exchange makes active ("connector:<id>" or "mcp:<id>").
  std::map<std::string, std::string> codes;
  /// Attempts started, by attempt number: their target.
  std::map<std::string, std::string> attempts;
  int nextAttempt = 1;
  /// Actions whose decision is refused as expired.
  std::set<std::string> expiredActions;
  /// Refuse every change with this status (0: none).
  int refuseStatus = 0;
};

/// The Gmail draft the demo's replies propose, pending and without an id.
Json connectorsDemoDraft();

}  // namespace tavro::fake
