/*
 * Downloads a creation's zip, hands it to the file saver and tells the person how it went.
 * Refusals by the service leave the inner coroutine as ApiException and are reported by the outer
 * one through reportFailure, while other failures are told on the spot.
 */
#include "publishing/creation_archive.h"

#include "api/api_client.h"
#include "api/api_exception.h"
#include "api/message_api.h"
#include "l10n/app_localizations.h"
#include "services/notice_controller.h"
#include "util/file_export.h"
#include "util/logging.h"

namespace tavro {

namespace {

// Throws ApiException; tells the other outcomes itself.
QCoro::Task<> fetchArchive(ApiClient* api, QString messageId, QString name, std::optional<QRectF> origin) {
  const AppLocalizations& l10n = AppLocalizations::of();
  std::optional<QString> message;
  try {
    // Thrown inside the try so that a missing client ends in the general failure message below.
    if (!api) throw std::runtime_error("no client");
    MessageApi messages(*api);
    QCoro::Task<QByteArray> fetching = messages.creationZip(messageId);
    QByteArray bytes = co_await std::move(fetching);
    QCoro::Task<SaveResult> saving = fileSaver()(std::move(bytes), name, QStringLiteral("application/zip"), origin);
    const SaveResult saved = co_await std::move(saving);
    if (saved.outcome == SaveOutcome::saved && saved.path)
      message = l10n.fileSaved(*saved.path);
    else if (saved.outcome == SaveOutcome::downloaded)
      message = l10n.downloadStarted();
  } catch (const ApiException&) {
    // Caught first so that a refusal reaches the caller's handler, which shows the refusal's own
    // message instead of the general one.
    throw;
  } catch (const std::exception& error) {
    qCWarning(lcChat) << "archive non enregistrée:" << error.what();
    message = l10n.downloadFailed(l10n.noteError());
  }
  // Still empty for outcomes without a branch above and for a saved file without a path, so
  // nothing is shown then.
  if (message) NoticeController::instance()->inform(*message);
}

}  // namespace

QCoro::Task<> saveCreationArchive(ApiClient* api, QString messageId, QString title, std::optional<QRectF> origin,
                                  QPointer<QObject> owner) {
  NoticeController* notices = NoticeController::instance();
  QCoro::Task<> fetching = fetchArchive(api, std::move(messageId), fileSlug(title) + QStringLiteral(".zip"), origin);
  QCoro::Task<bool> reporting =
      notices->reportFailure(std::move(fetching), std::move(owner), [](const ApiException& error) {
        return AppLocalizations::of().downloadFailed(error.message());
      });
  co_await std::move(reporting);
}

}  // namespace tavro
