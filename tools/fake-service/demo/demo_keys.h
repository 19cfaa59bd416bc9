#pragma once
// Which account a request acts for: the account of a session that the fake
// service issued, else (tokens made up by a test) the bearer token itself.

#include <string>

#include "demo/demo_accounts.h"
#include "fake_service.h"

namespace tavro::fake {

/// The account's key; "" for a request without a bearer token.
inline std::string demoAccountKey(FakeService& svc, const Request& request) {
  if (const std::optional<std::string> account = demoAccountFor(svc, request)) return "account:" + *account;
  const std::string authorization = request.header("Authorization");
  const std::string prefix = "Bearer ";
  if (authorization.rfind(prefix, 0) != 0) return {};
  return authorization.substr(prefix.size());
}

}  // namespace tavro::fake
