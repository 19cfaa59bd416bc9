#pragma once
// The rules of the projects pages that decide what they show: the grid's
// columns, a card's footer, the knowledge quota, the form's text caps.

#include <QDateTime>
#include <QString>
#include <optional>

#include "models/attachment.h"
#include "models/project.h"

namespace tavro {

class AppLocalizations;

/// The grid of the projects list has two columns from this body width.
inline constexpr qreal kProjectGridTwoColumns = 760;
/// The project page puts its side column beside the main one from this width.
inline constexpr qreal kProjectPageSideBySide = 900;
/// The longest name, description and instructions the form takes.
inline constexpr int kProjectNameCap = 120;
inline constexpr int kProjectDescriptionCap = 500;
inline constexpr int kProjectInstructionsCap = 8000;

int projectGridColumns(qreal bodyWidth);

/// "3 files · Updated Mar 5, 2026", the parts that apply; empty for none.
QString projectCardFooter(const AppLocalizations& l10n, const Project& project);

/// Free places for knowledge files: the quota minus the files, within 0 and the quota.
int projectFileSlots(qint64 maxFiles, qint64 files);

/// "PDF · 1.2 MB", or the kind's label alone when the size is unknown.
QString knowledgeFileDetail(const AppLocalizations& l10n, const Attachment& file);

/// A conversation's date in the project's list ("Mar 5"); empty when unknown.
QString projectConversationDate(const AppLocalizations& l10n, const std::optional<QDateTime>& updatedAt);

/// The text cut to `cap` characters, never inside a surrogate pair.
QString capProjectText(const QString& text, int cap);

}  // namespace tavro
