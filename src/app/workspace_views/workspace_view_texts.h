#pragma once
// The wording and small rules of the workspace and device views in replies:
// folder-tool calls, folder errors, the device tools' titles and states, the
// code runs' header, and which actions a person is offered. Pure functions.

#include <QList>
#include <QPair>
#include <QString>

#include "device/platform_kind.h"
#include "l10n/app_localizations.h"
#include "models/ai_features.h"
#include "models/device_activity.h"
#include "models/tool_activity.h"
#include "models/workspace_activity.h"
#include "models/workspace_proposals.h"
#include "util/line_diff.h"
#include "workspace/workspace_fs.h"

namespace tavro {


/// "Tavro browsed src/", "Tavro read a.txt (lines 5–5)", "… · failed".
QString workspaceActivityLabel(const AppLocalizations& l10n, const WorkspaceActivity& activity);
/// The glyph of a finished call: info when failed, folder, search or file.
QString workspaceActivityGlyph(const WorkspaceActivity& activity);
/// The short wording of a folder error ("protected file", "access denied", …).
QString workspaceErrorReason(const AppLocalizations& l10n, const WorkspaceException& error);
/// Change actions are offered: not a guest, not a mobile platform.
bool workspaceActionsOffered(bool guest, PlatformKind platform);
/// The composer's "open a folder": an account, features known with the
/// "workspace" switch on, not a mobile platform.
bool workspaceEntryOffered(bool guest, const std::optional<AiFeatures>& features, PlatformKind platform);
/// "New", "Modified", "Deleted".
QString changeBadgeText(const AppLocalizations& l10n, WorkspaceChangeAction action);
/// The width of a diff's line-number gutter: digits of the largest number × 7.6 + 10.
double diffGutterWidth(const QList<DiffLine>& lines);

/// The device tool's title; an unknown tool reads as its own name.
QString deviceToolTitle(const AppLocalizations& l10n, const QString& tool);
/// What the tool will do; an unknown tool reads as its title.
QString deviceToolDescription(const AppLocalizations& l10n, const QString& tool);
QString deviceStateLabel(const AppLocalizations& l10n, DeviceActivityStatus status);
/// The glyph of the tool's icon.
QString deviceToolGlyph(const QString& tool);
/// The input's entries shown under a consent: nulls and blank values
/// skipped, other values in their text form, in the input's order.
QList<QPair<QString, QString>> deviceDetailFields(const Json& input);
/// A value in its text form: a text as it stands, anything else as JSON.
QString deviceInputText(const Json& value);

/// A code run is going on: the message is live and a run runs.
bool codeRunsRunning(const QList<CodeRun>& runs, bool live);
/// "Running code…", "Code run" or "Code run · 3".
QString codeRunsTitle(const AppLocalizations& l10n, const QList<CodeRun>& runs, bool live);

}  // namespace tavro
