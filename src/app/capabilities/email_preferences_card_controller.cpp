/*
 * Shows two e-mail switches and saves a change at once. Each switch has its own pending value,
 * which hides the account's until the newest save is answered; one generation counter covers both.
 * A failed save drops the pending values, so the switches return to the account's state.
 */
#include "capabilities/email_preferences_card_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"

namespace tavro {

EmailPreferencesCardController::EmailPreferencesCardController(QObject* parent) : QObject(parent) {}

void EmailPreferencesCardController::setSession(SessionController* session) {
  if (session_ == session) return;
  disconnect(link_);
  session_ = session;
  if (session_)
    link_ = connect(session_, &SessionController::userChanged, this, &EmailPreferencesCardController::valuesChanged);
  emit sessionChanged();
  emit valuesChanged();
}

bool EmailPreferencesCardController::marketing() const {
  if (pendingMarketing_) return *pendingMarketing_;
  // Without a signed-in user marketing reads as off, whereas reminders reads as on.
  return session_ && session_->user() ? session_->user()->marketingOptIn() : false;
}

bool EmailPreferencesCardController::reminders() const {
  if (pendingReminders_) return *pendingReminders_;
  return session_ && session_->user() ? session_->user()->reminderEmails() : true;
}

void EmailPreferencesCardController::save(std::optional<bool> marketing, std::optional<bool> reminders) {
  if (!session_) return;
  const int generation = ++generation_;
  // An empty argument means "leave alone": setMarketing(true) passes true and nullopt, so a
  // pending reminders value survives.
  if (marketing) pendingMarketing_ = marketing;
  if (reminders) pendingReminders_ = reminders;
  emit valuesChanged();
  (void)saveTask(generation, marketing, reminders);
}

QCoro::Task<> EmailPreferencesCardController::saveTask(int generation, std::optional<bool> marketing,
                                                       std::optional<bool> reminders) {
  // Guards the members read after the await, as the controller may be gone by then.
  QPointer<EmailPreferencesCardController> self(this);
  QPointer<SessionController> session = session_;
  // An older answer arriving late must not replace a newer choice.
  std::function<bool()> newest = [self, generation] { return !self || self->generation_ == generation; };
  try {
    QCoro::Task<> call = session->saveEmailPreferences(marketing, reminders, std::move(newest));
    co_await std::move(call);
    // If marketing is saved as generation 1 and reminders as 2, answer 1 returns here and both
    // values stay pending until answer 2 clears them together.
    if (!self || generation_ != generation) co_return;
    pendingMarketing_.reset();
    pendingReminders_.reset();
    emit valuesChanged();
  } catch (const ApiException& error) {
    if (!self || generation_ != generation) co_return;
    pendingMarketing_.reset();
    pendingReminders_.reset();
    emit valuesChanged();
    // No notice is shown for an error that ends the session.
    if (!error.endsSession()) NoticeController::instance()->inform(AppLocalizations::of().saveFailed(error.message()));
  }
}

}  // namespace tavro

#include "moc_email_preferences_card_controller.cpp"
