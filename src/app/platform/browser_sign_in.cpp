/*
 * Runs one sign-in round trip as a coroutine that installs the request handler, starts the timer,
 * opens the page and then sleeps on a single wakeup. The browser's return, the timeout and a
 * cancel all fire that wakeup, but only the return stores an address first, which is how the
 * outcomes are told apart afterwards. A list of weak pointers lets a cancel reach the waits
 * without keeping finished ones alive.
 */
#include "platform/browser_sign_in.h"

#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

#include "platform/loopback_listener.h"
#include "platform/desktop_window.h"
#include "util/async.h"
#include "util/links.h"

namespace tavro {

namespace {

struct BrowserSignInWait {
  Wakeup wakeup;
  std::optional<QString> address;
};

// The waits in the browser now; the person's Cancel ends them all.
std::vector<std::weak_ptr<BrowserSignInWait>>& browserSignInWaits() {
  static std::vector<std::weak_ptr<BrowserSignInWait>> waits;
  return waits;
}

}  // namespace

void cancelBrowserSignIns() {
  // The list is emptied before any wakeup fires, so a wait that starts or ends as a result cannot
  // disturb this loop.
  for (const std::weak_ptr<BrowserSignInWait>& weak : std::exchange(browserSignInWaits(), {}))
    if (const auto wait = weak.lock()) wait->wakeup.fire();
}

// The joined text is kept as a member because what() hands out a pointer into it; it is built from
// the two members set before it.
BrowserSignInError::BrowserSignInError(QString code, QString message)
    : code_(std::move(code)),
      message_(std::move(message)),
      what_((code_ + QStringLiteral(": ") + message_).toStdString()) {}

QCoro::Task<QString> authenticateInBrowser(std::unique_ptr<LoopbackListener> listener, QUrl page,
                                           BrowserSignInOptions options) {
  auto wait = std::make_shared<BrowserSignInWait>();
  // Finished waits are dropped here, which keeps the list from growing with each sign-in.
  std::erase_if(browserSignInWaits(), [](const std::weak_ptr<BrowserSignInWait>& w) { return w.expired(); });
  browserSignInWaits().push_back(wait);
  listener->setHandler([wait, options](const LoopbackRequest& request) {
    // A return without this round trip's state was not made by the page we
    // opened (any local program can reach the port): refused, still waiting.
    const QString state = request.query().queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // An empty expected state matches nothing; otherwise a request without any state would compare
    // equal and pass.
    if (wait->wakeup.fired() || request.method != "GET" || request.path() != options.returnPath ||
        options.state.isEmpty() || state != options.state)
      return LoopbackAnswer::notFound();
    return LoopbackAnswer::html(options.landingHtml, [wait, address = request.address.toString(QUrl::FullyEncoded)] {
      // The first event wins: a return after a timeout or a cancel leaves the address empty.
      if (wait->wakeup.fired()) return;
      wait->address = address;
      wait->wakeup.fire();
    });
  });
  QTimer timeout;
  timeout.setSingleShot(true);
  QObject::connect(&timeout, &QTimer::timeout, [wait] { wait->wakeup.fire(); });
  // Started before the page opens, so the time spent opening the browser counts towards the limit.
  timeout.start(options.timeout);

  QCoro::Task<bool> opening = urlOpener(page);
  const bool opened = co_await std::move(opening);
  if (!opened) {
    listener->close();
    throw BrowserSignInError(QStringLiteral("OPEN_FAILED"), QStringLiteral("The browser could not be opened"));
  }
  co_await wait->wakeup;
  listener->close();
  if (!wait->address)
    throw BrowserSignInError(QStringLiteral("CANCELED"), QStringLiteral("Nobody came back within the time allowed"));
  if (DesktopWindow* window = DesktopWindow::instance()) window->bringToFront();
  co_return *wait->address;
}

}  // namespace tavro
