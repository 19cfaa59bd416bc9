/*
 * Opens a preview address through openServiceLink and reports a failure as a localised message.
 */
#include "platform/server_preview_browser_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include "l10n/app_localizations.h"
#include "util/links.h"

namespace tavro {

ServerPreviewBrowserController::ServerPreviewBrowserController(QObject* parent) : EmbeddedBrowserController(parent) {}

void ServerPreviewBrowserController::openInBrowser(const QUrl& address) {
  // The lambda captures nothing: its parameters live on in the coroutine across the wait, and self
  // turns null if the controller is destroyed meanwhile.
  [](QPointer<ServerPreviewBrowserController> self, QUrl target) -> QCoro::Task<> {
    QCoro::Task<bool> opening = openServiceLink(target);
    const bool opened = co_await std::move(opening);
    if (!opened && self) emit self->openFailed(AppLocalizations::of().serverPreviewOpenFailed());
  }(this, address);
}

}  // namespace tavro

#include "moc_server_preview_browser_controller.cpp"
