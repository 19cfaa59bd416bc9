/*
 * Turns status enums and string codes into catalog texts. Strings that come as keys (failure
 * codes, checklist keys, actions) are found by scanning constant tables whose rows point at
 * catalog getters, while enums go through switches. A key without a row gives a generic text, the
 * caller's own text or nullopt, so a new key never stops a screen from being drawn. The headline
 * of a failed build and the one-line API error both take their words from buildErrorText, so a
 * failure reads the same in each. Nothing is kept between calls.
 */
#include "store_builds/store_build_texts.h"

#include <QLocale>

#include "api/api_exception.h"
#include "chat/creation_texts.h"
#include "l10n/app_localizations.h"

namespace tavro::storebuild {

namespace {

using Action = BuildErrorAction;
using Getter = QString (AppLocalizations::*)() const;

// Holds pointers to catalog getters instead of strings, so the table can be built before any
// catalog exists and the language is that of the catalog passed to each call.
struct ErrorRow {
  const char* code;
  Getter title;
  Getter body;
  // With nullopt the failure is explained but no remedy is offered, as for quota_exceeded.
  std::optional<Action> action;
};

// Each code may stand here once, since the scan stops at the first match. Adding a row also
// changes buildApiErrorText, which then shows these texts in place of the exception's own message.
// build_failed and cancelled borrow their titles from the build headlines, so rewording those
// headlines changes these failures too.
const ErrorRow kErrorRows[] = {
    {"source_missing", &AppLocalizations::storeBuildErrSourceMissingTitle,
     &AppLocalizations::storeBuildErrSourceMissingHelp, std::nullopt},
    {"icon_missing", &AppLocalizations::storeBuildErrIconMissingTitle, &AppLocalizations::storeBuildErrIconMissingHelp,
     Action::settings},
    {"quota_exceeded", &AppLocalizations::storeBuildErrQuotaTitle, &AppLocalizations::storeBuildErrQuotaHelp,
     std::nullopt},
    {"account_invalid", &AppLocalizations::storeBuildErrAccountInvalidTitle,
     &AppLocalizations::storeBuildErrAccountInvalidHelp, Action::accounts},
    {"google_app_missing", &AppLocalizations::storeBuildErrGoogleAppMissingTitle,
     &AppLocalizations::storeBuildErrGoogleAppMissingHelp, Action::createGoogleApp},
    {"google_permission_denied", &AppLocalizations::storeBuildErrGooglePermissionTitle,
     &AppLocalizations::storeBuildErrGooglePermissionHelp, Action::accounts},
    {"google_version_code_used", &AppLocalizations::storeBuildErrVersionCodeTitle,
     &AppLocalizations::storeBuildErrVersionCodeHelp, Action::retry},
    {"apple_app_missing", &AppLocalizations::storeBuildErrAppleAppMissingTitle,
     &AppLocalizations::storeBuildErrAppleAppMissingHelp, Action::createAppleApp},
    {"apple_bundle_id_missing", &AppLocalizations::storeBuildErrBundleIdTitle,
     &AppLocalizations::storeBuildErrBundleIdHelp, Action::registerBundleId},
    {"apple_permission_denied", &AppLocalizations::storeBuildErrApplePermissionTitle,
     &AppLocalizations::storeBuildErrApplePermissionHelp, Action::accounts},
    {"signing_failed", &AppLocalizations::storeBuildErrSigningTitle, &AppLocalizations::storeBuildErrSigningHelp,
     Action::retry},
    {"build_failed", &AppLocalizations::storeBuildHeadlineFailed, &AppLocalizations::storeBuildErrBuildHelp,
     Action::retry},
    {"upload_failed", &AppLocalizations::storeBuildErrUploadTitle, &AppLocalizations::storeBuildErrUploadHelp,
     Action::retry},
    {"publish_failed", &AppLocalizations::storeBuildErrPublishTitle, &AppLocalizations::storeBuildErrPublishHelp,
     Action::retry},
    {"timeout", &AppLocalizations::storeBuildErrTimeoutTitle, &AppLocalizations::storeBuildErrTimeoutHelp,
     Action::retry},
    {"cancelled", &AppLocalizations::storeBuildHeadlineCancelled, &AppLocalizations::storeBuildErrCancelledHelp,
     Action::retry},
    {"runner_unavailable", &AppLocalizations::storeBuildErrRunnerUnavailableTitle,
     &AppLocalizations::storeBuildErrRunnerUnavailableHelp, Action::retry},
    {"runner_error", &AppLocalizations::storeBuildErrRunnerErrorTitle,
     &AppLocalizations::storeBuildErrRunnerErrorHelp, Action::retry},
    {"stack_unsupported", &AppLocalizations::storeBuildErrStackTitle, &AppLocalizations::storeBuildErrStackHelp,
     std::nullopt},
    {"account_required", &AppLocalizations::storeBuildGuestTitle, &AppLocalizations::storeBuildGuestBody,
     std::nullopt},
    {"build_disabled", &AppLocalizations::storeBuildDisabledTitle, &AppLocalizations::storeBuildDisabledBody,
     std::nullopt},
    {"account_in_use", &AppLocalizations::storeBuildErrAccountInUseTitle,
     &AppLocalizations::storeBuildErrAccountInUseHelp, std::nullopt},
};

// The match is exact and case-sensitive. Null stands both for an absent code and for one without a
// row; callers use it to choose their fallback. The pointer leads into the constant table and is
// not owned by the caller.
const ErrorRow* errorRowOf(const std::optional<QString>& code) {
  if (!code) return nullptr;
  for (const ErrorRow& row : kErrorRows)
    if (*code == QLatin1String(row.code)) return &row;
  return nullptr;
}

// One checklist key with its name and the advice for when the check does not pass.
struct CheckRow {
  const char* key;
  Getter title;
  // Read by checklistHint only when the item brings no detail of its own and its status is missing
  // or error.
  Getter hint;
};

// The getters need not be unique: both identifier checks share one hint, and the stack check
// reuses the help of the stack_unsupported failure. A change to such a catalog text shows in every
// place that uses it.
const CheckRow kCheckRows[] = {
    {"creation", &AppLocalizations::storeBuildCheckSource, &AppLocalizations::storeBuildCheckSourceHint},
    {"stack", &AppLocalizations::storeBuildCheckStack, &AppLocalizations::storeBuildErrStackHelp},
    {"icon", &AppLocalizations::storeBuildCheckIcon, &AppLocalizations::storeBuildCheckIconHint},
    {"android_package", &AppLocalizations::storeBuildCheckAndroidPackage,
     &AppLocalizations::storeBuildCheckIdentifierHint},
    {"keystore", &AppLocalizations::storeBuildKeyTitle, &AppLocalizations::storeBuildCheckKeystoreHint},
    {"google_account", &AppLocalizations::storeBuildCheckGoogleAccount,
     &AppLocalizations::storeBuildCheckGoogleAccountHint},
    {"google_app", &AppLocalizations::storeBuildCheckGoogleApp, &AppLocalizations::storeBuildCheckGoogleAppHint},
    {"ios_bundle_id", &AppLocalizations::storeBuildCheckIosBundleId,
     &AppLocalizations::storeBuildCheckIdentifierHint},
    {"apple_account", &AppLocalizations::storeBuildAppleAccount, &AppLocalizations::storeBuildCheckAppleAccountHint},
    {"apple_bundle_id", &AppLocalizations::storeBuildCheckBundleId, &AppLocalizations::storeBuildCheckBundleIdHint},
    {"apple_app", &AppLocalizations::storeBuildCheckAppleApp, &AppLocalizations::storeBuildCheckAppleAppHint},
};

// Null means the key has no row. checklistTitle and checklistHint must agree on that case, because
// the item's detail then moves from the hint to the title.
const CheckRow* checkRowOf(const QString& key) {
  for (const CheckRow& row : kCheckRows)
    if (key == QLatin1String(row.key)) return &row;
  return nullptr;
}

// Labels for the actions a checklist item can name. An action without a row gets no label at all,
// not a generic one.
const std::pair<const char*, Getter> kActionLabels[] = {
    {"upload_icon", &AppLocalizations::storeBuildActionUploadIcon},
    {"edit_app", &AppLocalizations::storeBuildActionEditApp},
    {"create_keystore", &AppLocalizations::storeBuildActionGenerateKey},
    {"add_google_account", &AppLocalizations::storeBuildActionAddGoogle},
    {"add_apple_account", &AppLocalizations::storeBuildActionAddApple},
    {"check_account", &AppLocalizations::storeBuildActionCheckAccount},
    {"create_google_app", &AppLocalizations::storeBuildActionCreateGoogleApp},
    {"register_bundle_id", &AppLocalizations::storeBuildActionRegisterBundleId},
    {"create_apple_app", &AppLocalizations::storeBuildActionCreateAppleApp},
};

}  // namespace

BuildErrorText buildErrorText(const AppLocalizations& l10n, const std::optional<QString>& code,
                              const std::optional<QString>& fallback) {
  // A known code wins over the fallback: "timeout" with the fallback "abc" gives the timeout title
  // and help with retry, and "abc" is dropped.
  if (const ErrorRow* row = errorRowOf(code)) return {(l10n.*row->title)(), (l10n.*row->body)(), row->action};
  // An unknown code "xyz" with the fallback "abc" gives the generic title, "abc" as the body and
  // no remedy. A fallback that is present but empty is still used as it is.
  return {l10n.storeBuildErrUnknownTitle(), fallback ? *fallback : l10n.storeBuildErrUnknownHelp(), std::nullopt};
}

QString buildApiErrorText(const AppLocalizations& l10n, const ApiException& error) {
  // Must be asked before buildErrorText, which always returns something: without this test an
  // error unrelated to store builds would read as the generic unknown failure instead of its own
  // message.
  if (!errorRowOf(error.code())) return error.message(l10n);
  const BuildErrorText text = buildErrorText(l10n, error.code());
  return text.title + QStringLiteral(". ") + text.body;
}

QString buildStatusText(const AppLocalizations& l10n, const StoreBuild& build) {
  switch (build.status()) {
    case BuildStatus::queued: return l10n.storeBuildStatusQueued();
    case BuildStatus::running: return l10n.storeBuildStatusRunning();
    case BuildStatus::succeeded: return l10n.storeBuildStatusSucceeded();
    // Only a failed build is asked whether it is partial; for the other statuses the flag has no
    // effect on the text.
    case BuildStatus::failed: return build.partial() ? l10n.storeBuildStatusPartial() : l10n.storeBuildStatusFailed();
    case BuildStatus::cancelled: return l10n.storeBuildStatusCancelled();
  }
  // Reached only by a value that no case takes. Leaving out a default label lets the compiler warn
  // when a new enumerator has no case; the other switches here follow the same pattern.
  return {};
}

std::pair<QString, QString> buildHeadline(const AppLocalizations& l10n, const StoreBuild& build) {
  switch (build.status()) {
    case BuildStatus::queued: return {l10n.storeBuildHeadlineQueued(), l10n.storeBuildHeadlineQueuedBody()};
    case BuildStatus::running: return {l10n.storeBuildHeadlineRunning(), l10n.storeBuildHeadlineRunningBody()};
    case BuildStatus::succeeded: return {l10n.storeBuildHeadlineSucceeded(), l10n.storeBuildHeadlineSucceededBody()};
    case BuildStatus::failed:
      // Tested before the error code, so a partial build gets its own sub-line and its code is not
      // explained here.
      if (build.partial()) return {l10n.storeBuildHeadlinePartial(), l10n.storeBuildHeadlinePartialBody()};
      // Only the title of the failure fits the sub-line; its help and remedy are left to callers
      // of buildErrorText. With the code "timeout" the pair is the failed headline and the timeout
      // title.
      return {l10n.storeBuildHeadlineFailed(), buildErrorText(l10n, build.errorCode(), build.errorMessage()).title};
    case BuildStatus::cancelled: return {l10n.storeBuildHeadlineCancelled(), l10n.storeBuildHeadlineCancelledBody()};
  }
  return {};
}

QString buildStepTitle(const AppLocalizations& l10n, BuildStep step) {
  switch (step) {
    case BuildStep::preparing: return l10n.storeBuildStepPreparing();
    case BuildStep::buildingAndroid: return l10n.storeBuildStepAndroid();
    case BuildStep::buildingIos: return l10n.storeBuildStepIos();
    case BuildStep::signing: return l10n.storeBuildStepSigning();
    case BuildStep::uploading: return l10n.storeBuildStepUploading();
    case BuildStep::publishingGoogle: return l10n.storeBuildStepGoogle();
    case BuildStep::publishingApple: return l10n.storeBuildStepApple();
  }
  return {};
}

// Pairs with buildStepTitle: a new step needs a case in both, or one of its two lines stays empty.
QString buildStepBody(const AppLocalizations& l10n, BuildStep step) {
  switch (step) {
    case BuildStep::preparing: return l10n.storeBuildStepPreparingBody();
    case BuildStep::buildingAndroid: return l10n.storeBuildStepAndroidBody();
    case BuildStep::buildingIos: return l10n.storeBuildStepIosBody();
    case BuildStep::signing: return l10n.storeBuildStepSigningBody();
    case BuildStep::uploading: return l10n.storeBuildStepUploadingBody();
    case BuildStep::publishingGoogle: return l10n.storeBuildStepGoogleBody();
    case BuildStep::publishingApple: return l10n.storeBuildStepAppleBody();
  }
  return {};
}

QString buildTargetTitle(const AppLocalizations& l10n, BuildTarget target) {
  switch (target) {
    case BuildTarget::androidAab: return l10n.storeBuildTargetAab();
    case BuildTarget::androidApk: return l10n.storeBuildTargetApk();
    case BuildTarget::iosIpa: return l10n.storeBuildTargetIpa();
  }
  return {};
}

// Covers the same targets as buildTargetTitle; extend the two together.
QString buildTargetHelp(const AppLocalizations& l10n, BuildTarget target) {
  switch (target) {
    case BuildTarget::androidAab: return l10n.storeBuildTargetAabHelp();
    case BuildTarget::androidApk: return l10n.storeBuildTargetApkHelp();
    case BuildTarget::iosIpa: return l10n.storeBuildTargetIpaHelp();
  }
  return {};
}

QString googleTrackTitle(const AppLocalizations& l10n, GoogleTrack track) {
  switch (track) {
    case GoogleTrack::internal: return l10n.storeBuildTrackInternal();
    case GoogleTrack::alpha: return l10n.storeBuildTrackAlpha();
    case GoogleTrack::beta: return l10n.storeBuildTrackBeta();
    case GoogleTrack::production: return l10n.storeBuildTrackProduction();
  }
  return {};
}

QString googleTrackName(const AppLocalizations& l10n, const std::optional<QString>& key) {
  if (!key) return l10n.storeBuildTrackInternal();
  // fromKey yields an empty optional for a key it does not know, and value_or turns that into the
  // internal track before the title is looked up.
  return googleTrackTitle(l10n, fromKey<GoogleTrack>(*key).value_or(GoogleTrack::internal));
}

QString accountStatusText(const AppLocalizations& l10n, AccountStatus status) {
  switch (status) {
    case AccountStatus::ok: return l10n.storeBuildAccountOk();
    case AccountStatus::invalid: return l10n.storeBuildAccountInvalid();
    case AccountStatus::unchecked: return l10n.storeBuildAccountUnchecked();
  }
  return {};
}

QString checkStatusText(const AppLocalizations& l10n, CheckStatus status) {
  switch (status) {
    case CheckStatus::ok: return l10n.storeBuildCheckOk();
    case CheckStatus::missing: return l10n.storeBuildCheckMissing();
    case CheckStatus::error: return l10n.storeBuildCheckError();
    case CheckStatus::skipped: return l10n.storeBuildCheckSkipped();
  }
  return {};
}

QString checklistTitle(const AppLocalizations& l10n, const ChecklistItem& item) {
  if (const CheckRow* row = checkRowOf(item.key())) return (l10n.*row->title)();
  // For a key without a row the item's detail is the best name at hand; the generic title comes
  // last.
  return item.detail() ? *item.detail() : l10n.storeBuildCheckOther();
}

std::optional<QString> checklistHint(const AppLocalizations& l10n, const ChecklistItem& item) {
  const CheckRow* row = checkRowOf(item.key());
  // checklistTitle has already used the detail as the title of such an item, so returning it here
  // would show it twice.
  if (!row) return std::nullopt;
  // The item's own detail is more specific than the catalog hint and is shown whatever the status,
  // even ok.
  if (item.detail()) return item.detail();
  // An "icon" item without detail gives the icon hint when missing, and nothing when ok or
  // skipped, as there is nothing to put right.
  if (item.status() == CheckStatus::missing || item.status() == CheckStatus::error) return (l10n.*row->hint)();
  return std::nullopt;
}

std::optional<QString> checklistActionLabel(const AppLocalizations& l10n, const QString& action) {
  for (const auto& [key, label] : kActionLabels)
    if (action == QLatin1String(key)) return (l10n.*label)();
  return std::nullopt;
}

QString buildDurationText(const AppLocalizations& l10n, qint64 ms) { return formatBuildDuration(l10n, ms); }

QString stackLabel(const AppLocalizations& l10n, const QString& stack) { return l10n.creationStack(stack); }

QString namedLine(const AppLocalizations& l10n, const QString& name, const QString& detail) {
  // The direction comes from the catalog's locale, not from the name or the system: "ar" gives
  // right-to-left, "en" left-to-right.
  const bool rightToLeft = QLocale(l10n.localeName()).textDirection() == Qt::RightToLeft;
  // U+200F and U+200E are invisible characters with a strong direction. Text layout that takes a
  // line's direction from its first strong character finds this one before the name.
  QString line(QChar(rightToLeft ? 0x200F : 0x200E));
  // U+2068 opens an isolate that takes its direction from the name itself, and U+2069 closes it.
  // Without the pair, a Hebrew name in an English line could pull the separator and digits of the
  // detail into its own right-to-left run.
  line += QChar(0x2068) + name + QChar(0x2069) + QStringLiteral(" · ") + detail;
  return line;
}

}  // namespace tavro::storebuild
