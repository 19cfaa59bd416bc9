/*
 * Holds the import form between picking a key file and sending it. `pick` keeps the bytes of an
 * accepted file, and `submit` checks the input, uploads through the store-build controller and
 * ends in `imported` or an error text. One `formChanged` signal covers the form's properties, so
 * each step sets its fields first and then emits.
 */
#include "store_builds/keystore_import_controller.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "store_builds/build_files.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

using namespace storebuild;

namespace {
const AppLocalizations& importCatalog() { return *L10n::instance()->l10n(); }
// These two statuses end the submission without an error text in the sheet.
bool importSilent(const ApiException& e) { return e.statusCode() == 401 || e.statusCode() == 419; }
}  // namespace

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
  // Without an installed file picker the request does nothing.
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
    // The name already shows the new file, so the bytes of an earlier pick must go too; otherwise
    // `submit` would send a file other than the one named.
    bytes_.clear();
    fileError_ = importCatalog().storeBuildKeyFileInvalid();
  }
  emit formChanged();
}

QCoro::Task<> KeystoreImportController::submit(QString storePassword, QString keyPassword, QString alias) {
  // Not trimmed: blanks are a password too.
  passwordError_ = storePassword.isEmpty() ? importCatalog().storeBuildKeyPasswordRequired() : QString();
  // A rejected file keeps its own message; "required" appears only when nothing was picked.
  if (bytes_.isEmpty() && fileError_.isEmpty()) fileError_ = importCatalog().storeBuildFileRequired();
  emit formChanged();
  // Both field errors are worked out before this point, so the person sees them together. A second
  // submit during an upload stops here.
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
    // The sheet can be destroyed while the upload runs, so members are used only after this check.
    if (!self) co_return;
    busy_ = false;
    emit formChanged();
    emit imported();
  } catch (const ApiException& refused) {
    if (!self) co_return;
    if (!importSilent(refused))
      submitError_ = refused.statusCode() == 422 ? importCatalog().storeBuildKeyImportFailed()
                                                 : buildApiErrorText(importCatalog(), refused);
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

#include "moc_keystore_import_controller.cpp"
