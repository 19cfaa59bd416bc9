// The workspace's actions that leave it: the zip download, the clipboard and
// the system browser.
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>

#include "api/api_client.h"
#include "l10n/app_localizations.h"
#include "platform/browser_preview_io.h"
#include "platform/preview_document.h"
#include "chat/chat_controller.h"
#include "creation/creation_preview_controller.h"
#include "publishing/creation_archive.h"
#include "services/notice_controller.h"
#include "util/file_export.h"

namespace tavro {

namespace {

// Only a QGuiApplication has a clipboard; under a plain QCoreApplication the cast gives null and
// the text is dropped.
void putOnClipboard(const QString& text) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setText(text);
}

}  // namespace

// An empty messageId means the reply of the creation shown. That id is itself empty while the
// reply is only local; then, as during writing, a notice appears instead of an archive.
void CreationPreviewController::download(QQuickItem* anchor, const QString& messageId) {
  const QString id = messageId.isEmpty() ? this->messageId() : messageId;
  if (id.isEmpty() || writing()) {
    NoticeController::instance()->inform(AppLocalizations::of().downloadUnavailable());
    return;
  }
  // One archive at a time: a second press while it comes does nothing.
  if (downloading_) return;
  downloading_ = true;
  emit downloadingChanged();
  runDownload(id, originOf(anchor));
}

// The id and origin are taken by value because the coroutine outlives the call that started it.
// download() raises the downloading flag beforehand, and it is lowered here once the wait is over.
QCoro::Task<> CreationPreviewController::runDownload(QString messageId, std::optional<QRectF> origin) {
  QPointer<CreationPreviewController> self(this);
  QCoro::Task<> saving = saveCreationArchive(client(), std::move(messageId), title(), origin, this);
  co_await std::move(saving);
  // The controller may be destroyed during the wait, so no member may be touched before this
  // check.
  if (!self) co_return;
  downloading_ = false;
  emit downloadingChanged();
}

ApiClient* CreationPreviewController::client() const {
  return chat_ ? &chat_->publications()->api() : api_;
}

void CreationPreviewController::copyPage() {
  if (!creation_) return;
  putOnClipboard(creationDocument(*creation_, previewApiBase(client()),
                                  AppLocalizations::of().localeName(), false));
  NoticeController::instance()->inform(AppLocalizations::of().codeCopied());
}

void CreationPreviewController::copyFile() {
  putOnClipboard(shownContent());
  NoticeController::instance()->inform(AppLocalizations::of().workspaceFileCopied());
}

void CreationPreviewController::openInBrowser() {
  if (!creation_) return;
  const QString document = creationDocument(*creation_, previewApiBase(client()),
                                            AppLocalizations::of().localeName());
  // Captures would live in the lambda object, which is gone after this statement, while parameters
  // are kept in the coroutine's own frame; so whatever is needed after the wait is passed in. The
  // QPointer turns null if the workspace closes meanwhile, and the failure notice is then left
  // out.
  [](QPointer<CreationPreviewController> self, QString page, QString name) -> QCoro::Task<> {
    QCoro::Task<bool> opening = openCreationInBrowser(std::move(page), std::move(name));
    const bool opened = co_await std::move(opening);
    if (!opened && self) NoticeController::instance()->inform(AppLocalizations::of().previewOpenInBrowserFailed());
  }(this, document, fileSlug(title()));
}

void CreationPreviewController::linkRefused() {
  NoticeController::instance()->inform(AppLocalizations::of().previewLinksDisabled());
}

}  // namespace tavro
