/*
 * Chooses how an update is obtained on this platform and carries it out. run() asks
 * updateRouteFor() for a route, then opens a page, drives the desktop mechanism or drives the
 * store's in-app service; the last two fall back to opening a page when they fail. Addresses are
 * opened through open(), which checks them with isUpdateUriAllowed() first. Since the updater may
 * be destroyed during a co_await, the longer coroutines hold their service and the alive_ flag in
 * locals and test the flag before touching members again.
 */
#include "updates/platform_updater.h"

#include <QDebug>
#include <QHostAddress>
#include <QUrlQuery>

#include "updates/in_app_play_updates.h"
#include "updates/unsupported_desktop_updates.h"
#include "util/links.h"
#include "util/logging.h"

namespace tavro {

namespace {

// Off unless setUpdateLoopbackHttpAllowed() turns it on; it holds for the whole process, not for
// one updater.
bool gUpdLoopbackHttp = false;

const QString kUpdStoreAppId = QStringLiteral("com.brintel.tavro");

bool updIsLoopbackHost(const QString& host) {
  if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

}  // namespace

void setUpdateLoopbackHttpAllowed(bool allowed) { gUpdLoopbackHttp = allowed; }

// An allow list: a scheme not named here is refused, and a store scheme passes only on its own
// platform, so "market" is refused on windows.
bool isUpdateUriAllowed(const QUrl& address, const QString& platform) {
  if (!address.isValid()) return false;
  const QString scheme = address.scheme().toLower();
  if (scheme == u"https") return !address.host().isEmpty();
  // Plain http could be rewritten on the way: only the loopback of test builds.
  if (scheme == u"http") return !address.host().isEmpty() && gUpdLoopbackHttp && updIsLoopbackHost(address.host());
  if (scheme == u"market") return platform == u"android";
  if (scheme == u"itms-apps" || scheme == u"itms-appss") return platform == u"ios";
  if (scheme == u"macappstore") return platform == u"macos";
  if (scheme == u"ms-windows-store") return platform == u"windows";
  return false;
}

// The platform decides first, then the method the service asks for, then the distribution. On
// linux, a "deb" installation with method appimage still takes the desktop route when that is
// supported; without a method it gets the download page.
UpdateRoute updateRouteFor(bool desktopSupported, const QString& distribution, std::optional<UpdateMethod> method,
                           const QString& platform) {
  if (platform == u"web") return UpdateRoute::reload;
  if (platform == u"android") {
    if (method == UpdateMethod::download) return UpdateRoute::download;
    if (method == UpdateMethod::inApp || method == UpdateMethod::store) return UpdateRoute::play;
    return distribution == u"store" ? UpdateRoute::play : UpdateRoute::download;
  }
  if (platform == u"ios") return UpdateRoute::store;
  if (platform == u"macos" || platform == u"windows" || platform == u"linux") {
    const UpdateRoute desktopOrDownload = desktopSupported ? UpdateRoute::desktop : UpdateRoute::download;
    if (method) {
      switch (*method) {
        case UpdateMethod::sparkle:
        case UpdateMethod::winsparkle:
        case UpdateMethod::appimage:
          return desktopOrDownload;
        case UpdateMethod::store:
        case UpdateMethod::msix:
          return UpdateRoute::store;
        case UpdateMethod::download:
          return UpdateRoute::download;
        // These methods have no meaning on a desktop, so they leave the switch and the
        // distribution decides, as if no method had been given.
        case UpdateMethod::inApp:
        case UpdateMethod::reload:
          break;
      }
    }
    if (distribution == u"mas" || distribution == u"msix" || distribution == u"store") return UpdateRoute::store;
    if (distribution == u"deb") return UpdateRoute::download;
    return desktopOrDownload;
  }
  return UpdateRoute::download;
}

// A null desktop or play service is replaced here, so later calls need no null test. An empty
// launcher is kept, and open() then uses urlOpener.
PlatformUpdater::PlatformUpdater(QString platform, QString distribution, std::shared_ptr<DesktopUpdates> desktop,
                                 Launcher launcher, std::shared_ptr<PlayUpdates> play)
    : platform_(std::move(platform)),
      distribution_(std::move(distribution)),
      desktop_(desktop ? std::move(desktop) : std::make_shared<UnsupportedDesktopUpdates>()),
      launcher_(std::move(launcher)),
      play_(play ? std::move(play) : std::make_shared<InAppPlayUpdates>()) {}

bool PlatformUpdater::desktopSupported() const {
  if (platform_ != u"macos" && platform_ != u"windows" && platform_ != u"linux") return false;
  // A mechanism that throws counts as unsupported, which sends the default desktop route to the
  // download page.
  try {
    return desktop_->supported();
  } catch (...) {
    return false;
  }
}

UpdateRoute PlatformUpdater::routeFor(const std::optional<AppUpdateInfo>& info) const {
  return updateRouteFor(desktopSupported(), distribution_, info ? info->method : std::nullopt, platform_);
}

QCoro::Task<bool> PlatformUpdater::open(std::optional<QUrl> address) {
  if (!address) co_return false;
  if (!isUpdateUriAllowed(*address, platform_)) {
    qCInfo(lcLinks).noquote() << "Adresse de mise à jour refusée : " + address->scheme();
    co_return false;
  }
  try {
    // The launcher is copied into a local because a coroutine lambda reads its captures from the
    // lambda object, which must outlive the co_await even if this updater does not.
    Launcher launch = launcher_ ? launcher_ : Launcher(urlOpener);
    QCoro::Task<bool> opening = launch(*address);
    co_return co_await std::move(opening);
  } catch (const std::exception& error) {
    qCInfo(lcLinks).noquote() << "Ouverture impossible (" + address->toString() + ") : " + QString::fromUtf8(error.what());
    co_return false;
  }
}

QCoro::Task<UpdateOutcome> PlatformUpdater::run(AppUpdateInfo info) {
  switch (routeFor(info)) {
    case UpdateRoute::store:
    case UpdateRoute::download: {
      QCoro::Task<bool> opening = open(info.uri());
      // Nothing after this await touches a member, so no alive_ test is needed here.
      const bool opened = co_await std::move(opening);
      co_return opened ? UpdateOutcome::opened : UpdateOutcome::failed;
    }
    case UpdateRoute::play: {
      QCoro::Task<UpdateOutcome> running = runPlay(std::move(info));
      co_return co_await std::move(running);
    }
    case UpdateRoute::desktop: {
      QCoro::Task<UpdateOutcome> running = runDesktop(std::move(info));
      co_return co_await std::move(running);
    }
    case UpdateRoute::reload:
      // The reload action does nothing in this program.
      co_return UpdateOutcome::started;
  }
  co_return UpdateOutcome::failed;
}

QCoro::Task<> PlatformUpdater::prepare(std::optional<AppUpdateInfo> info) {
  if (!info || !info->feedUrl || info->feedUrl->isEmpty()) co_return;
  const QString feed = *info->feedUrl;
  // Each feed is prepared once. Other routes leave preparedFeed_ alone, so a later call that does
  // lead to the desktop route still prepares.
  if (preparedFeed_ == feed || routeFor(info) != UpdateRoute::desktop) co_return;
  // Stored before the await, so a second call with the same feed during init() returns at once; a
  // failure clears it again so that a later call can retry.
  preparedFeed_ = feed;
  const std::shared_ptr<bool> alive = alive_;
  const std::shared_ptr<DesktopUpdates> desktop = desktop_;
  try {
    // On linux the feed address also serves as the manifest address; other platforms pass none.
    const std::optional<QString> manifest = platform_ == u"linux" ? std::optional<QString>(feed) : std::nullopt;
    QCoro::Task<> starting = desktop->init(feed, manifest);
    co_await std::move(starting);
  } catch (const std::exception& error) {
    if (*alive) preparedFeed_.reset();
    qCInfo(lcDesktop).noquote() << "Mise à jour de l'ordinateur indisponible : " + QString::fromUtf8(error.what());
  }
}

QCoro::Task<UpdateOutcome> PlatformUpdater::runDesktop(AppUpdateInfo info) {
  const std::shared_ptr<bool> alive = alive_;
  QCoro::Task<> preparing = prepare(info);
  co_await std::move(preparing);
  if (!*alive) co_return UpdateOutcome::failed;
  const std::shared_ptr<DesktopUpdates> desktop = desktop_;
  // Linux goes straight to updateNow() even for an optional update; macOS and Windows do so only
  // when it is required, and otherwise just check.
  const bool background = !info.required && platform_ != u"linux";
  // The error text is carried out of the handler because C++ forbids co_await inside a catch
  // block, and the fallback below has to await.
  std::optional<QString> failure;
  try {
    if (background) {
      QCoro::Task<> checking = desktop->checkInBackground();
      co_await std::move(checking);
    } else {
      QCoro::Task<> installing = desktop->updateNow(info);
      co_await std::move(installing);
    }
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (!failure) co_return UpdateOutcome::started;
  if (!*alive) co_return UpdateOutcome::failed;
  qCInfo(lcDesktop).noquote() << "Mise à jour de l'ordinateur impossible : " + *failure;
  QCoro::Task<bool> opening = open(info.uri());
  const bool opened = co_await std::move(opening);
  co_return opened ? UpdateOutcome::opened : UpdateOutcome::failed;
}

QCoro::Task<UpdateOutcome> PlatformUpdater::runPlay(AppUpdateInfo info) {
  const std::shared_ptr<bool> alive = alive_;
  const std::shared_ptr<PlayUpdates> play = play_;
  try {
    QCoro::Task<PlayUpdateState> asking = play->updateState();
    const PlayUpdateState state = co_await std::move(asking);
    // An optional update already fetched only waits for completeDownloaded(). A required one goes
    // on to the immediate flow instead.
    if (state.downloaded && !info.required) co_return UpdateOutcome::downloaded;
    if (state.availability != PlayAvailability::none) {
      // A required update cannot wait in the background.
      const bool immediate = info.required || !state.flexibleAllowed;
      if (!immediate) {
        QCoro::Task<PlayResult> starting = play->startFlexibleUpdate();
        const PlayResult result = co_await std::move(starting);
        if (result == PlayResult::success) co_return UpdateOutcome::downloaded;
        // A refusal ends here as cancelled, without opening a page. Results other than success and
        // denied fall through to the store fallback.
        if (result == PlayResult::denied) co_return UpdateOutcome::cancelled;
      } else if (state.immediateAllowed || state.availability == PlayAvailability::inProgress) {
        QCoro::Task<PlayResult> starting = play->startImmediateUpdate();
        const PlayResult result = co_await std::move(starting);
        if (result == PlayResult::success) co_return UpdateOutcome::started;
        if (result == PlayResult::denied) co_return UpdateOutcome::cancelled;
      }
    }
  } catch (const PlayUpdateException& error) {
    qCInfo(lcDesktop).noquote() << "Mise à jour Google Play indisponible : " + error.code() + u' ' + error.message();
  } catch (const std::exception& error) {
    qCInfo(lcDesktop).noquote() << "Mise à jour Google Play indisponible : " + QString::fromUtf8(error.what());
  }
  if (!*alive) co_return UpdateOutcome::failed;
  QCoro::Task<UpdateOutcome> falling = openStoreFallback(info.uri());
  co_return co_await std::move(falling);
}

QCoro::Task<UpdateOutcome> PlatformUpdater::openStoreFallback(std::optional<QUrl> address) {
  const std::shared_ptr<bool> alive = alive_;
  QUrl web(QStringLiteral("https://play.google.com/store/apps/details"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("id"), kUpdStoreAppId);
  web.setQuery(query);
  // Tried in order until one opens: the store app, its web page, then the reply's own address. An
  // absent address makes open() answer false.
  const std::optional<QUrl> candidates[] = {QUrl(QStringLiteral("market://details?id=") + kUpdStoreAppId), web,
                                            std::move(address)};
  for (const std::optional<QUrl>& candidate : candidates) {
    QCoro::Task<bool> opening = open(candidate);
    const bool opened = co_await std::move(opening);
    // Success is reported before the alive_ test, since the page did open; the test guards the
    // next open(), which reads members.
    if (opened) co_return UpdateOutcome::opened;
    if (!*alive) co_return UpdateOutcome::failed;
  }
  co_return UpdateOutcome::failed;
}

QCoro::Task<std::optional<UpdateOutcome>> PlatformUpdater::resume(bool required) {
  // Only a store installation updates in place; the others were sent to a page.
  if (platform_ != u"android" || routeFor(std::nullopt) != UpdateRoute::play) co_return std::nullopt;
  const std::shared_ptr<PlayUpdates> play = play_;
  try {
    QCoro::Task<PlayUpdateState> asking = play->updateState();
    const PlayUpdateState state = co_await std::move(asking);
    if (state.downloaded) co_return UpdateOutcome::downloaded;
    if (required && state.availability == PlayAvailability::inProgress) {
      // The person left the store's screen of a required update: it comes back.
      QCoro::Task<PlayResult> starting = play->startImmediateUpdate();
      const PlayResult result = co_await std::move(starting);
      if (result == PlayResult::success) co_return UpdateOutcome::started;
    }
  } catch (const std::exception&) {
    // Nothing to report: the next check offers the update again.
  }
  co_return std::nullopt;
}

// Finishes a flexible update that ended as downloaded. A failure is only logged, so the caller
// cannot tell it from success.
QCoro::Task<> PlatformUpdater::completeDownloaded() {
  const std::shared_ptr<PlayUpdates> play = play_;
  try {
    QCoro::Task<> completing = play->completeFlexibleUpdate();
    co_await std::move(completing);
  } catch (const std::exception& error) {
    qCInfo(lcDesktop).noquote() << "Installation de la mise à jour impossible : " + QString::fromUtf8(error.what());
  }
}

}  // namespace tavro

#include "moc_platform_updater.cpp"
