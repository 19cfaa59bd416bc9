/*
 * Finishes checks at once without doing anything and answers an install request with an exception.
 */
#include "updates/unsupported_desktop_updates.h"

namespace tavro {

QCoro::Task<> UnsupportedDesktopUpdates::init(QString feedUrl, std::optional<QString> linuxManifestUrl) {
  (void)feedUrl;
  (void)linuxManifestUrl;
  co_return;
}

QCoro::Task<> UnsupportedDesktopUpdates::checkInBackground() { co_return; }

QCoro::Task<> UnsupportedDesktopUpdates::updateNow(AppUpdateInfo info) {
  (void)info;
  // The co_return below keeps this a coroutine, so the exception travels in the task to whoever
  // awaits it.
  throw DesktopUpdateUnsupported();
  co_return;
}

}  // namespace tavro

#include "moc_unsupported_desktop_updates.cpp"
