#pragma once
// Connecting an outside service or a tool server in the system browser: the
// service gives an authorization address, the person grants access, and the
// browser comes back to a loopback listener of ours with a one-time code,
// which is traded with the PKCE verifier of the attempt.

#include <qcoro/qcorotask.h>

#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/browser_landing_page.h"

namespace tavro {

class LoopbackListener;

struct ConnectorAuthCode {
  /// 64 lowercase hexadecimal characters.
  QString code;
  QString verifier;
};

class ConnectorAuthException : public std::exception {
 public:
  explicit ConnectorAuthException(QString error, std::optional<QString> message = std::nullopt);
  const QString& error() const { return error_; }
  const std::optional<QString>& message() const { return message_; }
  /// "ConnectorAuthException(<error>, <message>)", an absent message as null.
  QString toString() const;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString error_;
  std::optional<QString> message_;
  std::string what_;
};

class ConnectorAuth {
 public:
  /// Asks the service for the authorization address (the return address and
  /// the challenge given); nothing when no browser step is needed.
  using ObtainUrl = std::function<QCoro::Task<std::optional<QString>>(QString returnAddress, QString challenge)>;
  virtual ~ConnectorAuth() = default;
  /// The code, or nothing when the person cancelled, the wait ended or no
  /// browser step was needed. Throws `ConnectorAuthException`; failures of
  /// `obtainUrl` pass through.
  virtual QCoro::Task<std::optional<ConnectorAuthCode>> authorize(BrowserLandingPage page,
                                                                  ObtainUrl obtainUrl) const = 0;
  /// Ends the waits in the browser as cancelled (the person's Cancel).
  virtual void cancel() const = 0;
};

class PlatformConnectorAuth : public ConnectorAuth {
 public:
  static constexpr std::chrono::milliseconds kTimeout = std::chrono::seconds(300);
  static inline const QString kCallbackPath = QStringLiteral("/connectors/callback");

  explicit PlatformConnectorAuth(std::chrono::milliseconds timeout = kTimeout) : timeout_(timeout) {}

  QCoro::Task<std::optional<ConnectorAuthCode>> authorize(BrowserLandingPage page,
                                                          ObtainUrl obtainUrl) const override;
  void cancel() const override { cancelWaits(); }
  /// The code of a returned address, or nothing for a cancellation. Pure.
  static std::optional<ConnectorAuthCode> parseCallback(const QString& callbackUrl, const QString& returnAddress,
                                                        const QString& verifier);
  /// Ends every wait in the browser as cancelled: the person came back to
  /// the program without finishing.
  static void cancelWaits();

  /// Makes the loopback listener, bound (throws `LoopbackListenError`); tests make one that cannot bind.
  static std::function<std::unique_ptr<LoopbackListener>()> makeListener;

 private:
  std::chrono::milliseconds timeout_;
};

/// The process-wide instance the connectors page uses; tests replace it.
extern std::shared_ptr<const ConnectorAuth> connectorAuth;

}  // namespace tavro
