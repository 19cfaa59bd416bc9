#pragma once
// Who is signed in, as the transport reads it. The session controller is the
// one owner of the bearer token and the human-check flag; the API client only
// reads them through this and tells it when the service refused the token.

#include <QString>
#include <optional>

namespace tavro {

class SessionCredentials {
 public:
  /// The session's bearer token; nothing while signed out.
  virtual std::optional<QString> bearerToken() const = 0;
  /// Whether sign-in calls need the human check before they are sent.
  virtual bool humanCheckRequired() const = 0;
  /// The service said whether sign-in needs the human check.
  virtual void setHumanCheckRequired(bool required) = 0;
  /// A 401 answered a request that carried the current bearer token.
  virtual void handleUnauthorized() = 0;

 protected:
  ~SessionCredentials() = default;
};

}  // namespace tavro
