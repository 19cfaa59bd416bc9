/*
 * Turns project data into the short texts and limits the project pages show, leaving out the parts
 * that have no value.
 */
#include "projects/project_texts.h"

#include <QStringList>
#include <algorithm>

#include "l10n/app_localizations.h"
#include "attachments/file_size.h"
#include "util/format.h"

namespace tavro {

int projectGridColumns(qreal bodyWidth) { return bodyWidth >= kProjectGridTwoColumns ? 2 : 1; }

QString projectCardFooter(const AppLocalizations& l10n, const Project& project) {
  QStringList parts;
  if (const qint64 total = project.fileTotal(); total > 0) parts.append(l10n.projectFilesCount(int(total)));
  if (project.updatedAt())
    parts.append(l10n.projectUpdatedOn(
        formatDateSkeleton(*project.updatedAt(), l10n.localeName(), QStringLiteral("yMMMd"))));
  return parts.join(QStringLiteral(" · "));
}

int projectFileSlots(qint64 maxFiles, qint64 files) {
  // The inner max keeps the upper bound at 0 or more, as std::clamp needs: 20 allowed and 23 held
  // gives 0, and a quota of -1 also gives 0.
  return int(std::clamp<qint64>(maxFiles - files, 0, std::max<qint64>(maxFiles, 0)));
}

QString knowledgeFileDetail(const AppLocalizations& l10n, const Attachment& file) {
  QString detail = attachmentKindLabel(l10n, file.kind());
  if (file.size()) detail += QStringLiteral(" · ") + formatFileSize(l10n, *file.size());
  return detail;
}

QString projectConversationDate(const AppLocalizations& l10n, const std::optional<QDateTime>& updatedAt) {
  if (!updatedAt || !updatedAt->isValid()) return {};
  return formatDateSkeleton(*updatedAt, l10n.localeName(), QStringLiteral("MMMd"));
}

QString capProjectText(const QString& text, int cap) {
  if (text.size() <= cap) return text;
  int cut = cap;
  // With a cap of 5 and a pair at indexes 4 and 5, the cut moves to 4 and the whole pair is
  // dropped.
  if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut);
}

}  // namespace tavro
