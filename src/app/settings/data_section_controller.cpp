/*
 * Runs the data page's long operations as coroutines: exporting the account's archive, deleting
 * the conversations and opening a site page. The invokable methods start a task and return at
 * once, and outcomes reach the person through the notice controller. Each task holds a guarded
 * pointer to the controller, because the page may be gone when a wait ends. Only the export has a
 * busy flag.
 */
#include "settings/data_section_controller.h"

#include <QLoggingCategory>
#include <QQuickItem>

#include "api/account_api.h"
#include "api/api_exception.h"
#include "chat/conversation_opener.h"
#include "l10n/app_localizations.h"
#include "services/notice_controller.h"
#include "services/session_controller.h"
#include "settings/settings_chat_seam.h"
#include "util/clock.h"
#include "util/file_export.h"
#include "services/site_pages.h"

namespace tavro {

namespace {
Q_LOGGING_CATEGORY(lcSettings, "tavro.settings")
}

DataSectionController::DataSectionController(QObject* parent) : QObject(parent) {}

void DataSectionController::setSession(SessionController* session) {
  if (session_ == session) return;
  session_ = session;
  emit sessionChanged();
}

void DataSectionController::setOpener(ConversationOpener* opener) {
  if (opener_ == opener) return;
  opener_ = opener;
  emit openerChanged();
}

QString DataSectionController::exportFileName(const QDate& date) {
  return QStringLiteral("tavro-export-") + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip");
}

// The row is turned into an origin before the task starts, so the item itself is not held across
// the download.
void DataSectionController::exportData(QQuickItem* row) {
  if (exporting_) return;
  (void)exportTask(originOf(row));
}

QCoro::Task<> DataSectionController::exportTask(std::optional<QRectF> origin) {
  // The flag is tested again because exportTask is public and can be called without going through
  // exportData.
  if (exporting_ || !session_) co_return;
  QPointer<DataSectionController> self(this);
  exporting_ = true;
  emit exportingChanged();
  try {
    QCoro::Task<QByteArray> download = AccountApi(session_->api()).exportData();
    const QByteArray bytes = co_await std::move(download);
    // The whole archive is there: only now is anything written.
    const FileSaver saver = fileSaver();
    // The date is read after the download, so an export that runs past midnight carries the later
    // day.
    QCoro::Task<SaveResult> saving = saver(bytes, exportFileName(tavroNow().date()), QStringLiteral("application/zip"), origin);
    const SaveResult result = co_await std::move(saving);
    if (self) {
      // A save that names its path and a started download each have their own message; any other
      // result ends without a notice.
      if (result.outcome == SaveOutcome::saved && result.path)
        NoticeController::instance()->inform(AppLocalizations::of().fileSaved(*result.path));
      else if (result.outcome == SaveOutcome::downloaded)
        NoticeController::instance()->inform(AppLocalizations::of().downloadStarted());
    }
  } catch (const ApiException& error) {
    if (self)
      NoticeController::instance()->reportRefusal(
          error, [](const ApiException& refused) { return AppLocalizations::of().exportFailed(refused.message()); });
  } catch (const std::exception& error) {
    // The log line is written even when the page has gone; the notice needs the page.
    qCWarning(lcSettings).noquote() << "Export impossible :" << error.what();
    if (self) NoticeController::instance()->inform(AppLocalizations::of().exportFailed(AppLocalizations::of().noteError()));
  }
  // Reached after success and after both handled failures, so the row becomes usable again in each
  // case.
  if (self) {
    exporting_ = false;
    emit exportingChanged();
  }
}

void DataSectionController::deleteAll() { (void)deleteAllTask(); }

QCoro::Task<> DataSectionController::deleteAllTask() {
  if (!opener_) co_return;
  QPointer<DataSectionController> self(this);
  QCoro::Task<> deleting = settings_chat::deleteAllConversations(opener_);
  // The wrapper words a refusal and yields a bool, so the success notice below depends on that
  // result.
  QCoro::Task<bool> reporting = NoticeController::instance()->reportFailure(
      std::move(deleting), self.data(),
      [](const ApiException& refused) { return AppLocalizations::of().actionFailed(refused.message()); });
  const bool done = co_await std::move(reporting);
  if (done && self) NoticeController::instance()->inform(AppLocalizations::of().allConversationsDeleted());
}

void DataSectionController::openSitePage(const QString& path) {
  // Page and pointer are parameters, not captures: parameters are copied into the coroutine's
  // frame, while captures would die with the temporary lambda at the end of this statement, before
  // a suspended task resumes.
  [](QString page, QPointer<DataSectionController> self) -> QCoro::Task<> {
    // The qualification is needed, since the plain name would find this class's own method.
    QCoro::Task<bool> opening = tavro::openSitePage(page);
    const bool opened = co_await std::move(opening);
    if (!opened && self) NoticeController::instance()->inform(AppLocalizations::of().linkOpenFailed(sitePageAddress(page).toString()));
  }(path, QPointer<DataSectionController>(this));
}

}  // namespace tavro

#include "moc_data_section_controller.cpp"
