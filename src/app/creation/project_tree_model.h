#pragma once
// The rows of a creation's file tree: folders before their files in the
// project's tree order, each folder once, collapsed folders hiding what they
// hold. The tree follows its workspace (project, shown file, file being
// written); its collapsed set is its own, and a newly shown file reopens the
// folders above it.

#include <QtQml/qqmlregistration.h>

#include <QPointer>
#include <QSet>

#include "models/build_project.h"
#include "util/record_list_model.h"
#include "creation/creation_preview_controller.h"

namespace tavro {


/// One row of the tree.
struct ProjectTreeRow {
  /// The folder's path, or the file's.
  QString path;
  QString name;
  int depth = 0;
  bool folder = false;
  /// Folders: closed.
  bool collapsed = false;
  /// Files: the shown file.
  bool selected = false;
  /// Files: being written now.
  bool writing = false;
  /// Files: the size text, empty when sizes are not shown.
  QString size;
  /// The TavroIcon name.
  QString glyph;
  bool operator==(const ProjectTreeRow&) const = default;
};

/// The rows for a project: `selected` and `writing` may be empty.
QList<ProjectTreeRow> projectTreeRows(const BuildProject& project, const QSet<QString>& collapsed,
                                      const QString& selected, const QString& writing, bool sizes);

class ProjectTreeModel : public RecordListModel<ProjectTreeRow> {
  Q_OBJECT
  QML_ELEMENT
  /// The workspace whose project the tree shows.
  Q_PROPERTY(tavro::CreationPreviewController* workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged)
  /// Files show their size.
  Q_PROPERTY(bool sizes READ sizes WRITE setSizes NOTIFY sizesChanged)
  /// The project has no file.
  Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)

 public:
  enum Role {
    PathRole = Qt::UserRole + 1,  ///< "path": the folder's or file's path (the row's key)
    NameRole,                     ///< "name": the last segment
    DepthRole,                    ///< "depth": folders above it
    FolderRole,                   ///< "folder": a folder row
    CollapsedRole,                ///< "collapsed": a closed folder
    SelectedRole,                 ///< "selected": the shown file
    WritingRole,                  ///< "writing": the file being written
    SizeRole,                     ///< "size": the size text, or empty
    GlyphRole,                    ///< "glyph": the TavroIcon name
  };
  Q_ENUM(Role)

  explicit ProjectTreeModel(QObject* parent = nullptr);

  CreationPreviewController* workspace() const { return workspace_; }
  void setWorkspace(CreationPreviewController* workspace);
  bool sizes() const { return sizes_; }
  void setSizes(bool sizes);
  bool empty() const { return empty_; }

  QHash<int, QByteArray> roleNames() const override;

  /// Opens or closes a folder.
  Q_INVOKABLE void toggle(const QString& folder);

 signals:
  void workspaceChanged();
  void sizesChanged();
  void emptyChanged();

 protected:
  QString keyOf(const ProjectTreeRow& row) const override { return row.path; }
  QVariant roleData(const ProjectTreeRow& row, int role) const override;

 private:
  void rebuild();

  QPointer<CreationPreviewController> workspace_;
  bool sizes_ = false;
  bool empty_ = true;
  QSet<QString> collapsed_;
  QString lastSelected_;
};

}  // namespace tavro
