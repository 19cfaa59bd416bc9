/*
 * Holds the choices for starting a build: the ticked targets, the stores to publish to and the
 * state of the start call. The setters supply a controller, an app id and optionally an earlier
 * build to copy; `reread` refreshes the app and makes the first choices once, so the earlier build
 * has to be set before both the controller and the app id are in place. Publishing wishes are
 * stored apart from whether they can apply now, and the two are combined whenever they are shown
 * or sent. `runStart` sends the choices and ends in `started` or in an error with the blocking
 * checklist lines.
 */
#include "store_builds/build_run_sheet_controller.h"

#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

namespace storebuild {

// The iOS target also needs a non-empty Apple account id, while both Android targets need only the
// Android platform.
bool targetAvailable(const BuildApp& app, BuildTarget target) {
  if (target == BuildTarget::iosIpa) return app.ios() && app.appleAccountId() && !app.appleAccountId()->isEmpty();
  return app.android();
}

// Returns a fixed order whatever the order of ticking, with each target at most once: IPA ticked
// before AAB still gives AAB, IPA.
QList<BuildTarget> orderedTargets(const QList<BuildTarget>& ticked) {
  QList<BuildTarget> ordered;
  for (BuildTarget target : {BuildTarget::androidAab, BuildTarget::androidApk, BuildTarget::iosIpa})
    if (ticked.contains(target)) ordered << target;
  return ordered;
}

// A limit below 1 never counts as used up: 5 used of 0 gives false, 3 used of 3 gives true.
bool quotaUsedUp(const BuildQuota& quota) { return quota.limit() >= 1 && quota.used() >= quota.limit(); }

// Only missing and error items become lines; other states are dropped, and the text is empty when
// nothing blocks.
QString blockingLines(const AppLocalizations& l10n, const QList<ChecklistItem>& checklist) {
  QStringList lines;
  for (const ChecklistItem& item : checklist)
    if (item.status() == CheckStatus::missing || item.status() == CheckStatus::error)
      lines << QStringLiteral("• ") + checklistTitle(l10n, item);
  return lines.join(u'\n');
}

}  // namespace storebuild

using namespace storebuild;

namespace {
const AppLocalizations& brsCatalog() { return AppLocalizations::of(); }
// Looser than `targetAvailable`: an iOS app without an Apple account still has its target offered,
// but it cannot be ticked.
bool brsOffered(const BuildApp& app, BuildTarget target) { return target == BuildTarget::iosIpa ? app.ios() : app.android(); }
bool brsHas(const std::optional<QString>& id) { return id && !id->isEmpty(); }
}  // namespace

BuildRunSheetController::BuildRunSheetController(QObject* parent) : QObject(parent) {
  // Texts are looked up in the catalog on each read, so a language change needs only the signal
  // and no stored text has to be rebuilt.
  if (L10n* l10n = L10n::instance()) connect(l10n, &L10n::languageChanged, this, &BuildRunSheetController::viewChanged);
}

void BuildRunSheetController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  // Without this, changes in the former controller would keep triggering `reread` here.
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  if (controller_) connect(controller_, &StoreBuildController::changed, this, &BuildRunSheetController::reread);
  reread();
}

void BuildRunSheetController::setAppId(const QString& appId) {
  if (appId == appId_) return;
  appId_ = appId;
  reread();
}

void BuildRunSheetController::setMessageId(const QString& messageId) {
  if (messageId == messageId_) return;
  messageId_ = messageId;
  emit viewChanged();
}

void BuildRunSheetController::setPrevious(std::optional<StoreBuild> previous) {
  // Once the first choices are made, a late earlier build is ignored so that it cannot overwrite
  // the user's ticks.
  if (initialised_) return;
  previous_ = std::move(previous);
  reread();
}

void BuildRunSheetController::setPreviousBuildId(const QString& buildId) {
  if (initialised_ || buildId == previousBuildId_) return;
  previousBuildId_ = buildId;
  emit viewChanged();
}

// Runs on every controller change as well as from the setters. It replaces the app record but
// keeps ticks and publishing wishes after the first choices.
void BuildRunSheetController::reread() {
  app_ = controller_ ? controller_->app(appId_) : std::nullopt;
  // The first choices wait for both the controller and the app id.
  if (!initialised_ && controller_ && !appId_.isEmpty()) initialise();
  emit viewChanged();
}

void BuildRunSheetController::initialise() {
  initialised_ = true;
  if (!app_) return;
  // A build passed in directly wins over the id. The id is searched in the loaded history first,
  // then compared with the app's last build.
  if (!previous_ && !previousBuildId_.isEmpty()) {
    if (const std::optional<QList<StoreBuild>> history = controller_->history(appId_))
      for (const StoreBuild& build : *history)
        if (build.id() == previousBuildId_) previous_ = build;
    if (!previous_ && app_->lastBuild() && app_->lastBuild()->id() == previousBuildId_) previous_ = app_->lastBuild();
  }
  // Also reached when the earlier id was not found. Everything the app can build is ticked, and
  // each store with an account is switched on.
  if (!previous_) {
    if (app_->android()) ticked_ << BuildTarget::androidAab << BuildTarget::androidApk;
    if (app_->ios() && brsHas(app_->appleAccountId())) ticked_ << BuildTarget::iosIpa;
    publishGoogle_ = brsHas(app_->googleAccountId());
    publishApple_ = brsHas(app_->appleAccountId());
    return;
  }
  // Targets that are no longer available are dropped, such as an IPA whose Apple account has since
  // been removed. The publishing wishes below are copied unfiltered because `canGoogle` and
  // `canApple` check them on use.
  for (BuildTarget target : previous_->targets())
    if (targetAvailable(*app_, target) && !ticked_.contains(target)) ticked_ << target;
  publishGoogle_ = previous_->publishGoogle();
  publishApple_ = previous_->publishApple();
}

QString BuildRunSheetController::title() const {
  return app_ ? brsCatalog().storeBuildRunTitle(app_->name()) : QString();
}

QString BuildRunSheetController::versionText() const {
  return app_ ? brsCatalog().storeBuildRunVersion(app_->versionName(), app_->nextBuildNumber()) : QString();
}

QVariantMap BuildRunSheetController::targets() const {
  QVariantMap map;
  if (!app_) return map;
  const AppLocalizations& l10n = brsCatalog();
  for (BuildTarget target : {BuildTarget::androidAab, BuildTarget::androidApk, BuildTarget::iosIpa}) {
    const bool available = targetAvailable(*app_, target);
    map.insert(keyOf(target), QVariantMap{{QStringLiteral("offered"), brsOffered(*app_, target)},
                                          {QStringLiteral("available"), available},
                                          {QStringLiteral("ticked"), ticked_.contains(target)},
                                          {QStringLiteral("title"), buildTargetTitle(l10n, target)},
                                          {QStringLiteral("subtitle"), available ? buildTargetHelp(l10n, target)
                                                                                 : l10n.storeBuildRunIosNeedsAccount()}});
  }
  return map;
}

// Google publishing needs the AAB; a ticked APK alone does not enable it.
bool BuildRunSheetController::canGoogle() const {
  return app_ && ticked_.contains(BuildTarget::androidAab) && brsHas(app_->googleAccountId());
}

bool BuildRunSheetController::canApple() const {
  return app_ && ticked_.contains(BuildTarget::iosIpa) && brsHas(app_->appleAccountId());
}

QVariantMap BuildRunSheetController::google() const {
  if (!app_) return {};
  const AppLocalizations& l10n = brsCatalog();
  QString subtitle;
  // A missing account is named before a missing AAB, since ticking the target would not help
  // without the account.
  if (!brsHas(app_->googleAccountId()))
    subtitle = l10n.storeBuildPublishNeedsGoogleAccount();
  else if (ticked_.contains(BuildTarget::androidAab))
    subtitle = app_->googleReleaseStatus() == ReleaseStatus::draft ? l10n.storeBuildPublishGoogleDraft()
                                                                  : l10n.storeBuildPublishGoogleLive();
  else
    subtitle = l10n.storeBuildPublishNeedsAab();
  // "on" combines the wish with what is possible: unticking the AAB shows the switch off, and
  // ticking it again restores the earlier wish, which was never cleared.
  return {{QStringLiteral("offered"), app_->android()},
          {QStringLiteral("on"), publishGoogle_ && canGoogle()},
          {QStringLiteral("enabled"), canGoogle() && !busy_},
          {QStringLiteral("title"), l10n.storeBuildPublishGoogle(googleTrackTitle(l10n, app_->googleTrack()))},
          {QStringLiteral("subtitle"), subtitle}};
}

QVariantMap BuildRunSheetController::apple() const {
  if (!app_) return {};
  const AppLocalizations& l10n = brsCatalog();
  const QString subtitle = !brsHas(app_->appleAccountId())            ? l10n.storeBuildPublishNeedsAppleAccount()
                           : ticked_.contains(BuildTarget::iosIpa) ? l10n.storeBuildAppleTestflightShort()
                                                                   : l10n.storeBuildPublishNeedsIpa();
  return {{QStringLiteral("offered"), app_->ios()},
          {QStringLiteral("on"), publishApple_ && canApple()},
          {QStringLiteral("enabled"), canApple() && !busy_},
          {QStringLiteral("title"), l10n.storeBuildPublishApple()},
          {QStringLiteral("subtitle"), subtitle}};
}

namespace {
// Falls back to a default quota until the controller has an overview, so the quota readers need no
// check of their own.
BuildQuota brsQuota(const StoreBuildController* controller) {
  return controller && controller->overview() ? controller->overview()->quota() : BuildQuota();
}
}  // namespace

QString BuildRunSheetController::quotaText() const {
  const AppLocalizations& l10n = brsCatalog();
  return l10n.storeBuildQuotaLeft(brsQuota(controller_).left()) + QStringLiteral(" · ") + l10n.storeBuildRunCountNote();
}

bool BuildRunSheetController::quotaDanger() const { return quotaUsedUp(brsQuota(controller_)); }

QString BuildRunSheetController::errorCode() const { return error_ ? error_->code().value_or(QString()) : QString(); }

QString BuildRunSheetController::errorMessage() const { return error_ ? error_->message() : QString(); }

void BuildRunSheetController::toggleTarget(const QString& key) {
  if (!app_ || busy_) return;
  // The view handed to `fromKey` points into this string, so it has to outlive the lookup.
  const std::string keyText = key.toStdString();
  const std::optional<BuildTarget> target = fromKey<BuildTarget>(std::string_view(keyText));
  if (!target || !targetAvailable(*app_, *target)) return;
  // The last target may be unticked too; `runStart` refuses an empty selection.
  if (ticked_.contains(*target))
    ticked_.removeAll(*target);
  else
    ticked_ << *target;
  emit viewChanged();
}

void BuildRunSheetController::toggleGoogle() {
  // While the store cannot be used, the toggle is ignored and the stored wish stays as it was.
  if (!canGoogle() || busy_) return;
  publishGoogle_ = !publishGoogle_;
  emit viewChanged();
}

void BuildRunSheetController::toggleApple() {
  if (!canApple() || busy_) return;
  publishApple_ = !publishApple_;
  emit viewChanged();
}

void BuildRunSheetController::start() { runStart(); }

QCoro::Task<> BuildRunSheetController::runStart() {
  // `busy_` is set before the first suspension, so a second tap during the call returns here
  // instead of starting another build.
  if (!controller_ || !app_ || busy_ || ticked_.isEmpty()) co_return;
  busy_ = true;
  error_.reset();
  blocked_.clear();
  emit viewChanged();
  // The sheet can be destroyed while the call is pending, so members are touched after the wait
  // only once `self` has been checked. The controller and app id are copied because the setters
  // may change them meanwhile, and a returned checklist belongs to the app that was sent.
  QPointer<BuildRunSheetController> self(this);
  QPointer<StoreBuildController> owner = controller_;
  const QString appId = appId_;
  const std::optional<QString> messageId = messageId_.isEmpty() ? std::nullopt : std::optional<QString>(messageId_);
  // A wish left over from when the AAB was ticked must not be sent once it is unticked.
  const bool google = publishGoogle_ && canGoogle();
  const bool apple = publishApple_ && canApple();
  QCoro::Task<StoreBuild> call = controller_->startBuild(appId, messageId, apple, google, ticked());
  try {
    const StoreBuild build = co_await std::move(call);
    if (!self) co_return;
    busy_ = false;
    emit viewChanged();
    emit started(build.id());
  } catch (const ApiException& error) {
    if (!self) co_return;
    busy_ = false;
    const QList<ChecklistItem> checklist = checklistFrom(error.body());
    if (!checklist.isEmpty() && owner) owner->setChecklist(appId, checklist);
    // Checked again because storing the checklist may run other code through the controller's
    // signals, which could end this sheet.
    if (!self) co_return;
    error_ = error;
    blocked_ = blockingLines(brsCatalog(), checklist);
    emit viewChanged();
  } catch (...) {
    // Other exceptions leave `error_` empty: the sheet is only released from its busy state before
    // the exception is passed on.
    if (self) {
      busy_ = false;
      emit viewChanged();
    }
    throw;
  }
}

}  // namespace tavro

#include "moc_build_run_sheet_controller.cpp"
