/*
 * Flattens a project's files into indented rows and keeps them in a list model. A change of
 * workspace, creation, selection, size display or collapsed folder leads to rebuild(), which
 * computes the full row list anew with projectTreeRows() and hands it to assign(). The collapsed
 * set and the last selected path live in the model, so they outlast a rebuild.
 */
#include "creation/project_tree_model.h"

#include "chat/creation_texts.h"
#include "l10n/app_localizations.h"
#include "creation/creation_preview_controller.h"

namespace tavro {

// Folder rows are derived from file paths by comparing each file with the folder chain of the one
// before. A folder therefore gets a single row only while sorted() keeps the files below it next
// to each other.
QList<ProjectTreeRow> projectTreeRows(const BuildProject& project, const QSet<QString>& collapsed,
                                      const QString& selected, const QString& writing, bool sizes) {
  QList<ProjectTreeRow> rows;
  QStringList chain;
  for (const ProjectFile& file : project.sorted()) {
    const QStringList segments = file.path().split(QLatin1Char('/'));
    const QStringList folders = segments.mid(0, segments.size() - 1);
    // Counts the leading folders shared with the previous file. After src/a/x.cpp the chain is
    // [src, a]; for src/b/y.cpp common is 1, the chain is cut to [src], and only b gets a new row,
    // at depth 1.
    qsizetype common = 0;
    while (common < chain.size() && common < folders.size() && chain.at(common) == folders.at(common)) ++common;
    chain = chain.mid(0, common);
    bool hidden = false;
    // Starts at 0 rather than at common, because a closed folder that already has its row must
    // still hide this file.
    for (qsizetype k = 0; k < folders.size(); ++k) {
      const QString path = folders.mid(0, k + 1).join(QLatin1Char('/'));
      const bool closed = collapsed.contains(path);
      if (k >= common) {
        if (!hidden)
          rows.append({.path = path,
                       .name = folders.at(k),
                       .depth = int(k),
                       .folder = true,
                       .collapsed = closed,
                       .glyph = closed ? QStringLiteral("folder") : QStringLiteral("folderOpen")});
        // The chain grows inside a closed folder too, so its later files add no row.
        chain.append(folders.at(k));
      }
      // Set after the folder's own row is added, so a closed folder stays visible while its
      // subfolders and files are skipped.
      if (closed) hidden = true;
    }
    if (hidden) continue;
    rows.append({.path = file.path(),
                 .name = segments.last(),
                 .depth = int(folders.size()),
                 .selected = file.path() == selected,
                 .writing = !writing.isEmpty() && file.path() == writing,
                 .size = sizes ? formatFileSize(AppLocalizations::of(), file.bytes(),
                                                AppLocalizations::of().localeName())
                               : QString(),
                 .glyph = fileIconGlyph(fileTypeIcon(file.path()))});
  }
  return rows;
}

ProjectTreeModel::ProjectTreeModel(QObject* parent) : RecordListModel(parent) {}

void ProjectTreeModel::setWorkspace(CreationPreviewController* workspace) {
  if (workspace_ == workspace) return;
  if (workspace_) disconnect(workspace_, nullptr, this, nullptr);
  workspace_ = workspace;
  if (workspace) {
    connect(workspace, &CreationPreviewController::creationChanged, this, &ProjectTreeModel::rebuild);
    connect(workspace, &CreationPreviewController::selectionChanged, this, &ProjectTreeModel::rebuild);
  }
  emit workspaceChanged();
  // With a null workspace this assigns the rows of an empty project, which clears the tree.
  rebuild();
}

void ProjectTreeModel::setSizes(bool sizes) {
  if (sizes_ == sizes) return;
  sizes_ = sizes;
  emit sizesChanged();
  rebuild();
}

void ProjectTreeModel::toggle(const QString& folder) {
  // remove() returns false when the folder was not in the set, meaning it was open, and it is then
  // inserted as closed.
  if (!collapsed_.remove(folder)) collapsed_.insert(folder);
  rebuild();
}

void ProjectTreeModel::rebuild() {
  const QString selected = workspace_ ? workspace_->shownPath() : QString();
  // A newly shown file reopens the folders above it; other folders stay as they are.
  if (!selected.isEmpty() && selected != lastSelected_) {
    // Remembering the path limits the reopening to a change of selection: a user can close the
    // folder of the shown file, and later rebuilds leave it closed.
    lastSelected_ = selected;
    // The added slash makes the match stop at a folder boundary: selecting src/ab/x.cpp reopens
    // src and src/ab but not src/a. erase() returns the next iterator, so the loop advances itself
    // only when it keeps an entry.
    for (auto it = collapsed_.begin(); it != collapsed_.end();)
      it = selected.startsWith(*it + QLatin1Char('/')) ? collapsed_.erase(it) : std::next(it);
  }
  BuildProject project = BuildProject::empty();
  if (workspace_) {
    if (const std::optional<Creation> creation = workspace_->creation()) project = creation->project();
  }
  assign(projectTreeRows(project, collapsed_, selected, workspace_ ? workspace_->writingPath() : QString(), sizes_));
  // Compared after assign(), so the new rows are already in place when emptyChanged() is heard.
  if (empty_ != project.isEmpty()) {
    empty_ = project.isEmpty();
    emit emptyChanged();
  }
}

QHash<int, QByteArray> ProjectTreeModel::roleNames() const {
  return {{PathRole, "path"},         {NameRole, "name"},         {DepthRole, "depth"},
          {FolderRole, "folder"},     {CollapsedRole, "collapsed"}, {SelectedRole, "selected"},
          {WritingRole, "writing"},   {SizeRole, "size"},         {GlyphRole, "glyph"}};
}

QVariant ProjectTreeModel::roleData(const ProjectTreeRow& row, int role) const {
  switch (role) {
    case PathRole: return row.path;
    case NameRole: return row.name;
    case DepthRole: return row.depth;
    case FolderRole: return row.folder;
    case CollapsedRole: return row.collapsed;
    case SelectedRole: return row.selected;
    case WritingRole: return row.writing;
    case SizeRole: return row.size;
    case GlyphRole: return row.glyph;
    default: return {};
  }
}

}  // namespace tavro

#include "moc_project_tree_model.cpp"
