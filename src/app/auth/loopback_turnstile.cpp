/*
 * Gets a token from a check page opened in the system browser. start() opens the local listener
 * first, because its port is part of the return address, then builds the page address, installs
 * the handler, starts the timer and opens the page. A matching request, the timeout, a failed
 * opening, cancel() and destruction all end in finish(), which acts once and hands the outcome to
 * those waiting. The outcome lives in result_, whose copies share one value, so waiters can
 * outlast the object.
 */
#include "auth/loopback_turnstile.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include "util/logging.h"
#include "platform/loopback_listener.h"
#include "platform/pkce.h"
#include "platform/provider_sign_in.h"
#include "platform/desktop_window.h"

namespace tavro {

namespace {
const QString kTurnstileReturnPath = QStringLiteral("/turnstile/callback");
}

QUrl turnstilePageUrl(const QString& baseUrl, const QString& action, bool dark, const QString& language,
                      const std::optional<QString>& returnAddress, const std::optional<QString>& state) {
  // With neither a return address nor a state, the query holds action, theme and lang alone.
  QList<std::pair<QString, QString>> pairs{{QStringLiteral("action"), action},
                                           {QStringLiteral("theme"), QLatin1String(dark ? "dark" : "light")},
                                           {QStringLiteral("lang"), language}};
  if (returnAddress) pairs.append({QStringLiteral("redirect_uri"), *returnAddress});
  if (state) pairs.append({QStringLiteral("state"), *state});
  return withQuery(baseUrl + QStringLiteral("/turnstile/app"), pairs);
}

LoopbackTurnstile::LoopbackTurnstile(BrowserLandingPage page, PageUrlMaker pageUrl, QObject* parent)
    : QObject(parent), page_(std::move(page)), pageUrl_(std::move(pageUrl)), opener_(urlOpener) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &LoopbackTurnstile::cancel);
}

LoopbackTurnstile::~LoopbackTurnstile() { finish(std::nullopt); }

quint16 LoopbackTurnstile::port() const { return listener_ ? listener_->port() : 0; }

QCoro::Task<std::optional<QString>> LoopbackTurnstile::start() {
  if (!started_ && !ended_) {
    started_ = true;
    try {
      // Held by unique_ptr until listen() has succeeded, so that a throw frees it; from then on
      // finish() disposes of it.
      auto listener = std::make_unique<LoopbackListener>(this);
      listener->listen();
      listener_ = listener.release();
      const QString state = randomUrlToken(32);
      const QString returnAddress =
          QStringLiteral("http://127.0.0.1:") + QString::number(listener_->port()) + kTurnstileReturnPath;
      pageAddress_ = pageUrl_(returnAddress, state);
      QPointer<LoopbackTurnstile> self(this);
      listener_->setHandler([this, self, state](const LoopbackRequest& request) {
        const QUrlQuery query = request.query();
        const QString token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        // A request with another path, method or state, or with an empty token, gets notFound()
        // and leaves the check running for the right one.
        const bool accepted = request.method == "GET" && request.path() == kTurnstileReturnPath &&
                              query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) == state &&
                              !token.isEmpty() && !ended_;
        if (!accepted) return LoopbackAnswer::notFound();
        return LoopbackAnswer::html(page_.toHtml(), [self, token] {
          // The check may have ended between the accepting test and this callback, so both
          // conditions are tested again.
          if (!self || self->ended_) return;
          self->finish(token);
          if (DesktopWindow* window = DesktopWindow::instance()) window->bringToFront();
        });
      });
      // The timeout is read here, so a change made after start() has no effect on this run.
      timer_.start(timeout);
      (void)openPage(*pageAddress_);
    } catch (const std::exception& error) {
      qCDebug(lcAuth).noquote() << QStringLiteral("Vérification dans le navigateur impossible : ") +
                                       QString::fromUtf8(error.what());
      cancel();
    }
  }
  // The copy sits in the coroutine frame and stays valid if this object is deleted during the
  // await.
  const SharedOutcome<std::optional<QString>> result = result_;
  co_return co_await result;
}

QCoro::Task<> LoopbackTurnstile::openPage(QUrl page) {
  QPointer<LoopbackTurnstile> self(this);
  const UrlOpener opener = opener_;
  bool opened = false;
  try {
    QCoro::Task<bool> opening = opener(page);
    opened = co_await std::move(opening);
  } catch (const std::exception&) {
    opened = false;
  }
  if (!opened && self) self->cancel();
}

void LoopbackTurnstile::cancel() { finish(std::nullopt); }

QCoro::Task<bool> LoopbackTurnstile::reopen() {
  if (!pageAddress_ || ended_) co_return false;
  const UrlOpener opener = opener_;
  QCoro::Task<bool> opening = opener(*pageAddress_);
  co_return co_await std::move(opening);
}

void LoopbackTurnstile::finish(std::optional<QString> token) {
  if (ended_) return;
  // Set before the rest, so a later call returns at once and the first outcome stands.
  ended_ = true;
  timer_.stop();
  if (listener_) {
    listener_->close();
    listener_->deleteLater();
    listener_ = nullptr;
  }
  // The waiters resume from the event loop: one of them may delete this
  // object, and this may run inside the listener's own handler.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [result = result_, token]() mutable { result.setValue(std::move(token)); },
      Qt::QueuedConnection);
}

}  // namespace tavro

#include "moc_loopback_turnstile.cpp"
