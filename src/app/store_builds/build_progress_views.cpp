/*
 * Turns a StoreBuild into what the progress screen displays. stepStates and resultRows derive
 * plain rows from the record, and the list models hold such rows and answer the view's role
 * requests; the event log grows by appending where the new log continues the shown one. The
 * BuildProgressScreenController methods tie this together: its setters lead to setUp, which makes
 * a single follower, and changes from the follower or the store controller return through reread,
 * which recomputes the rows and emits viewChanged. Step wording is looked up when a role is read,
 * whereas result rows are worded when built.
 */
#include "store_builds/build_progress_views.h"

#include <QLocale>

#include "store_builds/store_build_api.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/build_views.h"
#include "store_builds/store_build_texts.h"
#include "util/clock.h"
#include "attachments/file_size.h"
#include "util/format.h"
#include "util/shown_names.h"

namespace tavro {

namespace storebuild {

// Gives each planned step a state from its position relative to the build's current step. With
// four steps and the third one current, a running build yields done, done, current, waiting, and a
// failed one done, done, failed, skipped. Queued and succeeded builds ignore the position: their
// steps are all waiting or all done.
QList<std::pair<BuildStep, StepState>> stepStates(const StoreBuild& build) {
  const QList<BuildStep> plan = build.plannedSteps();
  // -1 stands for both a build without a step and a step that the plan does not contain.
  const qsizetype c = build.step() ? plan.indexOf(*build.step()) : -1;
  QList<std::pair<BuildStep, StepState>> states;
  for (qsizetype i = 0; i < plan.size(); ++i) {
    StepState state = StepState::waiting;
    switch (build.status()) {
      case BuildStatus::queued: state = StepState::waiting; break;
      case BuildStatus::succeeded: state = StepState::done; break;
      case BuildStatus::running: {
        // With no usable step, a running build shows its first step as current, so the list never
        // looks idle while work goes on.
        const qsizetype at = c < 0 ? 0 : c;
        state = i < at ? StepState::done : i == at ? StepState::current : StepState::waiting;
        break;
      }
      case BuildStatus::failed:
      case BuildStatus::cancelled: {
        const qsizetype at = c < 0 ? 0 : c;
        // A cancelled build did not go wrong, so the step it stopped at counts as skipped, not
        // failed.
        const StepState stopped = build.status() == BuildStatus::failed ? StepState::failed : StepState::skipped;
        state = i < at ? StepState::done : i == at ? stopped : StepState::skipped;
        const BuildStep step = plan.at(i);
        const QString store = step == BuildStep::publishingGoogle ? QStringLiteral("google")
                              : step == BuildStep::publishingApple ? QStringLiteral("apple")
                                                                   : QString();
        // The stores report separately, so for a stopped build a store's own result outranks the
        // position. If Google publishing failed at index 2 while Apple at index 3 has an ok
        // result, the position alone would mark Apple skipped; its result makes it done. Without a
        // result the positional state stays.
        if (!store.isEmpty())
          if (const std::optional<BuildResult> result = build.result(store))
            state = result->ok() ? StepState::done : result->failed() ? StepState::failed : StepState::skipped;
        break;
      }
    }
    states.append({plan.at(i), state});
  }
  return states;
}

// These keys reach the view through StateRole and do not change with the language; the translated
// label is StateLabelRole. The switch has no default, so a compiler's enum warning can point out a
// newly added state.
QString stepStateKey(StepState state) {
  switch (state) {
    case StepState::done: return QStringLiteral("done");
    case StepState::current: return QStringLiteral("current");
    case StepState::waiting: return QStringLiteral("waiting");
    case StepState::failed: return QStringLiteral("failed");
    case StepState::skipped: return QStringLiteral("skipped");
  }
  return {};
}

namespace {

// A result decides the pill even while the build is still active, so one target can read ok before
// the others finish. Without a result the pill is pending during an active build and skipped once
// the build has ended, because nothing more will come.
void bpvPill(const AppLocalizations& l10n, const StoreBuild& build, const std::optional<BuildResult>& result, ResultRow& row) {
  if (!result && build.active()) {
    row.pill = l10n.storeBuildResultPending();
    row.tone = QStringLiteral("muted");
  } else if (result && result->ok()) {
    row.pill = l10n.storeBuildResultOk();
    row.tone = QStringLiteral("ok");
  } else if (result && result->failed()) {
    row.pill = l10n.storeBuildResultFailed();
    row.tone = QStringLiteral("danger");
  } else {
    row.pill = l10n.storeBuildResultSkipped();
    row.tone = QStringLiteral("muted");
  }
}

// Writes only for failed and skipped results, so an ok row keeps the subtitle its caller set. A
// skip for a reason other than the two known here leaves the subtitle empty and the pill alone
// tells of it.
void bpvStoreSubtitle(const AppLocalizations& l10n, const std::optional<BuildResult>& result, ResultRow& row) {
  if (!result) return;
  if (result->failed()) {
    row.subtitle = buildErrorText(l10n, result->error()).title;
    row.detail = result->detail().value_or(QString());
  } else if (result->skipped()) {
    if (result->reason() == QLatin1String("android_aab")) row.subtitle = l10n.storeBuildPublishSkippedAab();
    if (result->reason() == QLatin1String("ios_ipa")) row.subtitle = l10n.storeBuildPublishSkippedIpa();
  }
}

}  // namespace

// Rows come in a fixed order: the build's targets as listed, then Google, then Apple, the last two
// only if publishing there was asked for. The caller passes the time so that expiry is judged
// against one moment for all rows.
QList<ResultRow> resultRows(const AppLocalizations& l10n, const StoreBuild& build, const QDateTime& now) {
  QList<ResultRow> rows;
  for (BuildTarget target : build.targets()) {
    ResultRow row;
    row.key = keyOf(target);
    // A target listed twice gets one row, since the key is what identifies a row; the first
    // occurrence stays.
    if (std::any_of(rows.begin(), rows.end(), [&](const ResultRow& r) { return r.key == row.key; })) continue;
    row.icon = target == BuildTarget::iosIpa ? QStringLiteral("apple") : QStringLiteral("android");
    row.title = buildTargetTitle(l10n, target);
    const std::optional<BuildResult> result = build.result(row.key);
    bpvPill(l10n, build, result, row);
    const std::optional<BuildArtifact> artifact = build.artifact(target);
    bool expired = false;
    // A failure takes the subtitle even if a file exists: the reason matters more than the size.
    if (result && result->failed()) {
      row.subtitle = buildErrorText(l10n, result->error()).title;
      row.detail = result->detail().value_or(QString());
    } else if (artifact) {
      row.subtitle = formatFileSize(l10n, artifact->size());
      if (artifact->expiresAt()) {
        // The expiry moment itself already counts as expired: a file expiring at 12:00:00 is no
        // longer offered at 12:00:00. A file without an expiry time keeps expired false.
        expired = *artifact->expiresAt() <= now;
        row.subtitle += QStringLiteral(" · ") +
                        (expired ? l10n.storeBuildDownloadExpired()
                                 : l10n.storeBuildDownloadExpires(formatDateSkeleton(
                                       *artifact->expiresAt(), l10n.localeName(), QStringLiteral("yMMMd"))));
      }
    }
    // A missing result does not block the download, so a file can be offered as soon as it
    // appears. A failed or skipped result does, and so does expiry.
    if (artifact && !expired && (!result || result->ok())) row.button = QStringLiteral("download");
    rows << row;
  }
  if (build.publishGoogle()) {
    ResultRow row{.key = QStringLiteral("google"), .icon = QStringLiteral("shop"), .title = l10n.storeBuildGooglePlay()};
    const std::optional<BuildResult> result = build.result(row.key);
    bpvPill(l10n, build, result, row);
    if (result && result->ok()) {
      // Prefers the code in the store's result, then the build number, then 0. A result without a
      // code on build number 42 shows 42.
      const qint64 code = result->versionCode().value_or(build.buildNumber().value_or(0));
      row.subtitle = l10n.storeBuildGoogleResult(googleTrackName(l10n, result->track()), code);
      if (result->draft()) row.subtitle += QStringLiteral(" ") + l10n.storeBuildGoogleDraft();
      row.button = QStringLiteral("console");
      // Without a link of its own in the result, the button leads to the console's general page.
      row.consoleUrl = result->consoleUrl().value_or(QStringLiteral("https://play.google.com/console"));
    }
    bpvStoreSubtitle(l10n, result, row);
    rows << row;
  }
  if (build.publishApple()) {
    ResultRow row{.key = QStringLiteral("apple"), .icon = QStringLiteral("plane"), .title = l10n.storeBuildTestFlight()};
    const std::optional<BuildResult> result = build.result(row.key);
    bpvPill(l10n, build, result, row);
    // Unlike the Google row, the subtitle carries no track or version code.
    if (result && result->ok()) {
      row.subtitle = l10n.storeBuildAppleResult();
      row.button = QStringLiteral("console");
      row.consoleUrl = result->consoleUrl().value_or(QStringLiteral("https://appstoreconnect.apple.com/apps"));
    }
    bpvStoreSubtitle(l10n, result, row);
    rows << row;
  }
  return rows;
}

}  // namespace storebuild

using namespace storebuild;

namespace {
const AppLocalizations& bpvCatalog() { return AppLocalizations::of(); }
}  // namespace

QHash<int, QByteArray> BuildStepListModel::roleNames() const {
  return {{KeyRole, "stepKey"}, {StateRole, "state"},           {TitleRole, "title"},
          {BodyRole, "body"},   {StateLabelRole, "stateLabel"}, {LastRole, "last"}};
}

// LastRole depends on a row's place in the list, not on its record, so a row whose record is
// unchanged can still gain or lose it. Going from steps A, B to A, B, C, B stops being last and C
// becomes last; both are announced.
void BuildStepListModel::setSteps(QList<std::pair<BuildStep, StepState>> steps) {
  // Has to be read before assign replaces the records.
  const std::optional<int> lastBefore = isEmpty() ? std::nullopt : std::optional<int>(keyOf(records().last()));
  assign(std::move(steps));
  const std::optional<int> lastNow = isEmpty() ? std::nullopt : std::optional<int>(keyOf(records().last()));
  if (lastBefore == lastNow) return;
  for (const std::optional<int>& key : {lastBefore, lastNow}) {
    // The former last step may have left the plan, in which case there is no row to announce.
    const qsizetype row = key ? indexOf(*key) : -1;
    if (row >= 0) emit dataChanged(index(int(row)), index(int(row)), {LastRole});
  }
}

QVariant BuildStepListModel::roleData(const std::pair<BuildStep, StepState>& row, int role) const {
  const AppLocalizations& l10n = bpvCatalog();
  switch (role) {
    // Qualified to reach the function that gives a step's key; the keyOf used in setSteps takes a
    // whole row and gives an int.
    case KeyRole: return tavro::keyOf(row.first);
    case StateRole: return stepStateKey(row.second);
    case TitleRole: return buildStepTitle(l10n, row.first);
    // Only the current step is explained, so a change of state can change the body too.
    case BodyRole: return row.second == StepState::current ? buildStepBody(l10n, row.first) : QString();
    case StateLabelRole:
      switch (row.second) {
        case StepState::done: return l10n.storeBuildStepDone();
        case StepState::current: return l10n.storeBuildStepCurrent();
        case StepState::waiting: return l10n.storeBuildStepWaiting();
        case StepState::failed: return l10n.storeBuildStepFailed();
        case StepState::skipped: return l10n.storeBuildStepSkipped();
      }
      return {};
    // Compares the step alone, which relies on a step occurring once in the plan.
    case LastRole: return !records().isEmpty() && records().last().first == row.first;
  }
  return {};
}

QHash<int, QByteArray> BuildResultListModel::roleNames() const {
  return {{KeyRole, "resultKey"},     {IconRole, "icon"},     {TitleRole, "title"},
          {PillRole, "pill"},         {ToneRole, "tone"},     {SubtitleRole, "subtitle"},
          {DetailRole, "detail"},     {ButtonRole, "button"}, {ConsoleUrlRole, "consoleUrl"}};
}

QVariant BuildResultListModel::roleData(const ResultRow& row, int role) const {
  switch (role) {
    case KeyRole: return row.key;
    case IconRole: return row.icon;
    case TitleRole: return row.title;
    case PillRole: return row.pill;
    case ToneRole: return row.tone;
    case SubtitleRole: return row.subtitle;
    // The row keeps the detail as received; it goes through shownText only when the view reads it.
    case DetailRole: return shownText(row.detail);
    case ButtonRole: return row.button;
    case ConsoleUrlRole: return row.consoleUrl;
  }
  return {};
}

QHash<int, QByteArray> BuildEventListModel::roleNames() const {
  return {{TimeRole, "time"},
          {MessageRole, "message"},
          {LevelRole, "level"},
          {RunnerRole, "runner"},
          {RightToLeftRole, "rightToLeft"}};
}

QVariant BuildEventListModel::roleData(const LogLine& line, int role) const {
  switch (role) {
    case TimeRole: return line.time;
    // Led by the line's direction mark: a line starting with a name or a
    // number in the other script still reads in its own direction. Long
    // lines are normal in a build's log (the person's own project writes
    // part of it): the row lays out the start of one.
    case MessageRole: return QChar(line.rightToLeft ? 0x200F : 0x200E) + shownText(line.message);
    case LevelRole: return line.level;
    case RunnerRole: return line.runner;
    case RightToLeftRole: return line.rightToLeft;
  }
  return {};
}

// Brings the rows in line with the given log and returns how many lines were laid out. With 3
// events shown and 5 given whose first 3 are equal, it appends indexes 3 and 4 and returns 2. With
// 5 shown and 3 given it rebuilds and returns 3.
qsizetype BuildEventListModel::follow(const QList<BuildEvent>& events, const QString& localeName) {
  const bool rightToLeft = QLocale(localeName).textDirection() == Qt::RightToLeft;
  auto lineOf = [&](qsizetype i) {
    const BuildEvent& event = events.at(i);
    // Runner lines stay left to right even in a right-to-left interface; only the other events
    // follow the language's direction.
    return LogLine{.index = i,
                   .time = event.createdAt() ? formatTime(*event.createdAt(), localeName) : QString(),
                   .message = event.message(),
                   .level = event.level(),
                   .runner = event.fromRunner(),
                   .rightToLeft = rightToLeft && !event.fromRunner()};
  };
  // A continuation keeps every shown event in place: only the tail is new.
  bool continues = events.size() >= shown_.size();
  // Compares whole events and stops at the first difference, so an earlier event that was altered
  // leads to a rebuild, not just a shorter log.
  for (qsizetype i = 0; continues && i < shown_.size(); ++i) continues = shown_.at(i) == events.at(i);
  if (!continues) {
    QList<LogLine> lines;
    lines.reserve(events.size());
    for (qsizetype i = 0; i < events.size(); ++i) lines << lineOf(i);
    shown_ = events;
    reset(std::move(lines));
    return events.size();
  }
  const qsizetype from = shown_.size();
  if (from == events.size()) return 0;
  QList<LogLine> added;
  added.reserve(events.size() - from);
  for (qsizetype i = from; i < events.size(); ++i) added << lineOf(i);
  // Has to move along with the rows: the next call measures its tail against shown_, and an old
  // copy would make it append the same lines twice.
  shown_ = events;
  appendNew(std::move(added));
  return events.size() - from;
}

BuildProgressScreenController::BuildProgressScreenController(QObject* parent)
    : QObject(parent),
      steps_(new BuildStepListModel(this)),
      results_(new BuildResultListModel(this)),
      events_(new BuildEventListModel(this)) {
  if (L10n* l10n = L10n::instance())
    connect(l10n, &L10n::languageChanged, this, [this] {
      // Steps are worded in roleData and need only a refresh, while result rows store translated
      // strings and must be made anew by the reread below.
      steps_->reword();
      results_->reset({});
      events_->reset({});
      reread();
    });
}

BuildProgressScreenController::~BuildProgressScreenController() {
  // Child objects are deleted later, by the QObject base, when the members that reread uses no
  // longer exist.
  if (follower_) follower_->dispose();
}

void BuildProgressScreenController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  // Cuts only the links from the old controller to this object; the language connection stays.
  if (controller_) disconnect(controller_, nullptr, this, nullptr);
  controller_ = controller;
  if (controller_) connect(controller_, &StoreBuildController::changed, this, &BuildProgressScreenController::reread);
  setUp();
}

void BuildProgressScreenController::setAppId(const QString& appId) {
  // Once a follower exists it is tied to one build, so a new id is ignored.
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
  // Before everything is set this still rereads, so the screen shows the fallback build and
  // whatever app is known. Afterwards it keeps a second follower from being made.
  if (follower_ || !controller_ || appId_.isEmpty() || buildId_.isEmpty()) {
    reread();
    return;
  }
  // The build as known now: from the history, else the app's last build.
  StoreBuild known({.id = buildId_});
  if (const std::optional<QList<StoreBuild>> history = controller_->history(appId_))
    for (const StoreBuild& build : *history)
      if (build.id() == buildId_) known = build;
  // The bare seed has only an id, so an empty version name tells that the history held nothing
  // fuller.
  if (known.versionName().isEmpty())
    if (const std::optional<BuildApp> app = controller_->app(appId_);
        app && app->lastBuild() && app->lastBuild()->id() == buildId_)
      known = *app->lastBuild();
  // Keeps the follower's callback from reaching a store controller that has been deleted or
  // disposed.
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
  reread();
  syncPolling();
}

void BuildProgressScreenController::syncPolling() {
  // Both conditions must hold: hiding the application or covering the route is each enough to stop
  // the polling.
  if (follower_) follower_->setVisible(foreground_ && ticking_);
}

// Returns a reference in either case, so the getters need no check of their own before a follower
// exists.
const StoreBuild& BuildProgressScreenController::build() const { return follower_ ? follower_->build() : fallback_; }

void BuildProgressScreenController::reread() {
  // Fetched anew each time, because the store controller's change signal also leads here and the
  // app's name or icon may differ.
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
  // A build without a known duration gives an empty text instead of a zero time.
  if (!ms) return {};
  const QString duration = buildDurationText(bpvCatalog(), *ms);
  return build().active() ? bpvCatalog().storeBuildElapsed(duration) : bpvCatalog().storeBuildTook(duration);
}

QString BuildProgressScreenController::logCount() const {
  return bpvCatalog().storeBuildLogCount(follower_ ? follower_->log().size() : 0);
}

void BuildProgressScreenController::cancel() {
  // Ignores further presses while a cancel request is on its way.
  if (follower_ && !follower_->cancelling()) follower_->requestCancel();
}

void BuildProgressScreenController::download(const QString& targetKey) { runDownload(targetKey); }

// download() does not wait for this task, so outcomes are reported here as notices. The key is a
// copy because the coroutine outlives the call that passed it.
QCoro::Task<> BuildProgressScreenController::runDownload(QString targetKey) {
  // Named so that the characters outlive the string_view made from them.
  const std::string keyText = targetKey.toStdString();
  const std::optional<BuildTarget> target = fromKey<BuildTarget>(std::string_view(keyText));
  if (!target || !controller_ || downloading_.contains(targetKey)) co_return;
  downloading_.insert(targetKey);
  emit viewChanged();
  QPointer<BuildProgressScreenController> self(this);
  QCoro::Task<QUrl> call = StoreBuildApi(controller_->api()).buildArtifactUrl(buildId_, *target);
  try {
    const QUrl address = co_await std::move(call);
    // The screen is gone, and downloading_ with it, so there is nothing to clean up.
    if (!self) co_return;
    QCoro::Task<bool> opening = openBuildLink(address.toString());
    const bool opened = co_await std::move(opening);
    if (self && opened) NoticeController::instance()->inform(bpvCatalog().storeBuildDownloadOpened());
  } catch (const ApiException& error) {
    // Tells the person about the failure only while the screen exists and the session goes on.
    if (self && !error.endsSession())
      NoticeController::instance()->inform(bpvCatalog().downloadFailed(buildApiErrorText(bpvCatalog(), error)));
  }
  if (!self) co_return;
  // Success, a link that did not open and a caught error all end here, which frees the target for
  // another try.
  downloading_.remove(targetKey);
  emit viewChanged();
}

void BuildProgressScreenController::openConsole(const QString& address) { openBuildLink(address); }

void BuildProgressScreenController::actionFinished(const QString& action, bool succeeded) {
  // The one action that gets a notice, and only on success.
  if (succeeded && action == QLatin1String("register_bundle_id"))
    NoticeController::instance()->inform(bpvCatalog().storeBuildBundleIdRegistered());
}

}  // namespace tavro
