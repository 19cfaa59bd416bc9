/*
 * Runs a browser sign-in as one coroutine, obtain: it binds a loopback listener, makes a PKCE pair
 * and a state, sends the browser to the service and waits for the address it comes back to.
 * parseCallback turns that address into a credential, an empty result for a cancellation, or an
 * exception. The return address is used twice, inside the sign-in link and as what the returned
 * address is compared with, so both must come from the same listener port. cancel keeps no handle
 * on a waiting obtain; it goes through cancelBrowserSignIns.
 */
#include "platform/provider_sign_in.h"

#include <QUrlQuery>

#include "util/logging.h"
#include "platform/browser_sign_in.h"
#include "platform/loopback_listener.h"
#include "platform/pkce.h"

namespace tavro {

namespace {

// Goes into both the return address and the browser options, so the path announced and the path
// awaited stay the same.
const QString kProviderReturnPath = QStringLiteral("/auth/callback");

ProviderSignInException failed() { return ProviderSignInException(QStringLiteral("failed")); }

bool isCancellation(const QString& error) {
  return error == QLatin1String("cancelled") || error == QLatin1String("canceled") ||
         error == QLatin1String("access_denied");
}

}  // namespace

std::shared_ptr<const ProviderSignIn> providerSignIn = std::make_shared<PlatformProviderSignIn>();

// toString reads error_ and detail_ to build what_, so both must stay declared before what_ in the
// class: members are initialised in declaration order.
ProviderSignInException::ProviderSignInException(QString error, std::optional<QString> detail)
    : error_(std::move(error)), detail_(std::move(detail)), what_(toString().toStdString()) {}

QString ProviderSignInException::toString() const {
  return QStringLiteral("ProviderSignInException(") + error_ + QStringLiteral(", ") +
         detail_.value_or(QStringLiteral("null")) + QLatin1Char(')');
}

QString encodeQueryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QUrl withQuery(const QString& base, const QList<std::pair<QString, QString>>& pairs) {
  QStringList parts;
  // Key and value are encoded before joining, so a value such as a&b=c becomes a%26b%3Dc and
  // cannot start a pair of its own.
  for (const auto& [key, value] : pairs) parts << encodeQueryValue(key) + QLatin1Char('=') + encodeQueryValue(value);
  QUrl url(base);
  url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
  return url;
}

QUrl PlatformProviderSignIn::browserSignInUrl(const QString& baseUrl, AuthProvider provider, const QString& challenge,
                                              const QString& returnAddress, const QString& state) {
  return withQuery(baseUrl + QStringLiteral("/auth/") + authProviderId(provider) + QStringLiteral("/redirect"),
                   {{QStringLiteral("client"), QStringLiteral("app")},
                    {QStringLiteral("return"), returnAddress},
                    {QStringLiteral("code_challenge"), challenge},
                    {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
                    {QStringLiteral("state"), state}});
}

bool PlatformProviderSignIn::_sameReturn(const QUrl& returned, const QUrl& expected) {
  if (returned.scheme().toLower() != expected.scheme().toLower()) return false;
  if (returned.path() != expected.path()) return false;
  // port() is -1 when an address names none, so a return without a port does not match the
  // loopback address.
  if (expected.scheme() == QLatin1String("http")) return returned.port() == expected.port();
  return returned.host().toLower() == expected.host().toLower();
}

std::optional<ProviderCredential> PlatformProviderSignIn::parseCallback(AuthProvider provider, const QString& returned,
                                                                        const QString& expected,
                                                                        const QString& verifier) {
  const QUrl address(returned, QUrl::TolerantMode);
  if (!address.isValid() || address.scheme().isEmpty()) throw failed();
  // Compared before any parameter is read, so an error or code on another address is not acted on.
  if (!_sameReturn(address, QUrl(expected))) throw failed();
  const QUrlQuery query(address);
  const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
  // An error wins over a code in the same address: error=access_denied&code=x gives no credential,
  // while error=server_error throws with that text.
  if (!error.isEmpty()) {
    if (isCancellation(error)) return std::nullopt;
    throw ProviderSignInException(error);
  }
  const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  if (code.isEmpty()) throw failed();
  return ExchangeCodeCredential{.provider = provider, .code = code, .codeVerifier = verifier};
}

void PlatformProviderSignIn::cancel() const { cancelBrowserSignIns(); }

QCoro::Task<std::optional<ProviderCredential>> PlatformProviderSignIn::obtain(AuthProvider provider,
                                                                              BrowserLandingPage page,
                                                                              QString baseUrl) const {
  // Bound before its port goes into the return address, and kept bound until
  // the browser came back: no other program can take the port in between.
  auto listener = std::make_unique<LoopbackListener>();
  // Stays outside the try, so a bind failure reaches the caller unchanged. The port can be read
  // only after this call.
  listener->listen();
  const QString port = QString::number(listener->port());
  const QString returnAddress = QStringLiteral("http://localhost:") + port + kProviderReturnPath;
  const Pkce pkce = Pkce::generate();
  // Binds the return to this request: a program that reaches the port first
  // cannot hand us a code of its own.
  const QString state = randomUrlToken(32);
  const QUrl signInPage = browserSignInUrl(baseUrl, provider, pkce.challenge(), returnAddress, state);
  BrowserSignInOptions options{
      .landingHtml = page.toHtml(), .returnPath = kProviderReturnPath, .state = state, .timeout = timeout_};
  QString returned;
  try {
    // Ownership of the listener moves into the browser step and the pointer here is null
    // afterwards, which is why the port was read earlier.
    QCoro::Task<QString> browsing = authenticateInBrowser(std::move(listener), signInPage, std::move(options));
    returned = co_await std::move(browsing);
  } catch (const BrowserSignInError& error) {
    if (error.code() == QLatin1String("CANCELED")) {
      qCDebug(lcAuth) << "Connexion par le navigateur terminée sans retour";
      co_return std::nullopt;
    }
    // Callers see the plain "failed" error; the browser step's own code and message survive in the
    // detail.
    throw ProviderSignInException(QStringLiteral("failed"), error.code() + QStringLiteral(": ") + error.message());
  }
  co_return parseCallback(provider, returned, returnAddress, pkce.verifier());
}

}  // namespace tavro
