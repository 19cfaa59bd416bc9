/*
 * Presents the files a reply changed as rows for QML, keyed by path. roleData() derives labels,
 * badge and glyph from the change at read time, so after a language switch relabel() has only the
 * translated roles read again.
 */
#include "creation/build_file_list_model.h"

#include "chat/creation_texts.h"
#include "l10n/app_localizations.h"

namespace tavro {

BuildFileListModel::BuildFileListModel(QObject* parent) : RecordListModel(parent) {}

QHash<int, QByteArray> BuildFileListModel::roleNames() const {
  return {{PathRole, "path"},   {KindRole, "kind"},   {WritingRole, "writing"},    {LinesRole, "linesText"},
          {BadgeRole, "badge"}, {GlyphRole, "glyph"}, {OpenLabelRole, "openLabel"}};
}

QVariant BuildFileListModel::roleData(const FileChange& change, int role) const {
  const AppLocalizations& l10n = AppLocalizations::of();
  const bool deleted = change.kind() == FileChangeKind::deleted;
  switch (role) {
    case PathRole: return change.path();
    // The namespace must be spelled out: the member keyOf(), which gives a row's key, hides the
    // free function that turns an enum value into its key.
    case KindRole: return tavro::keyOf(change.kind());
    case WritingRole: return change.writing();
    // A deleted file has no lines to count and nothing to open, so this text and the open label
    // are both empty for it.
    case LinesRole: return deleted ? QString() : l10n.buildFileLines(change.lines());
    case BadgeRole:
      switch (change.kind()) {
        case FileChangeKind::added: return l10n.buildFileNew();
        case FileChangeKind::modified: return l10n.buildFileModified();
        case FileChangeKind::deleted: return l10n.buildFileDeleted();
      }
      return {};
    case GlyphRole: return fileIconGlyph(fileTypeIcon(change.path()));
    case OpenLabelRole: return deleted ? QString() : l10n.buildOpenFile(change.path());
    default: return {};
  }
}

}  // namespace tavro

#include "moc_build_file_list_model.cpp"
