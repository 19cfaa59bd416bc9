/*
 * Follows one app's upload key in the store-build controller and runs the actions on it. Any
 * change of controller, app id or controller data leads to `refresh`, which keeps a copy of the
 * key and signals only when it differs. `generate` stays busy through the request and the dialog
 * after it, until the screen calls `createdDialogClosed`. Downloads go through the free function
 * `downloadKeystore`, which needs no section object.
 */
#include "store_builds/keystore_section_controller.h"

#include <qcoro/qcorosignal.h>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/build_views.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

using namespace storebuild;

namespace {
const AppLocalizations& keyCatalog() { return *L10n::instance()->l10n(); }
void tellKey(const QString& message) { NoticeController::instance()->inform(message); }
bool keySilent(const ApiException& e) { return e.statusCode() == 401 || e.statusCode() == 419; }
}  // namespace

QCoro::Task<> downloadKeystore(QPointer<StoreBuildController> controller, QString appId, QPointer<QObject> owner) {
  if (!controller) co_return;
  try {
    auto ask = controller->keystoreDownloadUrl(appId);
    const QUrl address = co_await std::move(ask);
    // The address is not opened once the owner is gone, and a refusal is then not told either.
    if (!owner) co_return;
    auto open = openBuildLink(address.toString());
    const bool opened = co_await std::move(open);
    if (opened && owner) tellKey(keyCatalog().storeBuildDownloadOpened());
  } catch (const ApiException& refused) {
    if (owner && !keySilent(refused)) tellKey(keyCatalog().downloadFailed(buildApiErrorText(keyCatalog(), refused)));
  }
}

KeystoreSectionController::KeystoreSectionController(QObject* parent) : QObject(parent) {
  // `originText` is worded on each read, so a language switch only needs the notification.
  connect(L10n::instance(), &L10n::languageChanged, this, &KeystoreSectionController::keyChanged);
}

void KeystoreSectionController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  // Dropping the old connection keeps a former controller from triggering refreshes here.
  disconnect(changes_);
  controller_ = controller;
  if (controller) changes_ = connect(controller, &StoreBuildController::changed, this, &KeystoreSectionController::refresh);
  emit targetChanged();
  refresh();
}

void KeystoreSectionController::setAppId(const QString& appId) {
  if (appId_ == appId) return;
  appId_ = appId;
  emit targetChanged();
  refresh();
}

void KeystoreSectionController::refresh() {
  std::optional<BuildKeystore> key;
  // No controller, an unknown app and an app without a key all leave `key` empty, which shows the
  // section without a key.
  if (controller_)
    if (const auto app = controller_->app(appId_)) key = app->keystore();
  // The controller's `changed` can fire for reasons unrelated to this key; comparing first spares
  // the view those updates.
  if (key == key_) return;
  key_ = key;
  emit keyChanged();
}

QString KeystoreSectionController::originText() const {
  if (!key_) return {};
  const AppLocalizations& l10n = keyCatalog();
  // The date is optional: with one, the text names it; without one, the short wording is used.
  if (key_->createdAt()) {
    const QString date = buildDate(l10n, *key_->createdAt());
    return key_->imported() ? l10n.storeBuildKeyImported(date) : l10n.storeBuildKeyGenerated(date);
  }
  return key_->imported() ? l10n.storeBuildKeyImportedShort() : l10n.storeBuildKeyGeneratedShort();
}

void KeystoreSectionController::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged();
}

QCoro::Task<> KeystoreSectionController::generate(bool replace) {
  if (busy_ || !controller_) co_return;
  QPointer<KeystoreSectionController> self(this);
  setBusy(true);
  try {
    auto create = controller_->generateKeystore(appId_, replace);
    co_await std::move(create);
    if (self) {
      // The wait is connected before the dialog is requested, so an answer given during the emit
      // is not lost.
      auto closed = qCoro(this, &KeystoreSectionController::createdDialogDone);
      emit createdDialogRequested();
      co_await std::move(closed);
    }
  } catch (const ApiException& refused) {
    if (self && !keySilent(refused)) tellKey(buildApiErrorText(keyCatalog(), refused));
  }
  // Reached after success and after a refusal, so a failed creation does not leave the section
  // busy.
  if (self) setBusy(false);
}

void KeystoreSectionController::requestGenerate(bool replace) { generate(replace); }

void KeystoreSectionController::requestDownload() { downloadKeystore(controller_, appId_, this); }

void KeystoreSectionController::createdDialogClosed(bool download) {
  // Releases the waiting `generate` first; the download then runs on its own and does not prolong
  // busy.
  emit createdDialogDone();
  if (download) requestDownload();
}

// Both answers ask for a replacement of the existing key; any other answer, an empty one included,
// changes nothing.
void KeystoreSectionController::replaceAnswered(const QString& answer) {
  if (answer == QLatin1String("generate")) requestGenerate(true);
  else if (answer == QLatin1String("import")) emit importRequested(true);
}

void KeystoreSectionController::importClosed(bool imported) {
  if (imported) tellKey(keyCatalog().storeBuildKeyImportedDone());
}

}  // namespace tavro

#include "moc_keystore_section_controller.cpp"
