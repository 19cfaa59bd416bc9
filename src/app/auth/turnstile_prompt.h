#pragma once
// The human check as the sign-in screens ask for it: a solver bound to the
// screen's prompt, which runs one check at a time in the system browser while
// the check dialog shows it.

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "api/auth_api.h"
#include "auth/loopback_turnstile.h"

namespace tavro {

/// What the check dialog shows: a check is running while `active`. The
/// dialog cancels the check when it goes away; so does the prompt when it is
/// destroyed.
class TurnstilePrompt : public QObject {
  Q_OBJECT
  QML_ELEMENT
  /// A check runs: the dialog is shown.
  Q_PROPERTY(bool active READ active NOTIFY activeChanged)

 public:
  explicit TurnstilePrompt(QObject* parent = nullptr);
  ~TurnstilePrompt() override;

  bool active() const { return check_ != nullptr; }
  /// Runs the check while the dialog shows it; its token, or nothing.
  QCoro::Task<std::optional<QString>> run(LoopbackTurnstile* check);

  /// Ends the running check with nothing.
  Q_INVOKABLE void cancel();
  /// Opens the check page again.
  Q_INVOKABLE void reopen();

 signals:
  void activeChanged();

 private:
  QPointer<LoopbackTurnstile> check_;
};

/// One check for `action` against the service at `baseUrl`: the page in the
/// catalog's language and the theme's brightness, the landing page in the
/// interface's direction, shown by `prompt`.
QCoro::Task<std::optional<QString>> showTurnstileChallenge(TurnstilePrompt* prompt, QString baseUrl, QString action);

/// A solver bound to a screen's prompt: it yields nothing once the prompt is
/// gone. `baseUrl` is read when the check starts.
TurnstileSolver turnstileSolverFor(TurnstilePrompt* prompt, std::function<QString()> baseUrl);

}  // namespace tavro
