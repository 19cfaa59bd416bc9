/*
 * Backs the welcome screen with a guest start and the localized texts shown there. A guest start
 * runs from continueAsGuest into the guestTask coroutine, which ends by recording any failure and
 * dropping the busy flag. The notice and the examples are computed on each read from the current
 * language, so a language change only has to emit the notify signals. The free functions turn the
 * marked headline into pieces and time its reveal, and they touch no controller state.
 */
#include "welcome/welcome_controller.h"

#include <QEasingCurve>
#include <algorithm>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/sign_in_texts.h"
#include "util/format.h"

namespace tavro {

// Parity is taken from the split index before empty pieces are dropped, so a leading mark still
// works: "*Hi* you" splits into "", "Hi" and " you", and "Hi" at index 1 is accented.
QList<HeadlinePiece> headlinePieces(const QString& text) {
  QList<HeadlinePiece> out;
  const QStringList pieces = text.split(QLatin1Char('*'));
  for (qsizetype i = 0; i < pieces.size(); ++i)
    if (!pieces[i].isEmpty()) out.append({pieces[i], i % 2 == 1});
  return out;
}

WelcomeController::WelcomeController(QObject* parent) : QObject(parent) {
  if (L10n* l10n = L10n::instance()) {
    connect(l10n, &L10n::languageChanged, this, [this] {
      emit noticeTextChanged();
      emit languageChanged();
    });
  }
}

void WelcomeController::setSession(SessionController* session) {
  if (session_ == session) return;
  // Without this the previous session would go on announcing its notices through this controller.
  if (session_) session_->disconnect(this);
  session_ = session;
  if (session_) connect(session_, &SessionController::noticeChanged, this, &WelcomeController::noticeTextChanged);
  emit sessionChanged();
  emit noticeTextChanged();
}

QString WelcomeController::noticeText() const {
  if (!session_) return {};
  return sessionNoticeText(AppLocalizations::of(), session_->notice());
}

QString WelcomeController::exampleCreationMeta() const {
  const AppLocalizations& l10n = AppLocalizations::of();
  return l10n.creationMeta(l10n.creationKindSite(), 148);
}

QStringList WelcomeController::examplePrices() const {
  const QString language = AppLocalizations::of().localeName();
  QStringList out;
  for (double price : {3.50, 2.75, 6.0}) out << formatCurrency(price, QStringLiteral("CAD"), language);
  return out;
}

// With a window of 0.2 to 0.6, an intro of 0.4 gives 0.5 linear and 0.875 eased. An empty or
// reversed window becomes a step at its end, which also avoids dividing by zero.
double revealProgress(double intro, double start, double end) {
  if (end <= start) return intro >= end ? 1 : 0;
  const double linear = std::clamp((intro - start) / (end - start), 0.0, 1.0);
  return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(linear);
}

QString headlineStyledText(const QString& text, const QColor& accent) {
  QString out;
  for (const HeadlinePiece& piece : headlinePieces(text)) {
    // Escaping has to come before the line breaks go in, or the <br> tags would be escaped and
    // shown as text.
    QString shown = piece.text.toHtmlEscaped();
    shown.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    if (piece.accent)
      out += QLatin1String("<i><font color=\"") + accent.name(QColor::HexRgb) + QLatin1String("\">") + shown +
             QLatin1String("</font></i>");
    else
      out += shown;
  }
  return out;
}

QString WelcomeController::headlinePlain(const QString& text) const {
  QString out;
  for (const HeadlinePiece& piece : headlinePieces(text)) out += piece.text;
  return out;
}

void WelcomeController::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged();
}

void WelcomeController::setError(const QString& text, bool guestLimit) {
  if (error_ == text && guestLimit_ == guestLimit) return;
  // Both fields are stored before the signal, because error and guestLimit share errorChanged as
  // their notifier.
  error_ = text;
  guestLimit_ = guestLimit;
  emit errorChanged();
}

void WelcomeController::continueAsGuest() {
  if (busy_ || !session_) return;
  // Set before the task starts, so a second call returns early until guestTask clears it.
  setBusy(true);
  setError(QString(), false);
  (void)guestTask();
}

QCoro::Task<> WelcomeController::guestTask() {
  // The controller may be destroyed while the start is awaited, so no member is touched after
  // resuming until this pointer is checked.
  QPointer<WelcomeController> self(this);
  QCoro::Task<std::optional<GuestStartError>> starting = startGuestSession(*session_);
  const std::optional<GuestStartError> failure = co_await std::move(starting);
  if (!self) co_return;
  // The failure is set before busy drops, so whoever reacts to busyChanged already sees it.
  if (failure) self->setError(failure->text, failure->guestLimit);
  self->setBusy(false);
}

}  // namespace tavro

#include "moc_welcome_controller.cpp"
