#pragma once
// Every store-build text that depends on data, in one place: labels of
// statuses, steps, targets, tracks, accounts and checks, the headline of a
// build, and the explanation of each failure code with the remedy the
// screens offer. Pure functions of the catalog and a value.

#include <QString>
#include <optional>
#include <utility>

#include "store_builds/store_build_records.h"

namespace tavro {

class AppLocalizations;
class ApiException;

namespace storebuild {

/// The remedy a failure card offers.
enum class BuildErrorAction { retry, accounts, settings, createGoogleApp, createAppleApp, registerBundleId };

struct BuildErrorText {
  QString title;
  QString body;
  std::optional<BuildErrorAction> action;
  bool operator==(const BuildErrorText&) const = default;
};

/// By exact code; `fallback` is the body only for a code the table lacks.
BuildErrorText buildErrorText(const AppLocalizations& l10n, const std::optional<QString>& code,
                              const std::optional<QString>& fallback = std::nullopt);
/// One line: "title. body" for a store-build code, else the client's own message.
QString buildApiErrorText(const AppLocalizations& l10n, const ApiException& error);

QString buildStatusText(const AppLocalizations& l10n, const StoreBuild& build);
/// Headline and sub-line.
std::pair<QString, QString> buildHeadline(const AppLocalizations& l10n, const StoreBuild& build);
QString buildStepTitle(const AppLocalizations& l10n, BuildStep step);
QString buildStepBody(const AppLocalizations& l10n, BuildStep step);
QString buildTargetTitle(const AppLocalizations& l10n, BuildTarget target);
QString buildTargetHelp(const AppLocalizations& l10n, BuildTarget target);
QString googleTrackTitle(const AppLocalizations& l10n, GoogleTrack track);
/// Internal testing for none or an unknown key.
QString googleTrackName(const AppLocalizations& l10n, const std::optional<QString>& key);
QString accountStatusText(const AppLocalizations& l10n, AccountStatus status);
QString checkStatusText(const AppLocalizations& l10n, CheckStatus status);
QString checklistTitle(const AppLocalizations& l10n, const ChecklistItem& item);
std::optional<QString> checklistHint(const AppLocalizations& l10n, const ChecklistItem& item);
std::optional<QString> checklistActionLabel(const AppLocalizations& l10n, const QString& action);
QString buildDurationText(const AppLocalizations& l10n, qint64 ms);
QString stackLabel(const AppLocalizations& l10n, const QString& stack);
/// "<name> · <detail>" whose line runs in the interface's direction whatever
/// script the user's name is written in: the name is isolated and the line
/// opens with the interface's direction mark.
QString namedLine(const AppLocalizations& l10n, const QString& name, const QString& detail);

}  // namespace storebuild

}  // namespace tavro
