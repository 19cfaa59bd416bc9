#include "store_builds/keystore_section_controller.h"

#include <qcoro/qcorosignal.h>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/build_files.h"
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
    if (!owner) co_return;
    auto open = openBuildLink(address.toString());
    const bool opened = co_await std::move(open);
    if (opened && owner) tellKey(keyCatalog().storeBuildDownloadOpened());
  } catch (const ApiException& refused) {
    if (owner && !keySilent(refused)) tellKey(keyCatalog().downloadFailed(buildApiErrorText(keyCatalog(), refused)));
  }
}

// Section -----------------------------------------------------------------

KeystoreSectionController::KeystoreSectionController(QObject* parent) : QObject(parent) {
  connect(L10n::instance(), &L10n::languageChanged, this, &KeystoreSectionController::keyChanged);
}

void KeystoreSectionController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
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
  if (controller_)
    if (const auto app = controller_->app(appId_)) key = app->keystore();
  if (key == key_) return;
  key_ = key;
  emit keyChanged();
}

QString KeystoreSectionController::originText() const {
  if (!key_) return {};
  const AppLocalizations& l10n = keyCatalog();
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
      auto closed = qCoro(this, &KeystoreSectionController::createdDialogDone);
      emit createdDialogRequested();
      co_await std::move(closed);
    }
  } catch (const ApiException& refused) {
    if (self && !keySilent(refused)) tellKey(buildApiErrorText(keyCatalog(), refused));
  }
  if (self) setBusy(false);
}

void KeystoreSectionController::requestGenerate(bool replace) { generate(replace); }

void KeystoreSectionController::requestDownload() { downloadKeystore(controller_, appId_, this); }

void KeystoreSectionController::createdDialogClosed(bool download) {
  emit createdDialogDone();
  if (download) requestDownload();
}

void KeystoreSectionController::replaceAnswered(const QString& answer) {
  if (answer == QLatin1String("generate")) requestGenerate(true);
  else if (answer == QLatin1String("import")) emit importRequested(true);
}

void KeystoreSectionController::importClosed(bool imported) {
  if (imported) tellKey(keyCatalog().storeBuildKeyImportedDone());
}

// Import sheet --------------------------------------------------------------

KeystoreImportController::KeystoreImportController(QObject* parent) : QObject(parent) {}

void KeystoreImportController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  controller_ = controller;
  emit formChanged();
}

void KeystoreImportController::setTarget(const QString& appId, bool replace) {
  appId_ = appId;
  replace_ = replace;
  emit formChanged();
}

void KeystoreImportController::setHidePasswords(bool hide) {
  if (hidePasswords_ == hide) return;
  hidePasswords_ = hide;
  emit formChanged();
}

QCoro::Task<> KeystoreImportController::pick() {
  if (!buildFilePicker) co_return;
  QPointer<KeystoreImportController> self(this);
  auto picker = buildFilePicker(BuildFileKind::keystore);
  const std::optional<BuildPickedFile> picked = co_await std::move(picker);
  if (!picked || !self) co_return;
  fileName_ = picked->name;
  if (accepts(BuildFileKind::keystore, picked->name)) {
    bytes_ = picked->bytes;
    fileError_.clear();
  } else {
    bytes_.clear();
    fileError_ = keyCatalog().storeBuildKeyFileInvalid();
  }
  emit formChanged();
}

QCoro::Task<> KeystoreImportController::submit(QString storePassword, QString keyPassword, QString alias) {
  // Not trimmed: blanks are a password too.
  passwordError_ = storePassword.isEmpty() ? keyCatalog().storeBuildKeyPasswordRequired() : QString();
  if (bytes_.isEmpty() && fileError_.isEmpty()) fileError_ = keyCatalog().storeBuildFileRequired();
  emit formChanged();
  if (!passwordError_.isEmpty() || bytes_.isEmpty() || busy_ || !controller_) co_return;
  QPointer<KeystoreImportController> self(this);
  busy_ = true;
  submitError_.clear();
  emit formChanged();
  BuildUpload key;
  key.fileName = fileName_.isEmpty() ? QStringLiteral("upload.p12") : fileName_;
  key.content = bytes_;
  key.contentType = QStringLiteral("application/x-pkcs12");
  try {
    auto send = controller_->importKeystore(appId_, alias, keyPassword, key, replace_, storePassword);
    co_await std::move(send);
    if (!self) co_return;
    busy_ = false;
    emit formChanged();
    emit imported();
  } catch (const ApiException& refused) {
    if (!self) co_return;
    if (!keySilent(refused))
      submitError_ = refused.statusCode() == 422 ? keyCatalog().storeBuildKeyImportFailed()
                                                 : buildApiErrorText(keyCatalog(), refused);
    busy_ = false;
    emit formChanged();
  }
}

void KeystoreImportController::requestPick() { pick(); }

void KeystoreImportController::requestSubmit(const QString& storePassword, const QString& keyPassword,
                                             const QString& alias) {
  submit(storePassword, keyPassword, alias);
}

}  // namespace tavro
