#pragma once
// Sign-in with an identity provider in the system browser: a PKCE pair, the
// service's sign-in page with a loopback return, and the returned address
// read into an exchange credential (the one-time code and the verifier),
// which the session trades for a session. The client never sees a provider
// token.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/browser_landing_page.h"
#include "models/sign_in.h"

namespace tavro {

/// What a browser sign-in yields; one kind exists.
struct ExchangeCodeCredential {
  AuthProvider provider = AuthProvider::google;
  /// The one-time code of the returned address, never empty.
  QString code;
  /// The PKCE verifier of this round trip.
  QString codeVerifier;
};
using ProviderCredential = ExchangeCodeCredential;

class ProviderSignInException : public std::exception {
 public:
  /// `error`: "failed", or the returned address's error code as the service wrote it.
  explicit ProviderSignInException(QString error, std::optional<QString> detail = std::nullopt);
  const QString& error() const { return error_; }
  const std::optional<QString>& detail() const { return detail_; }
  /// "ProviderSignInException(<error>, <detail>)", an absent detail as null.
  QString toString() const;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString error_;
  std::optional<QString> detail_;
  std::string what_;
};

/// The sign-in strategy.
class ProviderSignIn {
 public:
  virtual ~ProviderSignIn() = default;
  /// A credential, or nothing when the person cancelled, the provider refused
  /// with a cancellation code or nobody came back in time. Throws
  /// `ProviderSignInException`; a loopback port that cannot be bound throws
  /// `LoopbackListenError`.
  virtual QCoro::Task<std::optional<ProviderCredential>> obtain(AuthProvider provider, BrowserLandingPage page,
                                                                QString baseUrl) const = 0;
  /// Ends a sign-in waiting in the browser as cancelled (the person's Cancel).
  virtual void cancel() const = 0;
};

class PlatformProviderSignIn : public ProviderSignIn {
 public:
  explicit PlatformProviderSignIn(std::chrono::milliseconds timeout = std::chrono::seconds(300)) : timeout_(timeout) {}

  QCoro::Task<std::optional<ProviderCredential>> obtain(AuthProvider provider, BrowserLandingPage page,
                                                        QString baseUrl) const override;
  void cancel() const override;

  /// baseUrl + "/auth/<id>/redirect" with the query client, return,
  /// code_challenge, code_challenge_method and state in that order, values
  /// encoded as query values (all but letters, digits and "-._~" percent-encoded).
  static QUrl browserSignInUrl(const QString& baseUrl, AuthProvider provider, const QString& challenge,
                               const QString& returnAddress, const QString& state);
  /// The credential of a returned address, or nothing for a cancellation.
  static std::optional<ProviderCredential> parseCallback(AuthProvider provider, const QString& returned,
                                                         const QString& expected, const QString& verifier);
  /// Same scheme and path; for an expected "http" address the same port (the
  /// host is not compared: "localhost" and "127.0.0.1" both match), otherwise
  /// the same host. Query and fragment are never compared.
  static bool _sameReturn(const QUrl& returned, const QUrl& expected);

 private:
  std::chrono::milliseconds timeout_;
};

/// The process-wide instance the sign-in screen uses; tests replace it.
extern std::shared_ptr<const ProviderSignIn> providerSignIn;

/// A query value: every character but letters, digits and "-._~" percent-encoded.
QString encodeQueryValue(const QString& value);
/// `base` with its query replaced by these pairs, in order, encoded as query values.
QUrl withQuery(const QString& base, const QList<std::pair<QString, QString>>& pairs);

}  // namespace tavro
