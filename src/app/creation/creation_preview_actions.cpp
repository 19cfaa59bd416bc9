// The workspace's actions that leave it: the zip download, the clipboard and
// the system browser.
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/message_api.h"
#include "l10n/app_localizations.h"
#include "platform/browser_preview_io.h"
#include "platform/preview_document.h"
#include "chat/chat_controller.h"
#include "creation/creation_preview_controller.h"
#include "util/file_export.h"
#include "util/logging.h"

namespace tavro {

namespace {

void putOnClipboard(const QString& text) {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) app->clipboard()->setText(text);
}

}  // namespace

void CreationPreviewController::download(QQuickItem* anchor, const QString& messageId) {
  const QString id = messageId.isEmpty() ? this->messageId() : messageId;
  if (id.isEmpty() || writing()) {
    emit snack(AppLocalizations::of().downloadUnavailable());
    return;
  }
  // One archive at a time: a second press while it comes does nothing.
  if (downloading_) return;
  downloading_ = true;
  emit downloadingChanged();
  runDownload(id, originOf(anchor));
}

QCoro::Task<std::optional<QString>> saveCreationArchive(ApiClient* api, QString messageId, QString title,
                                                        std::optional<QRectF> origin) {
  const QString name = fileSlug(title) + QStringLiteral(".zip");
  std::optional<QString> message;
  try {
    if (!api) throw std::runtime_error("no client");
    MessageApi messages(*api);
    QCoro::Task<QByteArray> fetching = messages.creationZip(messageId);
    QByteArray bytes = co_await std::move(fetching);
    QCoro::Task<SaveResult> saving = fileSaver()(std::move(bytes), name, QStringLiteral("application/zip"), origin);
    const SaveResult saved = co_await std::move(saving);
    if (saved.outcome == SaveOutcome::saved && saved.path)
      message = AppLocalizations::of().fileSaved(*saved.path);
    else if (saved.outcome == SaveOutcome::downloaded)
      message = AppLocalizations::of().downloadStarted();
  } catch (const ApiException& error) {
    // 401 and 419 already signed the person out.
    if (error.statusCode() != 401 && error.statusCode() != 419)
      message = AppLocalizations::of().downloadFailed(error.message());
  } catch (const std::exception& error) {
    qCWarning(lcChat) << "archive non enregistrée:" << error.what();
    message = AppLocalizations::of().downloadFailed(AppLocalizations::of().noteError());
  }
  co_return message;
}

QCoro::Task<> CreationPreviewController::runDownload(QString messageId, std::optional<QRectF> origin) {
  QPointer<CreationPreviewController> self(this);
  ApiClient* api = chat_ ? &chat_->api() : api_;
  QCoro::Task<std::optional<QString>> saving = saveCreationArchive(api, std::move(messageId), title(), origin);
  const std::optional<QString> message = co_await std::move(saving);
  if (!self) co_return;
  downloading_ = false;
  emit downloadingChanged();
  if (message) emit snack(*message);
}

void CreationPreviewController::copyPage() {
  if (!creation_) return;
  putOnClipboard(creationDocument(*creation_, previewApiBase(chat_ ? &chat_->api() : api_),
                                  AppLocalizations::of().localeName(), false));
  emit snack(AppLocalizations::of().codeCopied());
}

void CreationPreviewController::copyFile() {
  putOnClipboard(shownContent());
  emit snack(AppLocalizations::of().workspaceFileCopied());
}

void CreationPreviewController::openInBrowser() {
  if (!creation_) return;
  const QString document = creationDocument(*creation_, previewApiBase(chat_ ? &chat_->api() : api_),
                                            AppLocalizations::of().localeName());
  [](QPointer<CreationPreviewController> self, QString page, QString name) -> QCoro::Task<> {
    QCoro::Task<bool> opening = openCreationInBrowser(std::move(page), std::move(name));
    const bool opened = co_await std::move(opening);
    if (!opened && self) emit self->snack(AppLocalizations::of().previewOpenInBrowserFailed());
  }(this, document, fileSlug(title()));
}

void CreationPreviewController::linkRefused() { emit snack(AppLocalizations::of().previewLinksDisabled()); }

}  // namespace tavro
