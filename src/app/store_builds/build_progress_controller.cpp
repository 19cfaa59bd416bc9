#include "store_builds/build_progress_controller.h"

#include <QPointer>

#include "store_builds/store_build_api.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

using namespace storebuild;

BuildProgressController::BuildProgressController(ApiClient& api, QString buildId, StoreBuild initial,
                                                 BuildCallback onBuild, QObject* parent)
    : QObject(parent), api_(api), buildId_(std::move(buildId)), onBuild_(std::move(onBuild)), build_(std::move(initial)) {
  // The poll error's text is worded in the interface language.
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &BuildProgressController::buildChanged);
}

BuildProgressController::~BuildProgressController() = default;

QString BuildProgressController::statusKey() const { return keyOf(build_.status()); }

QString BuildProgressController::pollErrorText() const {
  if (!pollError_) return {};
  return buildApiErrorText(AppLocalizations::of(), *pollError_);
}

void BuildProgressController::setVisible(bool visible) {
  if (visible == visible_ || disposed_) return;
  visible_ = visible;
  if (visible) {
    refresh();
  } else if (timer_) {
    timer_->stop();
  }
}

void BuildProgressController::notify() {
  if (disposed_) return;
  if (cancelling_ != shownCancelling_) {
    shownCancelling_ = cancelling_;
    emit cancellingChanged();
  }
  emit buildChanged();
  emit changed();
}

void BuildProgressController::schedule() {
  if (timer_) timer_->stop();
  if (disposed_ || !shouldPoll()) return;
  if (!timer_) timer_ = makeTimer();
  timer_->start(kPollInterval, false, [this] { refresh(); });
}

QCoro::Task<> BuildProgressController::refresh() {
  if (refreshing_ || disposed_) co_return;
  refreshing_ = true;
  QPointer<BuildProgressController> self(this);
  QCoro::Task<BuildDetail> call = StoreBuildApi(api_).buildDetail(buildId_);
  try {
    BuildDetail detail = co_await std::move(call);
    if (!self) co_return;
    if (disposed_) {
      refreshing_ = false;
      co_return;
    }
    build_ = std::move(detail.build());
    log_ = std::move(detail.events());
    pollError_.reset();
    if (onBuild_) onBuild_(build_);
    if (!self) co_return;
  } catch (const ApiException& error) {
    if (!self) co_return;
    if (disposed_) {
      refreshing_ = false;
      co_return;
    }
    pollError_ = error;
  } catch (...) {
    if (self) {
      refreshing_ = false;
      notify();
      schedule();
    }
    throw;
  }
  refreshing_ = false;
  if (disposed_) co_return;
  notify();
  schedule();
}

QCoro::Task<> BuildProgressController::cancel() {
  if (cancelling_) co_return;
  cancelling_ = true;
  notify();
  QPointer<BuildProgressController> self(this);
  QCoro::Task<StoreBuild> call = StoreBuildApi(api_).cancelBuild(buildId_);
  try {
    StoreBuild cancelled = co_await std::move(call);
    if (!self) co_return;
    if (disposed_) {
      cancelling_ = false;
      co_return;
    }
    build_ = std::move(cancelled);
    if (onBuild_) onBuild_(build_);
    if (!self) co_return;
  } catch (...) {
    if (self) {
      cancelling_ = false;
      if (!disposed_) {
        notify();
        schedule();
      }
    }
    throw;
  }
  cancelling_ = false;
  notify();
  schedule();
}

void BuildProgressController::requestCancel() { runCancel(); }

QCoro::Task<> BuildProgressController::runCancel() {
  QPointer<BuildProgressController> self(this);
  QCoro::Task<> call = cancel();
  try {
    co_await std::move(call);
  } catch (const ApiException& error) {
    // 401 and 419 have already signed the person out.
    if (!self || disposed_ || error.endsSession()) co_return;
    emit cancelFailed(buildApiErrorText(AppLocalizations::of(), error));
  }
}

void BuildProgressController::dispose() {
  disposed_ = true;
  if (timer_) timer_->stop();
}

}  // namespace tavro

#include "moc_build_progress_controller.cpp"
