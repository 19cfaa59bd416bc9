#pragma once
// The sign-in exchange: the providers offered, the answer of a sign-in step
// and the start of an e-mail code sign-in.

#include <QList>
#include <QString>
#include <optional>

#include "models/json.h"
#include "models/user.h"

namespace tavro {

/// Not read from the wire: orders and names the sign-in buttons.
enum class AuthProvider { google, apple, github };

/// The wire id: "google", "apple", "github" (the service's page
/// "/auth/<id>/redirect" and the element keys use it).
QString authProviderId(AuthProvider provider);
/// The display name that fills the provider messages: "Google", "Apple", "GitHub".
QString authProviderLabel(AuthProvider provider);
std::optional<AuthProvider> authProviderFromId(const QString& id);

class AuthProviders {
 public:
  struct Data {
    bool google = false;
    bool apple = false;
    bool github = false;
    bool turnstileRequired = false;
    bool operator==(const Data&) const = default;
  };
  /// All four false: the fallback before the list has arrived.
  AuthProviders() = default;
  explicit AuthProviders(Data data) : d_(data) {}
  static AuthProviders fromJson(const Json& value);

  bool google() const { return d_.google; }
  bool apple() const { return d_.apple; }
  bool github() const { return d_.github; }
  bool turnstileRequired() const { return d_.turnstileRequired; }
  /// The enabled providers in the order google, apple, github.
  QList<AuthProvider> ordered() const;

  bool operator==(const AuthProviders&) const = default;

 private:
  Data d_;
};

/// A completed sign-in: the session token (never empty) and the account.
class AuthResult {
 public:
  AuthResult(QString token, User user) : token_(std::move(token)), user_(std::move(user)) {}
  /// Nothing when "token" reads as empty (the caller refuses the answer); the
  /// user is read only when there is a token.
  static std::optional<AuthResult> tryParse(const Json& answer);

  const QString& token() const { return token_; }
  const User& user() const { return user_; }

 private:
  QString token_;
  User user_;
};

class EmailCodeStart {
 public:
  struct Data {
    bool isNewUser = false;
    std::optional<QString> devCode;
    bool operator==(const Data&) const = default;
  };
  EmailCodeStart() = default;
  explicit EmailCodeStart(Data data) : d_(std::move(data)) {}
  /// Reads the answer's map as it is (not through `asMap`).
  static EmailCodeStart fromJson(const Json& map);

  bool isNewUser() const { return d_.isNewUser; }
  const std::optional<QString>& devCode() const { return d_.devCode; }

  bool operator==(const EmailCodeStart&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
