/*
 * Adapts a DesktopUpdater to the DesktopUpdates interface: calls are forwarded unchanged and the
 * updater's progress signal is passed on, so no update state is kept here.
 */
#include "desktop_updates/static_desktop_updates.h"

namespace tavro {

// A null `updater` selects the shared instance. The pointer is borrowed and not deleted here, so
// an updater passed in must outlive this object.
StaticDesktopUpdates::StaticDesktopUpdates(DesktopUpdater* updater, QObject* parent)
    : DesktopUpdates(parent), updater_(updater ? updater : &DesktopUpdater::instance()) {
  connect(updater_, &DesktopUpdater::progressChanged, this, &DesktopUpdates::progressChanged);
}

bool StaticDesktopUpdates::supported() const { return updater_->supported(); }

QCoro::Task<> StaticDesktopUpdates::init(QString feedUrl, std::optional<QString> linuxManifestUrl) {
  return updater_->init(std::move(feedUrl), std::move(linuxManifestUrl));
}

QCoro::Task<> StaticDesktopUpdates::checkInBackground() { return updater_->checkInBackground(); }

QCoro::Task<> StaticDesktopUpdates::updateNow(AppUpdateInfo info) { return updater_->updateNow(std::move(info)); }

std::optional<double> StaticDesktopUpdates::progress() const { return updater_->progress(); }

}  // namespace tavro

#include "moc_static_desktop_updates.cpp"
