/*
 * Drives the screen that shows one build's progress. The setters for the store controller and the
 * two ids lead to setUp, which makes the one BuildProgressController as soon as all three are
 * present and seeds it with the best record already at hand. Later changes from either controller
 * come back through reread, which refills the list models and emits viewChanged; the text getters
 * then compute from build() on demand. Polling follows foreground_ and ticking_ together, while
 * downloads run as separate coroutines guarded by target.
 */
#include "store_builds/build_progress_screen_controller.h"

#include "store_builds/store_build_api.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/build_views.h"
#include "store_builds/store_build_texts.h"
#include "util/clock.h"
#include "util/format.h"

namespace tavro {

using namespace storebuild;

namespace {
const AppLocalizations& bpvCatalog() { return AppLocalizations::of(); }
}  // namespace

BuildProgressScreenController::BuildProgressScreenController(QObject* parent)
    : QObject(parent),
      steps_(new BuildStepListModel(this)),
      results_(new BuildResultListModel(this)),
      events_(new BuildEventListModel(this)) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] {
      // Step rows hold only enum values, so new wording is enough for them. Result rows carry
      // finished text and have to be laid out again by reread.
      steps_->reword();
      results_->reset({});
      events_->reset({});
      reread();
    });
}

BuildProgressScreenController::~BuildProgressScreenController() {
  // The follower is a child object, deleted by the QObject base after this class's members are
  // gone, so it is disposed here, before that.
  if (follower_) follower_->dispose();
}

void BuildProgressScreenController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  if (controller_) connect(controller_, &StoreBuildController::changed, this, &BuildProgressScreenController::reread);
  setUp();
}

void BuildProgressScreenController::setAppId(const QString& appId) {
  // The follower takes its build id once, at construction, so both ids are fixed from the moment
  // it exists.
  if (appId == appId_ || follower_) return;
  appId_ = appId;
  setUp();
}

void BuildProgressScreenController::setBuildId(const QString& buildId) {
  if (buildId == buildId_ || follower_) return;
  buildId_ = buildId;
  setUp();
}

void BuildProgressScreenController::setForeground(bool on) {
  if (on == foreground_) return;
  foreground_ = on;
  syncPolling();
  emit viewChanged();
}

void BuildProgressScreenController::setTicking(bool on) {
  if (on == ticking_) return;
  ticking_ = on;
  syncPolling();
  emit viewChanged();
}

void BuildProgressScreenController::setUp() {
  // The setters may run in whatever order: the one that supplies the last missing value gets past
  // this check, and later calls only reread.
  if (follower_ || !controller_ || appId_.isEmpty() || buildId_.isEmpty()) {
    reread();
    return;
  }
  // The build as known now: from the history, else the app's last build.
  StoreBuild known({.id = buildId_});
  if (const std::optional<QList<StoreBuild>> history = controller_->history(appId_))
    for (const StoreBuild& build : *history)
      if (build.id() == buildId_) known = build;
  // A seed without a version name means the history gave no full record; the app's last build
  // replaces it only if its id matches.
  if (known.versionName().isEmpty())
    if (const std::optional<BuildApp> app = controller_->app(appId_);
        app && app->lastBuild() && app->lastBuild()->id() == buildId_)
      known = *app->lastBuild();
  // The callback may outlive the store controller, hence the weak pointer. It also holds its own
  // copy of the app id and does not touch this object.
  QPointer<StoreBuildController> owner = controller_;
  const QString appId = appId_;
  follower_ = new BuildProgressController(controller_->api(), buildId_, known,
                                          [owner, appId](const StoreBuild& build) {
                                            if (owner && !owner->disposed()) owner->noteBuild(build, appId);
                                          },
                                          this);
  connect(follower_, &BuildProgressController::changed, this, &BuildProgressScreenController::reread);
  connect(follower_, &BuildProgressController::cancelFailed, this,
          [](const QString& message) { NoticeController::instance()->inform(message); });
  // Puts the seeded record on screen first; syncPolling can then start a poll at once.
  reread();
  syncPolling();
}

void BuildProgressScreenController::syncPolling() {
  if (follower_) follower_->setVisible(foreground_ && ticking_);
}

const StoreBuild& BuildProgressScreenController::build() const { return follower_ ? follower_->build() : fallback_; }

void BuildProgressScreenController::reread() {
  app_ = controller_ ? controller_->app(appId_) : std::nullopt;
  const StoreBuild& shown = build();
  steps_->setSteps(stepStates(shown));
  results_->setRows(resultRows(bpvCatalog(), shown, tavroNow()));
  if (follower_) events_->follow(follower_->log(), bpvCatalog().localeName());
  emit viewChanged();
}

QString BuildProgressScreenController::title() const {
  const StoreBuild& shown = build();
  const QString version =
      bpvCatalog().storeBuildVersionNumber(shown.versionName(), shown.buildNumber().value_or(0));
  return app_ ? storebuild::namedLine(bpvCatalog(), app_->name(), version) : version;
}

QString BuildProgressScreenController::status() const { return keyOf(build().status()); }

QString BuildProgressScreenController::progressText() const {
  return formatPercent(build().progress(), bpvCatalog().localeName());
}

QString BuildProgressScreenController::headline() const { return buildHeadline(bpvCatalog(), build()).first; }

QString BuildProgressScreenController::headlineBody() const { return buildHeadline(bpvCatalog(), build()).second; }

QString BuildProgressScreenController::timeText() const {
  const std::optional<qint64> ms = build().durationMs(tavroNow());
  if (!ms) return {};
  const QString duration = buildDurationText(bpvCatalog(), *ms);
  return build().active() ? bpvCatalog().storeBuildElapsed(duration) : bpvCatalog().storeBuildTook(duration);
}

QString BuildProgressScreenController::logCount() const {
  return bpvCatalog().storeBuildLogCount(follower_ ? follower_->log().size() : 0);
}

void BuildProgressScreenController::cancel() {
  if (follower_ && !follower_->cancelling()) follower_->requestCancel();
}

void BuildProgressScreenController::download(const QString& targetKey) { runDownload(targetKey); }

// The key is taken by value: a reference parameter would leave the coroutine pointing at the
// caller's string, which may be gone after the first suspension.
QCoro::Task<> BuildProgressScreenController::runDownload(QString targetKey) {
  const std::string keyText = targetKey.toStdString();
  const std::optional<BuildTarget> target = fromKey<BuildTarget>(std::string_view(keyText));
  // A second press for the same target is dropped while its link is being fetched; other targets
  // can run alongside.
  if (!target || !controller_ || downloading_.contains(targetKey)) co_return;
  downloading_.insert(targetKey);
  emit viewChanged();
  // The screen may be destroyed during either await, so self is checked after each before a member
  // is used.
  QPointer<BuildProgressScreenController> self(this);
  QCoro::Task<QUrl> call = StoreBuildApi(controller_->api()).buildArtifactUrl(buildId_, *target);
  try {
    const QUrl address = co_await std::move(call);
    if (!self) co_return;
    QCoro::Task<bool> opening = openBuildLink(address.toString());
    const bool opened = co_await std::move(opening);
    if (self && opened) NoticeController::instance()->inform(bpvCatalog().storeBuildDownloadOpened());
  } catch (const ApiException& error) {
    // An error that ends the session gets no notice here.
    if (self && !error.endsSession())
      NoticeController::instance()->inform(bpvCatalog().downloadFailed(buildApiErrorText(bpvCatalog(), error)));
  }
  if (!self) co_return;
  // Reached after success and failure alike, so the target can be requested again.
  downloading_.remove(targetKey);
  emit viewChanged();
}

void BuildProgressScreenController::openConsole(const QString& address) { openBuildLink(address); }

void BuildProgressScreenController::actionFinished(const QString& action, bool succeeded) {
  if (succeeded && action == QLatin1String("register_bundle_id"))
    NoticeController::instance()->inform(bpvCatalog().storeBuildBundleIdRegistered());
}

}  // namespace tavro

#include "moc_build_progress_screen_controller.cpp"
