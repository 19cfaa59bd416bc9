/*
 * Carries one authorization through the system browser and back to a loopback listener.
 * authorize() binds the listener, obtains the address, opens it and then sleeps on a shared
 * ConnectorAuthWait. A matching browser return, the timeout, the program's return to the
 * foreground or cancelWaits() can wake it. Only the browser return fills in an address, so waking
 * without one counts as a cancellation; otherwise parseCallback() turns the address into a code.
 */
#include "connectors/connector_auth.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <vector>

#include "platform/loopback_listener.h"
#include "platform/pkce.h"
#include "platform/provider_sign_in.h"
#include "platform/desktop_window.h"
#include "util/async.h"
#include "util/clock.h"
#include "util/links.h"

namespace tavro {

namespace {

// Shared by the sleeping attempt and whatever may wake it. The address must be set before the
// wakeup fires, since the attempt reads it right after waking.
struct ConnectorAuthWait {
  Wakeup wakeup;
  std::optional<QString> address;
};

// The waits in the browser now; the foreground's return cancels them all.
std::vector<std::weak_ptr<ConnectorAuthWait>>& connectorAuthWaits() {
  static std::vector<std::weak_ptr<ConnectorAuthWait>> waits;
  return waits;
}

}  // namespace

// what_ is built here because what() hands out a pointer into the object. toString() reads error_
// and message_, so what_ must stay declared after them.
ConnectorAuthException::ConnectorAuthException(QString error, std::optional<QString> message)
    : error_(std::move(error)), message_(std::move(message)), what_(toString().toStdString()) {}

QString ConnectorAuthException::toString() const {
  return QStringLiteral("ConnectorAuthException(") + error_ + QStringLiteral(", ") +
         message_.value_or(QStringLiteral("null")) + QLatin1Char(')');
}

std::function<std::unique_ptr<LoopbackListener>()> PlatformConnectorAuth::makeListener = [] {
  auto listener = std::make_unique<LoopbackListener>();
  listener->listen();
  return listener;
};

std::shared_ptr<const ConnectorAuth> connectorAuth = std::make_shared<PlatformConnectorAuth>();

void PlatformConnectorAuth::cancelWaits() {
  // The list is emptied before anything fires, so a wait registered as a result goes into the new
  // list and not the one being walked. Attempts already finished fail to lock and are skipped.
  for (const std::weak_ptr<ConnectorAuthWait>& weak : std::exchange(connectorAuthWaits(), {}))
    if (const auto wait = weak.lock()) wait->wakeup.fire();
}

// Checks run in order: the address must match, then an error decides, and only then is the code
// read. With error=access_denied the result is nothing; with error=server_error that word is
// thrown; a code of 63 characters throws "failed".
std::optional<ConnectorAuthCode> PlatformConnectorAuth::parseCallback(const QString& callbackUrl,
                                                                      const QString& returnAddress,
                                                                      const QString& verifier) {
  const QUrl returned(callbackUrl, QUrl::TolerantMode);
  const QUrl expected(returnAddress, QUrl::StrictMode);
  if (!returned.isValid() || !expected.isValid() || !PlatformProviderSignIn::_sameReturn(returned, expected))
    throw ConnectorAuthException(QStringLiteral("failed"));
  const QUrlQuery query(returned);
  const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
  if (!error.isEmpty()) {
    if (error == QLatin1String("cancelled") || error == QLatin1String("canceled") ||
        error == QLatin1String("access_denied"))
      return std::nullopt;
    throw ConnectorAuthException(error);
  }
  static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}$"));
  const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
  if (query.hasQueryItem(QStringLiteral("code")) && pattern.match(code).hasMatch())
    return ConnectorAuthCode{code, verifier};
  throw ConnectorAuthException(QStringLiteral("failed"));
}

QCoro::Task<std::optional<ConnectorAuthCode>> PlatformConnectorAuth::authorize(BrowserLandingPage page,
                                                                               ObtainUrl obtainUrl) const {
  // Bound before its port goes anywhere: no other program can take it meanwhile.
  std::unique_ptr<LoopbackListener> listener;
  try {
    listener = makeListener();
  } catch (const LoopbackListenError& e) {
    throw ConnectorAuthException(QStringLiteral("failed"),
                                 QStringLiteral("LISTEN_FAILED: ") + QString::fromStdString(e.what()));
  }
  const QString origin = QStringLiteral("http://localhost:") + QString::number(listener->port());
  // A random state rides on the return address: a request without it was not
  // sent back by the page we opened.
  const QString state = randomUrlToken(24);
  const QString returnAddress = origin + kCallbackPath + QStringLiteral("?state=") + state;
  const Pkce pkce = Pkce::generate();

  // Only the challenge is handed out; the verifier stays here until it is paired with the code. No
  // wait is registered yet, so cancelWaits() cannot reach the attempt during this step.
  QCoro::Task<std::optional<QString>> obtaining = obtainUrl(returnAddress, pkce.challenge());
  const std::optional<QString> address = co_await std::move(obtaining);
  if (!address) co_return std::nullopt;
  const QUrl url(*address, QUrl::StrictMode);
  // Anything but a valid https address is refused before the browser is involved.
  if (!url.isValid() || url.scheme() != QLatin1String("https")) throw ConnectorAuthException(QStringLiteral("failed"));

  auto wait = std::make_shared<ConnectorAuthWait>();
  const QString html = page.toHtml();
  // The handler answers one matching return; once the wait has fired, by whatever cause, later
  // requests get "not found". The callback checks again because the wait may fire between the
  // answer and the callback, and a late return must not set the address.
  listener->setHandler([wait, state, html](const LoopbackRequest& request) {
    // Any program of this computer can reach the port: a request without the
    // state of this attempt is not the browser's return and ends nothing.
    if (wait->wakeup.fired() || request.method != "GET" || request.path() != kCallbackPath ||
        request.query().queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state)
      return LoopbackAnswer::notFound();
    return LoopbackAnswer::html(html, [wait, returned = request.address.toString(QUrl::FullyEncoded)] {
      if (wait->wakeup.fired()) return;
      wait->address = returned;
      wait->wakeup.fire();
    });
  });
  // Drops finished attempts, so the list does not grow with every authorization.
  std::erase_if(connectorAuthWaits(), [](const std::weak_ptr<ConnectorAuthWait>& w) { return w.expired(); });
  connectorAuthWaits().push_back(wait);
  std::unique_ptr<Timer> timeout = makeTimer();
  timeout->start(timeout_, false, [wait] { wait->wakeup.fire(); });
  // Coming back to the program (after having left it for the browser) ends the wait.
  QObject foreground;
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // The program is usually active when the browser opens, so becoming active counts only after
    // it was left: inactive sets the flag, the next active fires.
    auto left = std::make_shared<bool>(false);
    QObject::connect(app, &QGuiApplication::applicationStateChanged, &foreground, [wait, left](Qt::ApplicationState s) {
      if (s != Qt::ApplicationActive)
        *left = true;
      else if (*left)
        wait->wakeup.fire();
    });
  }

  QCoro::Task<bool> opening = urlOpener(url);
  const bool opened = co_await std::move(opening);
  if (!opened) {
    listener->close();
    throw ConnectorAuthException(QStringLiteral("failed"), QStringLiteral("OPEN_FAILED: the browser could not be opened"));
  }
  co_await wait->wakeup;
  timeout->stop();
  listener->close();
  // Timeout, cancel and an early return to the program all end here and look the same to the
  // caller.
  if (!wait->address) co_return std::nullopt;
  if (DesktopWindow* window = DesktopWindow::instance()) window->bringToFront();
  co_return parseCallback(*wait->address, returnAddress, pkce.verifier());
}

}  // namespace tavro
