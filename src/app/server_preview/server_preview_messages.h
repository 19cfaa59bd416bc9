#pragma once
// The sentences of the server preview pane: refusals, failures, stops, steps,
// modes, languages and warnings, from the service's codes (compared exactly).

#include <QString>
#include <optional>

#include "models/server_preview.h"

namespace tavro {

class AppLocalizations;
class ApiException;

/// A refused launch or a failed update.
QString serverPreviewRefusalText(const AppLocalizations& l10n, const ApiException& error);
/// A failed preview; a generic sentence without an error.
QString serverPreviewFailureText(const AppLocalizations& l10n, const std::optional<ServerPreviewError>& error);
QString serverPreviewStopText(const AppLocalizations& l10n, const std::optional<QString>& reason);
QString serverPreviewStepText(const AppLocalizations& l10n, const std::optional<QString>& step);
QString serverPreviewModeText(const AppLocalizations& l10n, std::optional<ServerPreviewMode> mode);
/// The usual name of the language, the key itself when unknown, nothing for nothing.
std::optional<QString> serverPreviewLanguageName(const std::optional<QString>& key);
/// Nothing for a warning without a sentence (not shown).
std::optional<QString> serverPreviewWarningText(const AppLocalizations& l10n, const QString& code);
/// Whole minutes to wait, rounded up, at least 1.
qint64 serverPreviewWaitMinutes(qint64 retryAfterSeconds);
/// Whole free minutes left, 0 for zero or negative seconds.
qint64 serverPreviewMinutesLeft(qint64 freeSeconds);

}  // namespace tavro
