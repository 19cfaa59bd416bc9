#pragma once
// The text and icon rules of a creation as the chat shows it: its title and
// one-line summary, build durations and status lines, the icon of a project
// file, the names of stacks, the run card's title, file sizes and the side
// panel's width. Shared by the card, the build rows and the workspace.

#include <QString>
#include <optional>

#include "models/creation.h"
#include "models/project_stack.h"

namespace tavro {

class AppLocalizations;
class ChatMessage;

/// The kinds of file icons; `fileIconGlyph` names the glyph that draws each.
enum class FileIconKind {
  generic,
  terminal,
  document,
  markup,
  stylesheet,
  script,
  dataObject,
  image,
  php,
  mobileBird,
  database,
  settings,
  lock,
  table,
  translation,
  code,
};

/// The title, else "Project" for a project and "Web page" for the others.
QString creationTitle(const AppLocalizations& l10n, const Creation& creation);
/// "Website · 148 lines of code", or the writing line while it is written;
/// `lines` replaces the count.
QString creationMeta(const AppLocalizations& l10n, const Creation& creation,
                     std::optional<qint64> lines = std::nullopt);
/// Whole seconds (halves away from zero, at least 1): "2s", "2m 5s".
QString formatBuildDuration(const AppLocalizations& l10n, qint64 ms);
/// "Creating your site…", "Changes applied", …
QString buildStatusLabel(const AppLocalizations& l10n, const Creation& creation);
/// "Writing 3 files…", "2 files created", …
QString buildFilesLabel(const AppLocalizations& l10n, const Creation& creation);
FileIconKind fileTypeIcon(const QString& path);
/// The TavroIcon name that draws the kind.
QString fileIconGlyph(FileIconKind kind);
/// The TavroIcon name of a creation kind (the code glyph for projects).
QString creationKindGlyph(CreationKind kind);
QString stackName(const AppLocalizations& l10n, ProjectStack stack);
/// The run card's title: where the project runs.
QString runTitle(const AppLocalizations& l10n, ProjectStack stack);
/// Web, React, Vue and Svelte are previewed as one page in the program.
bool browserPreviewed(ProjectStack stack);
/// Megabytes from 1,048,576 bytes (one decimal below 10 MB), else kilobytes
/// rounded up within 1 to 1023, in the locale's number format.
QString formatFileSize(const AppLocalizations& l10n, qint64 bytes, const QString& localeName);
/// The display text of an answer tier key ("quick", "default", "complex");
/// any other key reads as the standard tier.
QString answerTierText(const AppLocalizations& l10n, const std::optional<QString>& key);

/// The panel's width for an available width and a share: total × fraction,
/// kept between 0.35 × total and the larger of that and the smaller of
/// 0.7 × total and total − 389 (the chat keeps 380 beside the 9 px divider).
double creationPanelWidth(double total, double fraction);

}  // namespace tavro
