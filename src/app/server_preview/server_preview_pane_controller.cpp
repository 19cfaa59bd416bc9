/*
 * Turns the state of a shared preview controller into the single view, the texts and the button
 * states that one QML pane binds to. Property setters store what QML gives them, and once the
 * component is complete they pass visibility and foreground state on to the controller. A finished
 * reply is announced through a queued show request, while the buttons forward straight to the
 * controller. Nothing derived is cached: each getter reads the controller again, and viewChanged
 * tells QML to do so. The getters cope with a missing controller or preview record by returning a
 * neutral value.
 */
#include "server_preview/server_preview_pane_controller.h"

#include <QClipboard>
#include <QGuiApplication>

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "server_preview/server_preview_messages.h"
#include "util/links.h"

namespace tavro {

namespace {

// Looked up on each call rather than held, so a text built after a language change uses the
// localizations current at that moment.
const AppLocalizations& l10n() { return AppLocalizations::of(); }

}  // namespace

ServerPreviewPaneController::ServerPreviewPaneController(QObject* parent) : QObject(parent) {
  // The texts are computed on reading, so a language change only has to announce viewChanged for
  // QML to fetch them again.
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, &ServerPreviewPaneController::viewChanged);
}

ServerPreviewPaneController::~ServerPreviewPaneController() {
  // The pointer is a QPointer, so it is already null here if the controller was destroyed first.
  if (controller_) controller_->detach(this);
}

// QML calls this after the initial property values are set. Until then the setters only store, so
// the controller gets one attach with the final shown and foreground values instead of a series of
// intermediate ones.
void ServerPreviewPaneController::componentComplete() {
  complete_ = true;
  if (controller_) {
    controller_->attach(this, shown_);
    controller_->setForeground(foreground_);
  }
  scheduleShow();
}

void ServerPreviewPaneController::setController(ServerPreviewController* controller) {
  if (controller_ == controller) return;
  if (controller_) {
    // The old controller must drop this pane, and its signals must be cut, before the pointer is
    // replaced; otherwise it would keep a view that no longer follows it and still trigger
    // viewChanged here.
    controller_->detach(this);
    disconnect(controller_, nullptr, this, nullptr);
  }
  controller_ = controller;
  if (controller_) {
    connect(controller_, &ServerPreviewController::changed, this, &ServerPreviewPaneController::viewChanged);
    // Before completion the attach is left to componentComplete, so a controller set during
    // creation is attached once.
    if (complete_) {
      controller_->attach(this, shown_);
      controller_->setForeground(foreground_);
    }
  }
  emit controllerChanged();
  emit viewChanged();
}

void ServerPreviewPaneController::setConversationId(const QString& id) {
  if (conversationId_ == id) return;
  conversationId_ = id;
  // No show is queued here. One already queued reads the conversation when it runs, so the order
  // in which QML sets the two ids within one pass does not matter.
  emit conversationIdChanged();
  emit viewChanged();
}

void ServerPreviewPaneController::setMessageId(const QString& id) {
  if (messageId_ == id) return;
  messageId_ = id;
  emit messageIdChanged();
  emit viewChanged();
  scheduleShow();
}

void ServerPreviewPaneController::setWriting(bool writing) {
  if (writing_ == writing) return;
  writing_ = writing;
  emit writingChanged();
  emit viewChanged();
  // Matters when writing ends: scheduleShow returns at once while the reply is being written, so
  // the reply is first asked for here.
  scheduleShow();
}

void ServerPreviewPaneController::setShown(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  emit shownChanged();
  // Before completion the value is only stored, since the pane is not attached yet and attach will
  // carry it.
  if (controller_ && complete_) controller_->setViewVisible(this, shown);
}

void ServerPreviewPaneController::setForeground(bool foreground) {
  if (foreground_ == foreground) return;
  foreground_ = foreground;
  emit foregroundChanged();
  if (controller_ && complete_) controller_->setForeground(foreground);
}

// Maps the empty string QML uses for "none" to nullopt, the form that show and phaseFor are given.
std::optional<QString> ServerPreviewPaneController::conversation() const {
  return conversationId_.isEmpty() ? std::nullopt : std::optional<QString>(conversationId_);
}

// After the current frame, and only if the reply is still finished then: a
// running preview follows the version the workspace shows.
void ServerPreviewPaneController::scheduleShow() {
  if (!complete_ || writing_ || messageId_.isEmpty()) return;
  // Queued with this pane as context, so Qt drops the call if the pane is destroyed first. The
  // lambda captures no ids: after two quick changes of the reply from A to B, both queued calls
  // ask for B.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The conditions are tested again because writing may have resumed, or the controller or
        // reply gone, since the call was queued.
        if (!controller_ || writing_ || messageId_.isEmpty()) return;
        controller_->show(conversation(), messageId_);
      },
      Qt::QueuedConnection);
}

// Points into the controller's own optional instead of copying it, so use the result at once and
// do not keep it across calls that may change the preview. A non-null result also implies a
// non-null controller.
const ServerPreview* ServerPreviewPaneController::record() const {
  return controller_ && controller_->preview() ? &*controller_->preview() : nullptr;
}

ServerPreviewPaneController::View ServerPreviewPaneController::view() const {
  using Phase = ServerPreviewController::Phase;
  // Without a controller the phase is idle, so the later cases can use the controller unchecked.
  const Phase phase = controller_ ? controller_->phaseFor(conversation()) : Phase::idle;
  switch (phase) {
    case Phase::idle: return writing_ ? View::Pending : View::Invitation;
    case Phase::launching: return View::Machine;
    case Phase::starting:
    // Starting and ready are told apart by the address, not the phase: a session that is starting
    // but already has an address stays on the live view.
    case Phase::ready: return controller_->url() ? View::Live : View::Starting;
    case Phase::failed: return View::Failed;
    case Phase::stopped: return View::Stopped;
    case Phase::refused: return View::Refused;
  }
  return View::Invitation;
}

QUrl ServerPreviewPaneController::url() const {
  return controller_ ? controller_->url().value_or(QUrl()) : QUrl();
}

int ServerPreviewPaneController::reloadCount() const { return controller_ ? controller_->reloadCount() : 0; }

bool ServerPreviewPaneController::canRetryRefusal() const {
  // With no refusal there is nothing to retry. Otherwise only the three codes below rule a retry
  // out; a refusal with any other code offers it.
  if (!controller_ || !controller_->refusal()) return false;
  const ApiException& refusal = *controller_->refusal();
  return !(refusal.hasCode("preview_unsupported_stack") || refusal.hasCode("nothing_to_preview") ||
           refusal.hasCode("account_required"));
}

bool ServerPreviewPaneController::busy() const { return controller_ && controller_->action(); }

bool ServerPreviewPaneController::restarting() const {
  // An empty action compares unequal to restart, so this is false when nothing is in flight, and
  // whenever it is true busy is true as well.
  return controller_ && controller_->action() == ServerPreviewController::Action::restart;
}

QString ServerPreviewPaneController::stepText() const {
  const ServerPreview* preview = record();
  return serverPreviewStepText(l10n(), preview ? preview->step() : std::nullopt);
}

QString ServerPreviewPaneController::modeTitle() const {
  const ServerPreview* preview = record();
  QString title = serverPreviewModeText(l10n(), preview ? preview->mode() : std::nullopt);
  if (preview) {
    // The separator is added only together with a language name, so a preview without a language
    // shows the mode alone.
    if (const std::optional<QString> language = serverPreviewLanguageName(preview->language()))
      title += QStringLiteral(" · ") + *language;
  }
  return title;
}

QString ServerPreviewPaneController::modeKey() const {
  const ServerPreview* preview = record();
  // Falls back to "web" while there is no record or its mode is not known yet.
  if (!preview || !preview->mode()) return QStringLiteral("web");
  return keyOf(*preview->mode());
}

QString ServerPreviewPaneController::usageText() const {
  const ServerPreview* preview = record();
  if (!preview) return {};
  // Credits take precedence: the free minutes are not shown for a paid session, whatever number is
  // left.
  if (preview->usage().paidWithCredits) return l10n().serverPreviewPaidWithCredits();
  return l10n().serverPreviewMinutesLeft(serverPreviewMinutesLeft(preview->usage().freeSecondsLeft));
}

QString ServerPreviewPaneController::hintText() const {
  const ServerPreview* preview = record();
  if (!preview || !preview->mode()) return {};
  switch (*preview->mode()) {
    case ServerPreviewMode::terminal: return l10n().serverPreviewTerminalHint();
    case ServerPreviewMode::desktop: return l10n().serverPreviewDesktopHint();
    case ServerPreviewMode::web: return {};
  }
  return {};
}

QString ServerPreviewPaneController::updateText() const {
  const ServerPreview* preview = record();
  // Requires both a starting status and an earlier address, so a first start, which has no last
  // address, gives no banner.
  if (!preview || preview->status() != ServerPreviewStatus::starting || !controller_->lastUrl()) return {};
  return l10n().serverPreviewUpdating() + QLatin1Char(' ') + stepText();
}

QString ServerPreviewPaneController::messageText() const {
  if (!controller_) return {};
  // The view decides which part of the controller is read. The dereferences rely on the controller
  // holding a refusal in its refused phase and a record in the stopped and failed phases.
  switch (view()) {
    case View::Refused: return serverPreviewRefusalText(l10n(), *controller_->refusal());
    case View::Stopped: return serverPreviewStopText(l10n(), record()->stopReason());
    case View::Failed: return serverPreviewFailureText(l10n(), record()->error());
    default: return {};
  }
}

QString ServerPreviewPaneController::errorDetail() const {
  const ServerPreview* preview = record();
  if (!preview || !preview->error()) return {};
  const ServerPreviewError& error = *preview->error();
  // A code "x" with reason "y" is shown as "x · y"; without a reason the code stands alone.
  return l10n().serverPreviewErrorDetail(error.reason ? error.code + QStringLiteral(" · ") + *error.reason
                                                      : error.code);
}

QString ServerPreviewPaneController::actionErrorText() const {
  if (!controller_ || !controller_->actionError()) return {};
  // Any failed action other than restart is worded as a failed sync, the same split that
  // retryAction uses.
  const QString lead = controller_->failedAction() == ServerPreviewController::Action::restart
                           ? l10n().serverPreviewRestartFailed()
                           : l10n().serverPreviewSyncFailed();
  return lead + QLatin1Char(' ') + serverPreviewRefusalText(l10n(), *controller_->actionError());
}

QStringList ServerPreviewPaneController::warningTexts() const {
  QStringList texts;
  if (const ServerPreview* preview = record()) {
    for (const QString& code : preview->warnings()) {
      if (const std::optional<QString> text = serverPreviewWarningText(l10n(), code)) texts << *text;
    }
  }
  return texts;
}

QString ServerPreviewPaneController::logText() const {
  const ServerPreview* preview = record();
  return preview ? preview->log().join(QLatin1Char('\n')) : QString();
}

bool ServerPreviewPaneController::hasLog() const {
  const ServerPreview* preview = record();
  return preview && !preview->log().isEmpty();
}

void ServerPreviewPaneController::launch() {
  if (controller_ && !messageId_.isEmpty()) controller_->start(conversationId_, messageId_);
}

void ServerPreviewPaneController::stop() {
  if (controller_) controller_->stop();
}

void ServerPreviewPaneController::restart() {
  if (controller_) controller_->restart();
}

void ServerPreviewPaneController::reload() {
  if (controller_) controller_->reload();
}

void ServerPreviewPaneController::retryAction() {
  if (!controller_) return;
  if (controller_->failedAction() == ServerPreviewController::Action::restart)
    controller_->restart();
  else
    controller_->retrySync();
}

void ServerPreviewPaneController::dismissError() {
  if (controller_) controller_->dismissError();
}

void ServerPreviewPaneController::copyLog() {
  const ServerPreview* preview = record();
  if (!preview) return;
  // The clipboard belongs to QGuiApplication, so the cast skips the copy when the application
  // object is of another kind.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    app->clipboard()->setText(preview->log().join(QLatin1Char('\n')));
  NoticeController::instance()->inform(l10n().serverPreviewLogCopied());
}

void ServerPreviewPaneController::openInBrowser() {
  const QUrl address = url();
  if (address.isEmpty()) return;
  // The lambda captures nothing and takes its values as parameters, because a coroutine copies
  // parameters into its frame while captures would vanish with the temporary lambda at the first
  // suspension. The QPointer tells whether the pane still exists once the link call returns.
  [](QPointer<ServerPreviewPaneController> self, QUrl target) -> QCoro::Task<> {
    const bool opened = co_await openServiceLink(target);
    if (!opened && self) NoticeController::instance()->inform(l10n().serverPreviewOpenFailed());
  }(this, address);
}

}  // namespace tavro

#include "moc_server_preview_pane_controller.cpp"
