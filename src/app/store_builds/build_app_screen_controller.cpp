/*
 * Shows one app's page from a snapshot of the shared store-build controller. Setting the
 * controller, app id or message id, and each change the controller signals, runs reread, which
 * refreshes the snapshot and both row models and then emits the one signal all changing properties
 * share. Loading, checking and deleting are handed to the controller, whose results come back
 * through that same path rather than through return values.
 */
#include "store_builds/build_app_screen_controller.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/build_views.h"
#include "store_builds/keystore_section_controller.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

namespace storebuild {

std::optional<QString> messageIdToBuild(const QString& screenMessageId, const BuildApp& app) {
  if (screenMessageId.isEmpty() || app.messageId() == screenMessageId) return std::nullopt;
  return screenMessageId;
}

// A checklist that was never loaded gives the intro text, whereas a loaded but empty one counts as
// all good. Only missing and error items block.
QString checklistSubtitle(const AppLocalizations& l10n, const std::optional<QList<ChecklistItem>>& checklist) {
  if (!checklist) return l10n.storeBuildChecklistIntro();
  const auto blocking = std::count_if(checklist->begin(), checklist->end(), [](const ChecklistItem& item) {
    return item.status() == CheckStatus::missing || item.status() == CheckStatus::error;
  });
  return blocking > 0 ? l10n.storeBuildChecklistBlocking(blocking) : l10n.storeBuildChecklistAllGood();
}

}  // namespace storebuild

using namespace storebuild;

namespace {
const AppLocalizations& basCatalog() { return AppLocalizations::of(); }
}  // namespace

// Both row models are children of this object, so Qt deletes them with it.
BuildAppScreenController::BuildAppScreenController(QObject* parent)
    : QObject(parent), checklist_(new ChecklistListModel(this)), history_(new BuildHistoryListModel(this)) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] {
      // The records do not change with the language, so reread would find an equal list and keep
      // the old rows; forgetting the list makes it fill them again.
      shownChecklist_.reset();
      history_->reset(controller_ ? controller_->history(appId_).value_or(QList<StoreBuild>{}) : QList<StoreBuild>{});
      reread();
    });
}

void BuildAppScreenController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  // Without this, changes of the previous controller would go on refreshing the page.
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  if (controller_) connect(controller_, &StoreBuildController::changed, this, &BuildAppScreenController::reread);
  reread();
}

void BuildAppScreenController::setAppId(const QString& appId) {
  if (appId == appId_) return;
  appId_ = appId;
  shownChecklist_.reset();
  reread();
}

void BuildAppScreenController::setMessageId(const QString& messageId) {
  if (messageId == messageId_) return;
  messageId_ = messageId;
  reread();
}

// The getters read this snapshot, so it must be complete before viewChanged goes out.
void BuildAppScreenController::reread() {
  app_ = controller_ ? controller_->app(appId_) : std::nullopt;
  const std::optional<QList<ChecklistItem>> list = controller_ ? controller_->checklist(appId_) : std::nullopt;
  // The controller signals changes for many reasons; the rows are replaced only when the list
  // really differs.
  if (list != shownChecklist_) {
    shownChecklist_ = list;
    checklist_->setItems(list.value_or(QList<ChecklistItem>{}));
  }
  history_->setBuilds(controller_ ? controller_->history(appId_).value_or(QList<StoreBuild>{}) : QList<StoreBuild>{});
  emit viewChanged();
}

QString BuildAppScreenController::versionText() const {
  return app_ ? basCatalog().storeBuildAppVersion(app_->versionName(), app_->nextBuildNumber()) : QString();
}

QString BuildAppScreenController::quotaText() const {
  // Until an overview is loaded, the text is made from a default-constructed quota.
  const BuildQuota quota = controller_ && controller_->overview() ? controller_->overview()->quota() : BuildQuota();
  return basCatalog().storeBuildQuotaLeft(quota.left());
}

QString BuildAppScreenController::messageIdToBuildText() const {
  return app_ ? storebuild::messageIdToBuild(messageId_, *app_).value_or(QString()) : QString();
}

QString BuildAppScreenController::activeBuildId() const {
  // An empty result means no active build. The two text getters below test it first, which is what
  // makes their access to app_ and lastBuild() valid.
  return app_ && app_->lastBuild() && app_->lastBuild()->active() ? app_->lastBuild()->id() : QString();
}

QString BuildAppScreenController::activeStatusText() const {
  return activeBuildId().isEmpty() ? QString() : buildStatusText(basCatalog(), *app_->lastBuild());
}

QString BuildAppScreenController::activeStepText() const {
  // An active build may have no step yet.
  if (activeBuildId().isEmpty() || !app_->lastBuild()->step()) return {};
  return buildStepTitle(basCatalog(), *app_->lastBuild()->step());
}

bool BuildAppScreenController::hasChecklist() const { return shownChecklist_.has_value(); }

QString BuildAppScreenController::checklistSubtitleText() const { return checklistSubtitle(basCatalog(), shownChecklist_); }

QString BuildAppScreenController::checkErrorText() const {
  if (!controller_ || shownChecklist_) return {};
  const std::optional<ApiException> error = controller_->checkError(appId_);
  return error ? buildApiErrorText(basCatalog(), *error) : QString();
}

bool BuildAppScreenController::historyLoading() const {
  if (!controller_) return false;
  const std::optional<QList<StoreBuild>> list = controller_->history(appId_);
  // An empty list counts as loading too while a fetch runs, so the page does not claim an empty
  // history too early.
  return (!list || list->isEmpty()) && controller_->loadingHistory(appId_);
}

void BuildAppScreenController::open() {
  if (!controller_ || appId_.isEmpty()) return;
  controller_->loadHistory(appId_);
  check();
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle.
void BuildAppScreenController::check() { runCheck(); }

QCoro::Task<> BuildAppScreenController::runCheck() {
  if (!controller_ || appId_.isEmpty()) co_return;
  QCoro::Task<QList<ChecklistItem>> call = controller_->check(appId_);
  // Nothing after the await touches this object, so no guard is needed if the page closes
  // meanwhile.
  try {
    co_await std::move(call);
  } catch (const ApiException&) {
    // The controller keeps the refusal; the card shows it.
  }
}

void BuildAppScreenController::deleteApp() { runDelete(); }

QCoro::Task<> BuildAppScreenController::runDelete() {
  if (!controller_ || !app_) co_return;
  // The page may be destroyed while the server answers, so each use of the object after the await
  // tests this pointer.
  QPointer<BuildAppScreenController> self(this);
  QCoro::Task<> call = controller_->deleteApp(appId_);
  try {
    co_await std::move(call);
  } catch (const ApiException& error) {
    // Errors that end the session get no notice here.
    if (self && !error.endsSession()) NoticeController::instance()->inform(buildApiErrorText(basCatalog(), error));
    co_return;
  }
  if (!self) co_return;
  NoticeController::instance()->inform(basCatalog().storeBuildAppDeleted());
  // Comes last because a listener may close the page, and this object with it.
  emit deleted();
}

void BuildAppScreenController::downloadKey() { downloadKeystore(controller_, appId_, this); }

}  // namespace tavro

#include "moc_build_app_screen_controller.cpp"
