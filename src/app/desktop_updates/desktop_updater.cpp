/*
 * Chooses the update mechanism for this installation and drives it. For Sparkle and WinSparkle,
 * init sends the feed address over the channel and later calls ask the host to check; for an
 * AppImage, init only stores addresses, and updateNow finds a release, installs it through
 * AppImageUpdater and relaunches. Concurrent updateNow calls share one outcome held in
 * `installing_`. The coroutines can outlive the object, so a QPointer is tested after a wait
 * before members are touched again.
 */
#include "desktop_updater.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantMap>

#include "build_config.h"
#include "api/client_identity.h"
#include "appimage_manifest.h"
#include "update_key.h"
#include "util/logging.h"

namespace tavro {

namespace {

// Keeps an unset variable apart from one set to an empty text.
std::optional<QString> environmentValue(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qEnvironmentVariable(name);
}

// Looks at the path alone, so "feed.JSON?v=2" matches and "feed.xml" does not.
bool pathEndsWithJson(const QString& address) {
  return QUrl(address).path().endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

bool updaterBlank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

}  // namespace

QCoro::Task<QVariant> AbsentDesktopUpdaterChannel::invoke(QString method, QVariant arguments) {
  (void)method;
  (void)arguments;
  // The co_return below is never reached, but it makes this function a coroutine: the exception is
  // held in the task and surfaces at co_await, not at the call.
  throw DesktopChannelMissing();
  co_return QVariant();
}

QString desktopUpdaterKindName(DesktopUpdaterKind kind) {
  switch (kind) {
    case DesktopUpdaterKind::none: return QStringLiteral("none");
    case DesktopUpdaterKind::sparkle: return QStringLiteral("sparkle");
    case DesktopUpdaterKind::winSparkle: return QStringLiteral("winSparkle");
    case DesktopUpdaterKind::appImage: return QStringLiteral("appImage");
  }
  return {};
}

DesktopUpdaterEnvironment DesktopUpdaterEnvironment::current() {
  DesktopUpdaterEnvironment environment;
  environment.platform = ClientIdentity::currentPlatform();
  environment.appImage = environmentValue("APPIMAGE");
  environment.flatpakId = environmentValue("FLATPAK_ID");
  const QString executable = QCoreApplication::applicationFilePath();
  if (!executable.isEmpty()) environment.executablePath = executable;
  return environment;
}

// Falls back to `none` whenever platform and distribution do not match a pair below, or when
// resolving the distribution throws. An AppImage also needs a non-blank path, since that path is
// the file to replace.
DesktopUpdaterKind detectDesktopUpdaterKind(const DesktopUpdaterEnvironment& environment) {
  try {
    const QString distribution =
        ClientIdentity::resolveDistribution(environment.appImage, environment.executablePath, environment.flatpakId,
                                            false, environment.platform, QString());
    if (environment.platform == u"windows" && distribution == u"direct") return DesktopUpdaterKind::winSparkle;
    if (environment.platform == u"macos" && distribution == u"direct") return DesktopUpdaterKind::sparkle;
    if (environment.platform == u"linux" && distribution == u"appimage" && !updaterBlank(environment.appImage))
      return DesktopUpdaterKind::appImage;
  } catch (const std::exception& error) {
    qCWarning(lcDesktop).noquote() << QStringLiteral("Mise à jour de l'ordinateur indisponible : ") +
                                          QString::fromUtf8(error.what());
  }
  return DesktopUpdaterKind::none;
}

DesktopUpdater::DesktopUpdater(DesktopUpdaterEnvironment environment, std::unique_ptr<DesktopUpdaterChannel> channel,
                               QString publicKey, QString runningVersion, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      channel_(std::move(channel)),
      publicKey_(std::move(publicKey)),
      runningVersion_(std::move(runningVersion)) {}

DesktopUpdater::~DesktopUpdater() = default;

DesktopUpdater& DesktopUpdater::instance() {
  // The application owns the updater and deletes it at its end; the QPointer then turns null
  // instead of dangling.
  static QPointer<DesktopUpdater> updater;
  if (!updater) {
    QString version = QString::fromLatin1(build::kVersion);
    // Gives the "1.5.0+12" form that isNewerVersion splits at the "+".
    if (const QString number = QString::fromLatin1(build::kBuildNumber); !number.isEmpty()) version += u'+' + number;
    updater = new DesktopUpdater(DesktopUpdaterEnvironment::current(), std::make_unique<AbsentDesktopUpdaterChannel>(),
                                 QString::fromLatin1(build::kUpdatePublicKey), version,
                                 QCoreApplication::instance());
  }
  return *updater;
}

DesktopUpdaterKind DesktopUpdater::kind() {
  // Detected once and kept, so a detection warning is logged once per updater.
  if (!kind_) kind_ = detectDesktopUpdaterKind(environment_);
  return *kind_;
}

void DesktopUpdater::setProgress(std::optional<double> progress) {
  // Repeated values emit nothing. An empty value stands for no install in progress as well as for
  // an unknown total.
  if (progress_ == progress) return;
  progress_ = progress;
  emit progressChanged();
}

QCoro::Task<> DesktopUpdater::init(QString feedUrl, std::optional<QString> linuxManifestUrl) {
  // Stored before the mechanism is looked at; a blank address leaves the earlier one in place.
  if (!updaterBlank(linuxManifestUrl)) manifestUrl_ = linuxManifestUrl->trimmed();
  const QString feed = feedUrl.trimmed();
  const DesktopUpdaterKind mechanism = kind();
  if (mechanism == DesktopUpdaterKind::none) co_return;
  // No channel call here, so `started_` stays false for an AppImage and checkInBackground does
  // nothing.
  if (mechanism == DesktopUpdaterKind::appImage) {
    if (!feed.isEmpty()) feedUrl_ = feed;
    co_return;
  }
  // The same feed is sent once only after a successful start. A different one, or a retry after a
  // failed start, goes through.
  if (feed.isEmpty() || (started_ && feedUrl_ == feed)) co_return;
  const QString name = desktopUpdaterKindName(mechanism);
  QPointer<DesktopUpdater> self(this);
  try {
    QCoro::Task<QVariant> call =
        channel_->invoke(QStringLiteral("init"), QVariantMap{{QStringLiteral("feedUrl"), feed},
                                                             {QStringLiteral("interval"), kCheckInterval}});
    const QVariant answer = co_await std::move(call);
    if (!self) co_return;
    // The host keeps the first address once started: never back to false.
    if (answer.typeId() == QMetaType::Bool && answer.toBool()) started_ = true;
    // Kept even when the host did not answer true, so that runInstall can try this address again.
    feedUrl_ = feed;
  } catch (const DesktopChannelError& error) {
    qCWarning(lcDesktop).noquote() << QStringLiteral("Mises à jour (%1) non démarrées : %2 %3")
                                          .arg(name, error.code(), error.message());
  } catch (const DesktopChannelMissing&) {
    qCWarning(lcDesktop).noquote() << QStringLiteral("Mises à jour (%1) : canal natif absent.").arg(name);
  }
}

QCoro::Task<> DesktopUpdater::checkInBackground() {
  if (!started_) co_return;
  try {
    QCoro::Task<QVariant> call = channel_->invoke(QStringLiteral("checkInBackground"), QVariant());
    co_await std::move(call);
  } catch (const DesktopChannelError& error) {
    qCWarning(lcDesktop).noquote() << QStringLiteral("Vérification des mises à jour impossible : %1 %2")
                                          .arg(error.code(), error.message());
  }
}

// A call during an install ignores its own `info` and gets the result of the running one, success
// or exception.
QCoro::Task<> DesktopUpdater::updateNow(AppUpdateInfo info) {
  SharedOutcome<bool> running;
  if (installing_) {
    running = *installing_;
  } else {
    // Must precede install(): a QCoro task runs at once up to its first wait. If it failed there
    // and the assignment came afterwards, the settled outcome would stay stored and later calls
    // would join it instead of installing.
    installing_ = running;
    // Settles `running` and clears `installing_`, at once when it fails
    // before its first wait: keep our own copy, never read `installing_` after.
    install(std::move(info), running);
  }
  co_await running;
}

// Nobody awaits this task, so exceptions are caught and handed over through the outcome.
QCoro::Task<> DesktopUpdater::install(AppUpdateInfo info, SharedOutcome<bool> outcome) {
  QPointer<DesktopUpdater> self(this);
  std::exception_ptr failure;
  try {
    QCoro::Task<> steps = runInstall(std::move(info));
    co_await std::move(steps);
  } catch (...) {
    failure = std::current_exception();
  }
  // Cleared before the outcome settles, so a waiter that wakes and calls updateNow again starts a
  // new install. The outcome is a parameter and stays usable if the updater is gone.
  if (self) self->installing_.reset();
  if (failure)
    outcome.setError(failure);
  else
    outcome.setValue(true);
}

QCoro::Task<> DesktopUpdater::runInstall(AppUpdateInfo info) {
  const DesktopUpdaterKind mechanism = kind();
  if (mechanism == DesktopUpdaterKind::none) throw DesktopUpdateUnsupported();
  if (mechanism == DesktopUpdaterKind::appImage) {
    QCoro::Task<> appImage = installAppImage(std::move(info));
    co_await std::move(appImage);
    co_return;
  }
  QPointer<DesktopUpdater> self(this);
  if (!started_) {
    // The description's own feed wins over the one stored by init.
    const std::optional<QString> feed = !updaterBlank(info.feedUrl) ? info.feedUrl : feedUrl_;
    if (feed) {
      // init reports channel errors only through `started_`, hence the second test of that flag
      // below.
      QCoro::Task<> starting = init(*feed);
      co_await std::move(starting);
      if (!self) co_return;
    }
  }
  if (!started_) throw DesktopUpdateException(QStringLiteral("unavailable"));
  try {
    QCoro::Task<QVariant> call = channel_->invoke(QStringLiteral("checkNow"), QVariant());
    co_await std::move(call);
  } catch (const DesktopChannelError& error) {
    throw DesktopUpdateException(QStringLiteral("unavailable"), error.code() + u' ' + error.message());
  }
}

QCoro::Task<AppImageRelease> DesktopUpdater::findAppImageRelease(AppUpdateInfo info) {
  // A description with address, digest and signature is used directly. Lacking one of them, it
  // would be refused by the download, so a manifest is looked for instead.
  const std::optional<QUrl> uri = info.uri();
  std::optional<QString> version = info.version;
  // "1.5.0" with build "12" becomes "1.5.0+12"; a version that already has a "+" is left alone.
  if (version && info.build && !info.build->isEmpty() && !version->contains(u'+')) *version += u'+' + *info.build;
  if (uri && !updaterBlank(info.sha256) && !updaterBlank(info.signature))
    co_return AppImageRelease{*uri, info.sha256, info.signature, info.size, version};
  std::optional<QString> manifest = manifestUrl_;
  // The manifest given to init comes first, then the description's feed, then the stored feed. The
  // feeds count only if their path ends in .json, as they may address another kind of document.
  if (!manifest && info.feedUrl && pathEndsWithJson(*info.feedUrl)) manifest = info.feedUrl->trimmed();
  if (!manifest && feedUrl_ && pathEndsWithJson(*feedUrl_)) manifest = feedUrl_;
  // Only the first candidate found is tested: if its address is not allowed, the next one is not
  // tried and the call ends in "bad_url".
  if (manifest && AppImageUpdater::isAllowedUrl(QUrl(*manifest))) {
    QCoro::Task<AppImageRelease> fetching = fetchAppImageManifest(QUrl(*manifest));
    AppImageRelease release = co_await std::move(fetching);
    // The description's version fills a gap in the manifest. If both are blank, download refuses
    // the release.
    if (updaterBlank(release.version)) release.version = version;
    co_return release;
  }
  throw DesktopUpdateException(QStringLiteral("bad_url"), QStringLiteral("fichier ou manifeste absent"));
}

QCoro::Task<> DesktopUpdater::installAppImage(AppUpdateInfo info) {
  const QString appImage = environment_.appImage.value_or(QString());
  if (appImage.isEmpty()) throw DesktopUpdateException(QStringLiteral("unavailable"));
  QPointer<DesktopUpdater> self(this);
  QCoro::Task<AppImageRelease> finding = findAppImageRelease(std::move(info));
  const AppImageRelease release = co_await std::move(finding);
  if (!self) co_return;
  // Shows the install as begun before the first byte arrives.
  setProgress(0.0);
  AppImageUpdater updater(appImage, publicKey_, runningVersion_, AppImageUpdater::kDefaultMaxBytes);
  updater.setTimeouts(firstByte_, idle_);
  std::exception_ptr failure;
  try {
    // Captures the guarded pointer and not `this`, because progress may be reported after the
    // updater was destroyed.
    QCoro::Task<> updating = updater.update(release, [self](std::optional<double> progress) {
      if (self) self->setProgress(progress);
    });
    co_await std::move(updating);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Progress is cleared before the exception goes on, so a failed install does not leave a
    // fraction showing.
    if (self) self->setProgress(std::nullopt);
    std::rethrow_exception(failure);
  }
  if (!self) co_return;
  setProgress(std::nullopt);
  // The new file is already in place here. The path is the unresolved one from the environment: if
  // it is a symbolic link, it now leads to the new file, because install replaced the link's
  // target.
  if (relaunch_)
    relaunch_(appImage);
  else
    updater.relaunchAndExit(appImage);
}

}  // namespace tavro

#include "moc_desktop_updater.cpp"
