/*
 * Maps the sign-in providers to ids and labels and reads the service's sign-in answers into value
 * objects. The ids are written once, in authProviderId: the reverse lookup compares against its
 * results, so the two directions can't disagree.
 */
#include "models/sign_in.h"

namespace tavro {

QString authProviderId(AuthProvider provider) {
  switch (provider) {
    case AuthProvider::google: return QStringLiteral("google");
    case AuthProvider::apple: return QStringLiteral("apple");
    // Leaves for the return after the switch, which also gives a value outside the enum a defined
    // result. Without a default label, compilers can warn when a new enumerator is not handled.
    case AuthProvider::github: break;
  }
  return QStringLiteral("github");
}

QString authProviderLabel(AuthProvider provider) {
  switch (provider) {
    case AuthProvider::google: return QStringLiteral("Google");
    case AuthProvider::apple: return QStringLiteral("Apple");
    case AuthProvider::github: break;
  }
  return QStringLiteral("GitHub");
}

std::optional<AuthProvider> authProviderFromId(const QString& id) {
  // A new provider must join this list too, or its id is not found. The comparison is
  // case-sensitive: "Google" gives nothing.
  for (AuthProvider provider : {AuthProvider::google, AuthProvider::apple, AuthProvider::github})
    if (authProviderId(provider) == id) return provider;
  return std::nullopt;
}

AuthProviders AuthProviders::fromJson(const Json& value) {
  const Json& map = value;
  return AuthProviders({.google = flagRule(field(map, "google")),
                        .apple = flagRule(field(map, "apple")),
                        .github = flagRule(field(map, "github")),
                        .turnstileRequired = flagRule(field(asMap(field(map, "turnstile")), "required"))});
}

QList<AuthProvider> AuthProviders::ordered() const {
  QList<AuthProvider> out;
  if (d_.google) out.append(AuthProvider::google);
  if (d_.apple) out.append(AuthProvider::apple);
  if (d_.github) out.append(AuthProvider::github);
  return out;
}

std::optional<AuthResult> AuthResult::tryParse(const Json& answer) {
  QString token = asString(field(answer, "token"));
  if (token.isEmpty()) return std::nullopt;
  return AuthResult(std::move(token), User::fromJson(field(answer, "user")));
}

EmailCodeStart EmailCodeStart::fromJson(const Json& map) {
  const Json& code = field(map, "dev_code");
  // Only a null leaves the code out; another value, an empty string included, goes through
  // textForm.
  return EmailCodeStart({.isNewUser = strictFlag(field(map, "is_new_user")),
                         .devCode = code.is_null() ? std::nullopt : std::optional<QString>(textForm(code))});
}

}  // namespace tavro
