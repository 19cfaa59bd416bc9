/*
 * Turns what a checklist action needs on the screen into signals, and turns the screen's answers
 * back into results the waiting coroutine can use. `run` starts `runAction`, which passes
 * `context()` to `runChecklistAction`; the context's functions emit a request and suspend until
 * `accountFormClosed` or `closed` raises the matching done signal. The wizard, the created-key
 * dialog and the store-app guide share one done signal, so `closed` resumes whichever of them is
 * waiting. Guarded pointers cover the object going away during a wait.
 */
#include "store_builds/checklist_actions_controller.h"

#include <qcoro/qcorosignal.h>

#include "l10n/l10n.h"

namespace tavro {

using namespace storebuild;

namespace {
QString storeKeyOf(StoreKind kind) {
  const std::string_view key = keyView(kind);
  return QString::fromLatin1(key.data(), qsizetype(key.size()));
}
}  // namespace

ChecklistActionsController::ChecklistActionsController(QObject* parent) : QObject(parent) {}

void ChecklistActionsController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  controller_ = controller;
  emit controllerChanged();
}

ChecklistContext ChecklistActionsController::context() {
  ChecklistContext c;
  c.controller = controller_;
  c.owner = this;
  QPointer<ChecklistActionsController> self(this);
  c.addAccount = [self](StoreKind kind) -> QCoro::Task<std::optional<StoreAccount>> {
    if (!self) co_return std::nullopt;
    // QCoro tasks start running when created, so the done signal is already connected before the
    // request goes out. A screen that answers during the emit is still heard.
    auto done = qCoro(self.data(), &ChecklistActionsController::accountFormDone);
    emit self->accountFormRequested(storeKeyOf(kind));
    const QString id = co_await std::move(done);
    if (!self || id.isEmpty() || !self->controller_) co_return std::nullopt;
    for (const StoreAccount& account : self->controller_->accounts())
      if (account.id() == id) co_return account;
    // The linked account is not in the controller's list, so a record with only its id and store
    // lets the action go on.
    co_return StoreAccount({.id = id, .kind = kind});
  };
  auto waitClosed = [self](std::function<void()> ask) -> QCoro::Task<> {
    if (!self) co_return;
    auto done = qCoro(self.data(), &ChecklistActionsController::closedDone);
    ask();
    co_await std::move(done);
  };
  c.openWizard = [self, waitClosed](QString appId) -> QCoro::Task<> {
    auto wait = waitClosed([self, appId] { emit self->wizardRequested(appId); });
    co_await std::move(wait);
  };
  c.showKeystoreCreated = [self, waitClosed](QString appId) -> QCoro::Task<> {
    auto wait = waitClosed([self, appId] { emit self->keyCreatedDialogRequested(appId); });
    co_await std::move(wait);
  };
  c.showCreateStoreApp = [self, waitClosed](BuildApp app, StoreKind store) -> QCoro::Task<> {
    const QString storeKey = storeKeyOf(store);
    // Only the id and the store key leave here; the texts to copy come from `storeAppGuide`.
    auto wait = waitClosed([self, id = app.id(), storeKey] { emit self->storeAppGuideRequested(id, storeKey); });
    co_await std::move(wait);
  };
  return c;
}

void ChecklistActionsController::run(const QString& appId, const QString& action, const QString& itemKey) {
  runAction(appId, action, itemKey);
}

QCoro::Task<> ChecklistActionsController::runAction(QString appId, QString action, QString itemKey) {
  QPointer<ChecklistActionsController> self(this);
  // Actions that do not call the service leave `running` untouched, but they still end with
  // `finished`.
  const bool busy = checklistActionCallsServer(action);
  if (busy) {
    running_ = action;
    emit runningChanged();
  }
  auto task = runChecklistAction(context(), appId, action, itemKey);
  const bool succeeded = co_await std::move(task);
  // The screen may have closed during the wait, and then no member may be touched.
  if (!self) co_return;
  if (busy) {
    running_.clear();
    emit runningChanged();
  }
  emit finished(action, succeeded);
}

void ChecklistActionsController::accountFormClosed(const QString& accountId) { emit accountFormDone(accountId); }

QVariantMap ChecklistActionsController::storeAppGuide(const QString& appId, const QString& storeKey) const {
  const auto store = fromKey<StoreKind>(storeKey);
  const auto app = controller_ ? controller_->app(appId) : std::nullopt;
  // An unknown store key, no controller or an unknown app gives an empty map.
  if (!store || !app) return {};
  const StoreAppGuideValues values = storeAppGuideValues(*app, *store, L10n::instance()->language());
  return {{QStringLiteral("name"), values.name},
          {QStringLiteral("language"), values.language},
          {QStringLiteral("identifier"), values.identifier}};
}

void ChecklistActionsController::closed() { emit closedDone(); }

}  // namespace tavro

#include "moc_checklist_actions_controller.cpp"
