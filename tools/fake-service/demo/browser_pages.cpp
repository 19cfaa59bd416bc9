// The site pages that the browser visits during a sign-in: a provider's
// sign-in page, which comes back at once to the app's loopback return with a
// one-time code, and the human check, which passes at once and comes back
// with a check token and the echoed state. Both only return to a loopback
// address.
#include <QByteArray>
#include <QCryptographicHash>
#include <QUrl>
#include <QUrlQuery>
#include <mutex>
#include <string>

#include "demo_accounts.h"
#include "fake_service.h"

namespace {

using namespace tavro::fake;

// An http address on this computer with a port: the only return allowed.
bool loopbackReturn(const std::string& address) {
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  const QString host = url.host();
  return url.isValid() && url.scheme() == QLatin1String("http") && url.port() > 0 &&
         (host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1"));
}

// `address` with these query parameters added.
std::string withParams(const std::string& address, const std::vector<std::pair<std::string, std::string>>& params) {
  QUrl url(QString::fromStdString(address));
  QUrlQuery query(url);
  for (const auto& [key, value] : params)
    query.addQueryItem(QString::fromStdString(key),
                       QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(value))));
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded).toStdString();
}

Response redirectTo(const std::string& address) {
  Response r = Response::text("", "text/plain; charset=utf-8", 302);
  return r.header("Location", address);
}

Response badPage(const std::string& why) { return Response::text(why, "text/plain; charset=utf-8", 400); }

// The person the provider vouches for: one demo account per provider.
std::string providerAccount(DemoAccounts& a, const std::string& provider) {
  const std::string email = "ana@" + provider + ".example";
  for (const auto& [id, account] : a.accounts)
    if (account.user.value("email", Json()) == email) return id;
  return demoAddAccount(a, email, "", "Ana");
}

}  // namespace

std::string tavro::fake::demoCodeChallenge(const std::string& verifier) {
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(verifier), QCryptographicHash::Sha256);
  return hash.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

TAVRO_FAKE_MODULE(browser_pages) {
  svc.serviceRoute("GET", "/auth/(google|apple|github)/redirect", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const std::string provider = request.captures.at(0);
    const std::string back = request.param("return");
    if (request.param("client") != "app" || !loopbackReturn(back)) return badPage("Unknown return address.");
    if (request.param("code_challenge_method") != "S256" || request.param("code_challenge").empty())
      return badPage("A PKCE challenge is required.");
    // The request's state comes back unchanged with every return, as a provider sends it.
    const auto backWith = [&](const std::string& key, const std::string& value) {
      std::vector<std::pair<std::string, std::string>> params{{key, value}};
      if (request.hasParam("state")) params.emplace_back("state", request.param("state"));
      return redirectTo(withParams(back, params));
    };
    if (provider == "apple") return backWith("error", "provider_not_configured");
    if (!a.providerError.empty()) return backWith("error", a.providerError);
    const std::string code = "sign-in-" + std::to_string(a.next++);
    a.signInCodes[code] = {providerAccount(a, provider), request.param("code_challenge")};
    return backWith("code", code);
  });

  svc.serviceRoute("GET", "/turnstile/app", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    DemoAccounts& a = demoAccounts(svc);
    const std::string back = request.param("redirect_uri");
    if (request.param("action").empty() || !loopbackReturn(back)) return badPage("Unknown return address.");
    const std::string token = "check-" + std::to_string(a.next++);
    return redirectTo(withParams(back, {{"state", request.param("state")}, {"token", token}}));
  });
}
