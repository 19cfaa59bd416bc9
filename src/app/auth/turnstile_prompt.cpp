/*
 * Connects a sign-in request to a browser check and to the dialog that shows it. The solver from
 * turnstileSolverFor() calls solveWith(), which has showTurnstileChallenge() build the check and
 * pass it to run(), where the result is awaited. The one piece of shared state is check_: it is
 * set while a check runs and drives active.
 */
#include "auth/turnstile_prompt.h"

#include <QGuiApplication>

#include "platform/browser_landing_page.h"
#include "auth/loopback_turnstile.h"
#include "l10n/app_localizations.h"
#include "theme/theme_controller.h"

namespace tavro {

TurnstilePrompt::TurnstilePrompt(QObject* parent) : QObject(parent) {}

TurnstilePrompt::~TurnstilePrompt() {
  if (check_) check_->cancel();
}

QCoro::Task<std::optional<QString>> TurnstilePrompt::run(LoopbackTurnstile* check) {
  QPointer<TurnstilePrompt> self(this);
  // One dialog at a time: a check still shown ends first.
  if (check_) check_->cancel();
  // The prompt owns the check from here, until deleteLater() after the result.
  check->setParent(this);
  check_ = check;
  emit activeChanged();
  QPointer<LoopbackTurnstile> running(check);
  QCoro::Task<std::optional<QString>> checking = check->start();
  std::optional<QString> token = co_await std::move(checking);
  if (running) running->deleteLater();
  // A cancelled check delivers its result later, from the event loop; by then check_ may hold its
  // successor, which must not be cleared.
  if (self && self->check_ == running) {
    self->check_ = nullptr;
    emit self->activeChanged();
  }
  co_return token;
}

void TurnstilePrompt::cancel() {
  if (check_) check_->cancel();
}

void TurnstilePrompt::reopen() {
  if (check_) (void)check_->reopen();
}

QCoro::Task<std::optional<QString>> showTurnstileChallenge(TurnstilePrompt* prompt, QString baseUrl, QString action) {
  const ThemeController* theme = ThemeController::instance();
  const bool dark = theme && theme->dark();
  const AppLocalizations& l10n = AppLocalizations::of();
  const QString language = l10n.localeName();
  BrowserLandingPage page({.title = l10n.turnstileBrowserDoneTitle(),
                           .message = l10n.turnstileBrowserDoneBody(),
                           .rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft,
                           .language = language});
  // Theme and language are fixed now; the return address and state come from the check once it
  // listens.
  auto* check = new LoopbackTurnstile(
      std::move(page), [baseUrl, action, dark, language](const QString& returnAddress, const QString& state) {
        return turnstilePageUrl(baseUrl, action, dark, language, returnAddress, state);
      });
  QCoro::Task<std::optional<QString>> running = prompt->run(check);
  co_return co_await std::move(running);
}

namespace {
QCoro::Task<std::optional<QString>> solveWith(QPointer<TurnstilePrompt> prompt, std::function<QString()> baseUrl,
                                              QString action) {
  if (!prompt) co_return std::nullopt;
  QCoro::Task<std::optional<QString>> showing = showTurnstileChallenge(prompt, baseUrl(), action);
  co_return co_await std::move(showing);
}
}  // namespace

TurnstileSolver turnstileSolverFor(TurnstilePrompt* prompt, std::function<QString()> baseUrl) {
  QPointer<TurnstilePrompt> bound(prompt);
  // solveWith() is a plain function taking values, so its coroutine frame keeps its own copies
  // even if this lambda is destroyed.
  return [bound, baseUrl](QString action) { return solveWith(bound, baseUrl, std::move(action)); };
}

}  // namespace tavro

#include "moc_turnstile_prompt.cpp"
