#pragma once
// Which account a request acts for. Until the fake service keeps accounts of
// its own, a session is its bearer token: each token sees its own data.

#include <string>

#include "fake_service.h"

namespace tavro::fake {

/// The account's key; "" for a request without a bearer token.
inline std::string demoAccountKey(FakeService&, const Request& request) {
  const std::string authorization = request.header("Authorization");
  const std::string prefix = "Bearer ";
  if (authorization.rfind(prefix, 0) != 0) return {};
  return authorization.substr(prefix.size());
}

}  // namespace tavro::fake
