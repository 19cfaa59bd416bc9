/*
 * Carries out the remedies offered by the checklist, such as linking an account, uploading an icon
 * or making a keystore. runChecklistAction() picks a branch by the action's key, awaits its
 * dialogs and controller calls, and has the app checked again where the branch asks for it. A wait
 * may outlast the view, so context.alive() is tested before the controller is used after one.
 * linkAccount() lets an ApiException pass to its caller, while pickAndUploadIcon() handles a
 * refused upload itself.
 */
#include "store_builds/checklist_actions.h"

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "services/notice_controller.h"
#include "store_builds/app_wizard_rules.h"
#include "store_builds/store_build_texts.h"

namespace tavro {

using namespace storebuild;

namespace {

// Dereferences without a test: an L10n instance with a catalogue must exist before an action has
// anything to tell.
const AppLocalizations& actionsCatalog() { return *L10n::instance()->l10n(); }

void tellAction(const QString& message) { NoticeController::instance()->inform(message); }

// These two give tasks of the same types as the context's dialogs, so that an unset hook can be
// awaited like a set one; an account form that is not there counts as cancelled.
QCoro::Task<std::optional<StoreAccount>> noLinkedAccount() { co_return std::nullopt; }
QCoro::Task<> nothingOpened() { co_return; }

// Links a new account of the store and puts it on the app unless the app
// already has one of that store; false when nothing was linked.
QCoro::Task<bool> linkAccount(ChecklistContext context, QString appId, BuildApp first, StoreKind kind) {
  auto form = context.addAccount ? context.addAccount(kind) : noLinkedAccount();
  const std::optional<StoreAccount> account = co_await std::move(form);
  if (!account || !context.alive()) co_return false;
  // Read afresh, as the app may have changed while the form was open; the earlier copy serves only
  // when the controller no longer has the record.
  const BuildApp app = context.controller->app(appId).value_or(first);
  BuildAppDraft draft = BuildAppDraft::fromApp(app);
  std::optional<QString>& slot = kind == StoreKind::google ? draft.googleAccountId : draft.appleAccountId;
  if (!slot || slot->isEmpty()) slot = account->id();
  // The app is saved even if its slot was already filled, and the answer is still true, because an
  // account was linked.
  auto save = context.controller->saveApp(draft, appId);
  co_await std::move(save);
  co_return true;
}

}  // namespace

bool checklistActionCallsServer(const QString& action) {
  return action == QLatin1String("register_bundle_id") || action == QLatin1String("create_keystore") ||
         action == QLatin1String("check_account");
}

// Checks of one store share its account: "google_app" leads to the same id as "google_account". An
// empty result means a key tied to no store or an app without that account, and the caller then
// has nothing to check.
std::optional<QString> checklistAccountFor(const BuildApp& app, const QString& key) {
  if (key == QLatin1String("google_account") || key == QLatin1String("google_app")) return app.googleAccountId();
  if (key == QLatin1String("apple_account") || key == QLatin1String("apple_bundle_id") ||
      key == QLatin1String("apple_app"))
    return app.appleAccountId();
  return std::nullopt;
}

QString iconProblemText(const AppLocalizations& l10n, IconProblem problem) {
  switch (problem) {
    case IconProblem::format: return l10n.storeBuildIconFormat();
    case IconProblem::tooSmall: return l10n.storeBuildIconTooSmall();
    case IconProblem::unreadable: return l10n.storeBuildIconUnreadable();
  }
  return {};
}

StoreAppGuideValues storeAppGuideValues(const BuildApp& app, StoreKind store, const QString& interfaceLanguage) {
  // Three sources are tried in turn: the name for the app's locale, the name for the interface
  // language, and last the interface language's code itself, so the guide has something to show
  // even for a code without a known name.
  QString language = app.locale() ? listingLanguageName(*app.locale()) : QString();
  if (language.isEmpty()) language = listingLanguageName(interfaceLanguage);
  if (language.isEmpty()) language = interfaceLanguage;
  const std::optional<QString>& id = store == StoreKind::google ? app.androidPackage() : app.iosBundleId();
  return {app.name(), language, id.value_or(QString())};
}

// False comes back only when an ApiException reaches this function. True does not prove that
// anything was done: a cancelled dialog, an unknown action, a missing app and an icon upload that
// was refused give it too.
QCoro::Task<bool> runChecklistAction(ChecklistContext context, QString appId, QString action,
                                     std::optional<QString> key, std::function<QCoro::Task<>()> onEditApp) {
  if (!context.alive()) co_return true;
  const std::optional<BuildApp> found = context.controller->app(appId);
  if (!found) co_return true;
  try {
    bool checkAgain = false;
    if (action == QLatin1String("add_google_account") || action == QLatin1String("add_apple_account")) {
      const StoreKind kind = action == QLatin1String("add_google_account") ? StoreKind::google : StoreKind::apple;
      auto link = linkAccount(context, appId, *found, kind);
      checkAgain = co_await std::move(link);
    } else if (action == QLatin1String("upload_icon")) {
      auto upload = pickAndUploadIcon(context, appId);
      checkAgain = (co_await std::move(upload)).has_value();
    } else if (action == QLatin1String("edit_app")) {
      // The caller's own editor goes before the context's wizard; with neither set, nothing opens.
      // This branch asks for no second check.
      auto edit = onEditApp ? onEditApp() : context.openWizard ? context.openWizard(appId) : nothingOpened();
      co_await std::move(edit);
    } else if (action == QLatin1String("check_account")) {
      const std::optional<QString> account = checklistAccountFor(*found, key.value_or(QString()));
      if (account && !account->isEmpty()) {
        auto check = context.controller->checkAccount(*account);
        co_await std::move(check);
        checkAgain = true;
      }
    } else if (action == QLatin1String("create_keystore")) {
      auto generate = context.controller->generateKeystore(appId);
      co_await std::move(generate);
      // The view may have gone while the keystore was being made; then the dialog is left out.
      if (context.alive()) {
        auto dialog = context.showKeystoreCreated ? context.showKeystoreCreated(appId) : nothingOpened();
        co_await std::move(dialog);
      }
      checkAgain = true;
    } else if (action == QLatin1String("register_bundle_id")) {
      auto reg = context.controller->registerBundleId(appId);
      co_await std::move(reg);
    } else if (action == QLatin1String("create_google_app") || action == QLatin1String("create_apple_app")) {
      const StoreKind store = action == QLatin1String("create_google_app") ? StoreKind::google : StoreKind::apple;
      auto guide = context.showCreateStoreApp ? context.showCreateStoreApp(*found, store) : nothingOpened();
      co_await std::move(guide);
      checkAgain = true;
    }
    // The second check stays inside the try, so its refusal is told in the same way as a refusal
    // of the action itself.
    if (checkAgain && context.alive()) {
      auto check = context.controller->check(appId);
      co_await std::move(check);
    }
  } catch (const ApiException& refused) {
    // Status 401 and 419 bring no notice from here, but the caller still gets false.
    if (context.alive() && refused.statusCode() != 401 && refused.statusCode() != 419)
      tellAction(buildApiErrorText(actionsCatalog(), refused));
    co_return false;
  }
  co_return true;
}

// Returns the bytes that were sent, after any resizing. Nothing comes back when the pick was
// cancelled, the picture could not be used, the upload was refused or the view went away before
// sending.
QCoro::Task<std::optional<QByteArray>> pickAndUploadIcon(ChecklistContext context, QString appId) {
  if (!buildFilePicker) co_return std::nullopt;
  auto pick = buildFilePicker(BuildFileKind::image);
  const std::optional<BuildPickedFile> picked = co_await std::move(pick);
  if (!picked || !context.alive()) co_return std::nullopt;
  auto prepare = prepareIcon(picked->bytes);
  const PreparedIcon icon = co_await std::move(prepare);
  if (!context.alive()) co_return std::nullopt;
  if (icon.problem) {
    tellAction(iconProblemText(actionsCatalog(), pickedIconProblem(*icon.problem, picked->name)));
    co_return std::nullopt;
  }
  const std::optional<ImageInfo> info = imageInfo(picked->bytes);
  // The declared type has to match the bytes sent. A resized icon goes out as PNG whatever was
  // picked; an untouched one is judged by its original bytes, with JPEG for everything not
  // recognised as PNG. So a JPEG is sent as icon.jpg if left alone and as icon.png once resized.
  const bool png = icon.resized || (info && info->format == QLatin1String("png"));
  BuildUpload upload;
  upload.fileName = png ? QStringLiteral("icon.png") : QStringLiteral("icon.jpg");
  upload.contentType = png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg");
  upload.content = icon.bytes;
  try {
    auto send = context.controller->uploadIcon(appId, upload);
    co_await std::move(send);
  } catch (const ApiException& refused) {
    // The refusal ends here and the caller sees only an empty result, so runChecklistAction()
    // starts no second check after it.
    if (context.alive() && refused.statusCode() != 401 && refused.statusCode() != 419)
      tellAction(buildApiErrorText(actionsCatalog(), refused));
    co_return std::nullopt;
  }
  // The upload has succeeded by now, so the bytes are returned even if the view is gone; only the
  // notice depends on it.
  if (context.alive())
    tellAction(icon.resized ? actionsCatalog().storeBuildIconAdjusted() : actionsCatalog().storeBuildIconSaved());
  co_return icon.bytes;
}

}  // namespace tavro
