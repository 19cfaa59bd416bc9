/*
 * Turns refused calls and plain messages into snack bar texts. Refusals pass through
 * `reportRefusal` to `failed`, messages through `informed`, and the constructor connects both
 * signals to the bar; a message with an action goes to the host directly.
 */
#include "services/notice_controller.h"

#include <QCoreApplication>
#include <QJSEngine>

#include "api/api_exception.h"
#include "util/snack_host.h"

namespace tavro {

namespace {
// Becomes null by itself when the controller is destroyed.
QPointer<NoticeController> gNotices;

void showOnSnackBar(const QString& text) {
  SnackHost* host = SnackHost::instance();
  host->hide();
  host->show(text);
}
}  // namespace

NoticeController::NoticeController(QObject* parent) : QObject(parent) {
  if (!gNotices) gNotices = this;
  // The snack bar's host shows what comes by this route.
  SnackHost* host = SnackHost::instance();
  // With the host as context object, the connection ends when either side is destroyed.
  connect(this, &NoticeController::failed, host, [](const ApiError& error) { showOnSnackBar(error.message()); });
  connect(this, &NoticeController::informed, host, &showOnSnackBar);
}

NoticeController* NoticeController::instance() {
  if (!gNotices) gNotices = new NoticeController(QCoreApplication::instance());
  return gNotices;
}

NoticeController* NoticeController::create(QQmlEngine*, QJSEngine*) {
  NoticeController* notices = instance();
  QJSEngine::setObjectOwnership(notices, QJSEngine::CppOwnership);
  return notices;
}

QCoro::Task<bool> NoticeController::reportFailure(QCoro::Task<> call, QPointer<QObject> owner, Wording wording) {
  // The call may outlast this object, so the callback holds a guarded pointer and its own wording.
  QPointer<NoticeController> self(this);
  auto report = [self, wording = std::move(wording)](const ApiError&, const ApiException& refused) {
    if (self) self->reportRefusal(refused, wording);
  };
  // The qualification picks the free function; the bare name would find this method.
  return tavro::reportFailure(std::move(call), std::move(owner), std::move(report));
}

void NoticeController::reportRefusal(const ApiException& error, const Wording& wording) {
  // The sign-out already carries its own notice.
  if (error.endsSession()) return;
  const ApiError failure = ApiError::from(error);
  emit failed(wording ? failure.withMessage(wording(error)) : failure);
}

void NoticeController::inform(const QString& message) {
  if (!message.isEmpty()) emit informed(message);
}

void NoticeController::inform(const QString& message, const QString& actionLabel, std::function<void()> action) {
  // Not through `informed`: the host's plain show would drop the action.
  SnackHost::instance()->showWithAction(message, actionLabel, std::move(action));
}

}  // namespace tavro

#include "moc_notice_controller.cpp"
