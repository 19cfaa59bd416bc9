/*
 * Collects and checks what is needed to link a store account, then sends it: a key file with two
 * ids for Apple, a service-account JSON for Google. `pick` feeds `takeFile`, which keeps bytes
 * only from a file that passes the store's check, and `submit` reads those bytes and ends in
 * `added` or a refusal text. `close` marks the form as finished; results that arrive later are
 * dropped. Field changes are announced through the one `changed` signal.
 */
#include "store_builds/store_account_form_controller.h"

#include <QRegularExpression>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

namespace storebuild {

// Filters while the person types: "ab-12cd 34ef56" loses the dash and the blank, stops after ten
// characters and becomes "AB12CD34EF". Only ASCII counts, so accented letters and other scripts'
// digits are dropped.
QString keyIdInput(const QString& text) {
  QString kept;
  for (const QChar c : text) {
    const bool ascii = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    if (ascii && kept.size() < 10) kept.append(c);
  }
  return kept.toUpper();
}

bool validKeyId(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{10}$"));
  return pattern.match(text.trimmed()).hasMatch();
}

// Expects hexadecimal groups of 8-4-4-4-12 in either case; blanks around the text are ignored here
// and trimmed again on sending.
bool validIssuerId(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(
      "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  return pattern.match(text.trimmed()).hasMatch();
}

QString accountRefusalText(const AppLocalizations& l10n, const ApiException& error, StoreKind store) {
  // Only a refusal of the account data gets the store's own wording; other errors take the general
  // text.
  if (!error.hasCode("account_invalid") && error.statusCode() != 422) return buildApiErrorText(l10n, error);
  QString detail;
  const Json& member = field(error.body(), "detail");
  // The detail comes from the first source that has one: a string in the body, another non-null
  // value as text, then the first message of the first field error. With none, the base text
  // stands alone.
  if (member.is_string()) detail = QString::fromStdString(member.get<std::string>());
  else if (!member.is_null()) detail = textForm(member);
  if (detail.isEmpty() && !error.fieldErrors().empty() && !error.fieldErrors().front().second.isEmpty())
    detail = error.fieldErrors().front().second.first();
  const QString base =
      store == StoreKind::apple ? l10n.storeBuildAccountRefusedApple() : l10n.storeBuildAccountRefusedGoogle();
  if (detail.isEmpty()) return base;
  return base + QStringLiteral("\n\n") + l10n.storeBuildAccountRefusedDetail(detail);
}

}  // namespace storebuild

using namespace storebuild;

namespace {
const AppLocalizations& formCatalog() { return *L10n::instance()->l10n(); }
}  // namespace

StoreAccountFormController::StoreAccountFormController(QObject* parent) : QObject(parent) {}

StoreAccountFormController::~StoreAccountFormController() { close(); }

void StoreAccountFormController::setController(StoreBuildController* controller) {
  if (controller_ == controller) return;
  controller_ = controller;
  emit controllerChanged();
}

QString StoreAccountFormController::storeKey() const { return store_ == StoreKind::apple ? "apple" : "google"; }

void StoreAccountFormController::setStoreKey(const QString& key) {
  // Any key other than "google" selects Apple.
  const StoreKind store = key == QLatin1String("google") ? StoreKind::google : StoreKind::apple;
  if (store == store_) return;
  store_ = store;
  changed();
}

void StoreAccountFormController::setIssuerId(const QString& text) {
  if (text == issuerId_) return;
  issuerId_ = text;
  changed();
}

QString StoreAccountFormController::editKeyId(const QString& text) {
  const QString kept = keyIdInput(text);
  if (kept != keyId_) {
    keyId_ = kept;
    changed();
  }
  // Returned even when nothing changed, so the field can replace a rejected character with the
  // kept text.
  return kept;
}

void StoreAccountFormController::close() {
  closed_ = true;
  // Overwritten before release, so the key does not linger in freed memory.
  bytes_.fill('\0');
  bytes_.clear();
}

void StoreAccountFormController::pick() { pickTask(); }

QCoro::Task<> StoreAccountFormController::pickTask() {
  QPointer<StoreAccountFormController> self(this);
  const BuildFileKind kind = store_ == StoreKind::apple ? BuildFileKind::appleKey : BuildFileKind::serviceAccount;
  QCoro::Task<std::optional<BuildPickedFile>> picking = buildFilePicker(kind);
  std::optional<BuildPickedFile> picked = co_await std::move(picking);
  // A cancelled picker leaves the form as it was, including a file chosen earlier.
  if (!self || closed_ || !picked) co_return;
  takeFile(*picked);
  picked->bytes.fill('\0');
}

void StoreAccountFormController::takeFile(const BuildPickedFile& file) {
  if (closed_) return;
  refusal_.clear();
  // The earlier file goes before the new one is judged, so after a rejected pick there is nothing
  // to send.
  bytes_.fill('\0');
  bytes_.clear();
  fileName_ = file.name;
  const AppLocalizations& l10n = formCatalog();
  if (store_ == StoreKind::apple) {
    // Both the name and the content must fit an Apple key; the Google branch judges by content
    // alone.
    if (accepts(BuildFileKind::appleKey, file.name) && looksLikeAppleKey(file.bytes)) {
      fileError_.clear();
      bytes_ = file.bytes;
      // The id found in the file name only fills an empty field; one already typed stays.
      if (const std::optional<QString> id = keyIdFromFileName(file.name); id && keyId_.trimmed().isEmpty())
        keyId_ = *id;
    } else {
      fileError_ = l10n.storeBuildAppleKeyFileInvalid();
    }
  } else {
    // The address shown follows the file: an unreadable one clears it along with the bytes.
    const std::optional<ServiceAccountInfo> info = readServiceAccount(file.bytes);
    clientEmail_ = info ? info->clientEmail : QString();
    if (info) bytes_ = file.bytes;
    fileError_ = info ? QString() : l10n.storeBuildGoogleJsonInvalid();
  }
  changed();
}

void StoreAccountFormController::submit() { submitTask(); }

QCoro::Task<> StoreAccountFormController::submitTask() {
  const AppLocalizations& l10n = formCatalog();
  bool valid = true;
  // The two ids exist only for Apple, so a Google submission skips their checks.
  if (store_ == StoreKind::apple) {
    keyIdError_ = validKeyId(keyId_) ? QString() : l10n.storeBuildAppleKeyIdInvalid();
    issuerIdError_ = validIssuerId(issuerId_) ? QString() : l10n.storeBuildAppleIssuerIdInvalid();
    valid = keyIdError_.isEmpty() && issuerIdError_.isEmpty();
  }
  // Keeps the message of a rejected file instead of replacing it with "required".
  if (bytes_.isEmpty() && fileError_.isEmpty()) fileError_ = l10n.storeBuildFileRequired();
  changed();
  // Errors are shown before this gate, and a submit during a running one sends nothing.
  if (!valid || bytes_.isEmpty() || busy_ || !controller_ || closed_) co_return;
  busy_ = true;
  refusal_.clear();
  changed();

  QPointer<StoreAccountFormController> self(this);
  // The selected store can change during the wait; the copy keeps the refusal worded for the store
  // that was asked.
  const StoreKind store = store_;
  BuildUpload upload;
  upload.content = bytes_;
  // Result and error are held outside the try block, so one check after it covers both outcomes
  // before any member is touched.
  std::optional<StoreAccount> account;
  std::optional<ApiException> failure;
  try {
    if (store == StoreKind::apple) {
      upload.fileName = fileName_.isEmpty() ? QStringLiteral("AuthKey.p8") : fileName_;
      upload.contentType = QStringLiteral("application/octet-stream");
      QCoro::Task<StoreAccount> adding =
          controller_->addAppleAccount(issuerId_.trimmed(), keyId_.trimmed(), std::move(upload));
      account = co_await std::move(adding);
    } else {
      upload.fileName = fileName_.isEmpty() ? QStringLiteral("service-account.json") : fileName_;
      upload.contentType = QStringLiteral("application/json");
      QCoro::Task<StoreAccount> adding = controller_->addGoogleAccount(std::move(upload));
      account = co_await std::move(adding);
    }
  } catch (const ApiException& error) {
    failure = error;
  }
  if (!self || closed_) co_return;
  busy_ = false;
  // An error that ends the session gets no text in the form.
  if (failure && !failure->endsSession()) refusal_ = accountRefusalText(formCatalog(), *failure, store);
  changed();
  // Comes last, once busy is cleared and announced, so a handler that closes the form leaves
  // nothing here still to run on it.
  if (account) emit added(account->id(), account->label());
}

}  // namespace tavro

#include "moc_store_account_form_controller.cpp"
