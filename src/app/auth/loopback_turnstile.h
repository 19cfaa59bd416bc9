#pragma once
// One human check in the system browser: a loopback listener whose return
// address and a fresh random state go into the service's check page; the
// browser comes back with the state echoed and a one-time token.

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

#include "platform/browser_landing_page.h"
#include "util/async.h"
#include "util/links.h"

namespace tavro {

class LoopbackListener;

/// base + "/turnstile/app" with the query action, theme ("dark" or "light"),
/// lang and, when given, redirect_uri and state, encoded as query values.
QUrl turnstilePageUrl(const QString& baseUrl, const QString& action, bool dark, const QString& language,
                      const std::optional<QString>& returnAddress = std::nullopt,
                      const std::optional<QString>& state = std::nullopt);

class LoopbackTurnstile : public QObject {
  Q_OBJECT
 public:
  /// The check page's address for a return address and a state.
  using PageUrlMaker = std::function<QUrl(const QString& returnAddress, const QString& state)>;

  /// Takes the value of `urlOpener` now.
  LoopbackTurnstile(BrowserLandingPage page, PageUrlMaker pageUrl, QObject* parent = nullptr);
  ~LoopbackTurnstile() override;

  /// The check's result: its token, or nothing. Only the first call starts
  /// it; later calls wait for the same result.
  QCoro::Task<std::optional<QString>> start();
  /// Ends the check with nothing; safe at any time, more than once.
  void cancel();
  /// Opens the check page again: false before the page is known or after the end.
  QCoro::Task<bool> reopen();

  bool ended() const { return ended_; }
  /// The port of the return address while the check runs (0 otherwise).
  quint16 port() const;

  /// How long the check waits for the browser.
  std::chrono::milliseconds timeout = std::chrono::seconds(300);

 private:
  void finish(std::optional<QString> token);
  QCoro::Task<> openPage(QUrl page);

  BrowserLandingPage page_;
  PageUrlMaker pageUrl_;
  UrlOpener opener_;
  SharedOutcome<std::optional<QString>> result_;
  QPointer<LoopbackListener> listener_;
  QTimer timer_;
  std::optional<QUrl> pageAddress_;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace tavro
