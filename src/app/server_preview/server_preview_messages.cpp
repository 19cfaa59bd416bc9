/*
 * Turns the codes and reasons the service sends into localized texts for refusals, failures,
 * stops, steps, modes and warnings. The functions keep no state between calls and compare codes
 * exactly. Refusals, which come as API errors, and failures, which come inside a session, share
 * the helpers for unavailable and unsupported projects. Unknown values end in a general text, the
 * server's own message, the key itself or nothing, so new codes from the service do not break the
 * display.
 */
#include "server_preview/server_preview_messages.h"

#include <map>

#include "api/api_exception.h"
#include "l10n/app_localizations.h"
#include "util/format.h"

namespace tavro {

namespace {

QString unavailableText(const AppLocalizations& l10n, const std::optional<QString>& reason) {
  const QString r = reason.value_or(QString());
  if (r == QLatin1String("sandbox_limit")) return l10n.serverPreviewErrorSandboxLimit();
  if (r == QLatin1String("template_missing")) return l10n.serverPreviewErrorTemplateMissing();
  if (r == QLatin1String("agent_unreachable")) return l10n.serverPreviewErrorAgentUnreachable();
  if (r == QLatin1String("upload_failed")) return l10n.serverPreviewErrorUploadFailed();
  // Also covers a missing reason.
  return l10n.serverPreviewErrorUnavailable();
}

QString unsupportedText(const AppLocalizations& l10n, const std::optional<QString>& reason,
                        const std::optional<QString>& serverMessage, const std::optional<QString>& engine = {}) {
  // Tested before the reason, so it wins over whatever reason came along. Only refusals pass an
  // engine; for failures it stays empty and this never matches.
  if (engine == QStringLiteral("browser")) return l10n.serverPreviewErrorBrowserStack();
  const QString r = reason.value_or(QString());
  // Here, as for an unknown reason at the end, the server's message goes first and the local text
  // is the fallback. The other reasons ignore the server's message.
  if (r == QLatin1String("native_mobile")) return serverMessage.value_or(l10n.serverPreviewErrorNativeMobile());
  if (r == QLatin1String("windows_only")) return l10n.serverPreviewErrorWindowsOnly();
  if (r == QLatin1String("unsupported_language")) return l10n.serverPreviewErrorUnsupportedLanguage();
  if (r == QLatin1String("nothing")) return l10n.serverPreviewErrorNothing();
  if (r == QLatin1String("no_entry_point")) return l10n.serverPreviewErrorNoEntryPoint();
  if (r == QLatin1String("runtime_missing")) return l10n.serverPreviewErrorInternal();
  return serverMessage.value_or(l10n.serverPreviewErrorUnsupported());
}

}  // namespace

qint64 serverPreviewWaitMinutes(qint64 retryAfterSeconds) {
  // Rounds up so that the person is not told to come back too early: 61 s gives (61 + 59) / 60 = 2
  // minutes and 120 s gives 2. Anything up to 60 s, zero and negative values included, gives 1.
  return retryAfterSeconds <= 60 ? 1 : (retryAfterSeconds + 59) / 60;
}

// Rounds down so as not to promise more than is left: 119 s gives 1 minute, 59 s gives 0, and a
// negative rest counts as 0.
qint64 serverPreviewMinutesLeft(qint64 freeSeconds) { return freeSeconds <= 0 ? 0 : freeSeconds / 60; }

QString serverPreviewRefusalText(const AppLocalizations& l10n, const ApiException& error) {
  const Json& body = error.body();
  const std::optional<QString> reason = asStringOrNull(field(body, "reason"));
  // An error without a code matches none of the branches and gets the general message at the end.
  const QString code = error.code().value_or(QString());
  if (code == QLatin1String("account_required")) return l10n.serverPreviewErrorAccountRequired();
  if (code == QLatin1String("preview_disabled")) return l10n.serverPreviewErrorDisabled();
  if (code == QLatin1String("nothing_to_preview")) return l10n.serverPreviewErrorNothing();
  if (code == QLatin1String("preview_unsupported_stack"))
    return unsupportedText(l10n, reason, error.serverMessage(), asStringOrNull(field(body, "engine")));
  if (code == QLatin1String("preview_quota_exceeded")) {
    // The moment of reset is optional; without it the text only says that the quota is used up.
    if (const std::optional<QDateTime> resets = asDate(field(body, "resets_at")))
      return l10n.serverPreviewErrorQuota(formatResetMoment(l10n, *resets));
    return l10n.serverPreviewErrorQuotaNoTime();
  }
  if (code == QLatin1String("too_many_previews")) {
    // A retry_after of 90 is shown as 2 minutes. Without the field, the server's message is used,
    // then the general one for the error.
    if (const std::optional<qint64> seconds = asIntOrNull(field(body, "retry_after")))
      return l10n.serverPreviewErrorTooMany(serverPreviewWaitMinutes(*seconds));
    return error.serverMessage().value_or(error.message(l10n));
  }
  if (code == QLatin1String("preview_unavailable")) return unavailableText(l10n, reason);
  if (code == QLatin1String("wrong_conversation")) return l10n.serverPreviewErrorWrongConversation();
  // A stopped session can also surface as a refusal; it then reads the same as a stop reported by
  // the session.
  if (code == QLatin1String("preview_stopped")) return serverPreviewStopText(l10n, reason);
  return error.message(l10n);
}

QString serverPreviewFailureText(const AppLocalizations& l10n, const std::optional<ServerPreviewError>& error) {
  if (!error) return l10n.serverPreviewErrorUnknown();
  // A reference is enough, since the error belongs to the caller and outlives the call.
  const QString& code = error->code;
  if (code == QLatin1String("unsupported_stack")) return unsupportedText(l10n, error->reason, error->message);
  if (code == QLatin1String("preview_unavailable")) return unavailableText(l10n, error->reason);
  if (code == QLatin1String("no_project")) return l10n.serverPreviewErrorNoProject();
  if (code == QLatin1String("bad_archive")) return l10n.serverPreviewErrorBadArchive();
  if (code == QLatin1String("too_large")) return l10n.serverPreviewErrorTooLarge();
  if (code == QLatin1String("install_failed")) return l10n.serverPreviewErrorInstallFailed();
  if (code == QLatin1String("build_failed")) return l10n.serverPreviewErrorBuildFailed();
  if (code == QLatin1String("start_failed")) return l10n.serverPreviewErrorStartFailed();
  if (code == QLatin1String("port_timeout")) return l10n.serverPreviewErrorPortTimeout();
  if (code == QLatin1String("internal_error")) return l10n.serverPreviewErrorInternal();
  if (code == QLatin1String("stopped")) return l10n.serverPreviewErrorProgramStopped();
  if (code == QLatin1String("sandbox_gone")) return l10n.serverPreviewErrorSandboxGone();
  // An unlisted code still shows what the server said, if it said anything.
  return error->message.value_or(l10n.serverPreviewErrorUnknown());
}

QString serverPreviewStopText(const AppLocalizations& l10n, const std::optional<QString>& reason) {
  const QString r = reason.value_or(QString());
  if (r == QLatin1String("idle")) return l10n.serverPreviewStoppedIdle();
  if (r == QLatin1String("max_duration")) return l10n.serverPreviewStoppedMaxDuration();
  if (r == QLatin1String("replaced")) return l10n.serverPreviewStoppedReplaced();
  if (r == QLatin1String("quota")) return l10n.serverPreviewStoppedQuota();
  if (r == QLatin1String("credits")) return l10n.serverPreviewStoppedCredits();
  // Uses the failure text on purpose of one wording: a lost sandbox reads the same whether it
  // arrives as a failure or as a stop reason.
  if (r == QLatin1String("sandbox_gone")) return l10n.serverPreviewErrorSandboxGone();
  if (r == QLatin1String("admin")) return l10n.serverPreviewStoppedAdmin();
  if (r == QLatin1String("start_failed")) return l10n.serverPreviewStoppedStartFailed();
  // A missing or unknown reason reads as a stop by the user, which also covers sessions closed
  // here without a reason.
  return l10n.serverPreviewStoppedUser();
}

QString serverPreviewStepText(const AppLocalizations& l10n, const std::optional<QString>& step) {
  const QString s = step.value_or(QString());
  if (s == QLatin1String("installing")) return l10n.serverPreviewStepInstalling();
  if (s == QLatin1String("building")) return l10n.serverPreviewStepBuilding();
  // Both steps share one text, so the wording does not change just before the page appears.
  if (s == QLatin1String("starting") || s == QLatin1String("ready")) return l10n.serverPreviewStepStarting();
  // The first step is also the fallback, so a session that has not named a step yet still shows
  // progress.
  return l10n.serverPreviewStepPreparing();
}

QString serverPreviewModeText(const AppLocalizations& l10n, std::optional<ServerPreviewMode> mode) {
  if (!mode) return l10n.serverPreviewFrameTitle();
  // Has no default, so compilers that check enum switches can point out a mode added later; the
  // return after it covers values outside the enum.
  switch (*mode) {
    case ServerPreviewMode::web: return l10n.creationKindSite();
    case ServerPreviewMode::terminal: return l10n.serverPreviewModeTerminal();
    case ServerPreviewMode::desktop: return l10n.serverPreviewModeDesktop();
  }
  return l10n.serverPreviewFrameTitle();
}

std::optional<QString> serverPreviewLanguageName(const std::optional<QString>& key) {
  if (!key) return std::nullopt;
  // Built once, on the first call, and shared afterwards. Keys are lower case and must match
  // exactly.
  static const std::map<QString, QString> names{
      {"php", "PHP"},   {"python", "Python"}, {"javascript", "JavaScript"}, {"typescript", "TypeScript"},
      {"html", "HTML"}, {"ruby", "Ruby"},     {"go", "Go"},                 {"java", "Java"},
      {"kotlin", "Kotlin"}, {"swift", "Swift"}, {"csharp", "C#"},          {"fsharp", "F#"},
      {"rust", "Rust"}, {"c", "C"},           {"cpp", "C++"},               {"dart", "Dart"},
      {"bash", "Bash"},
  };
  const auto found = names.find(*key);
  // An unlisted key is shown as it came: "csharp" gives "C#", while "elixir" stays "elixir".
  return found == names.end() ? *key : found->second;
}

std::optional<QString> serverPreviewWarningText(const AppLocalizations& l10n, const QString& code) {
  if (code == QLatin1String("migrate_failed")) return l10n.serverPreviewWarningMigrate();
  // The same code exists as a failure in serverPreviewFailureText; here it is only a warning and
  // has its own text.
  if (code == QLatin1String("install_failed")) return l10n.serverPreviewWarningInstall();
  if (code == QLatin1String("activate_failed")) return l10n.serverPreviewWarningActivate();
  // Empty for unknown codes, so a caller can leave the warning out rather than show a raw code.
  return std::nullopt;
}

}  // namespace tavro
