#pragma once
// The desktop file access of a workspace folder (POSIX). A path is resolved
// component by component from a descriptor of the folder's real root: links are
// read and followed by the walk itself and every directory is opened without
// following links, so the entry that was checked to lie inside the folder is
// the one that is used, and a link swapped in on the way fails the operation
// instead of leading outside.

#include <memory>

#include "workspace/workspace_fs.h"

namespace tavro {

class IoWorkspaceFs final : public WorkspaceFs {
 public:
  /// Opens an absolute folder path. Throws `notFound` (no folder there) or the
  /// mapped kind, with the path as passed.
  static std::shared_ptr<IoWorkspaceFs> open(const QString& path);

  /// The folder as opened, absolute and normalised.
  QString root() const override { return root_; }
  /// The folder with every link resolved: the reference for containment.
  const QString& realRoot() const { return realRoot_; }

  QString name() const override;
  bool checkAccess() const override;
  std::optional<WorkspaceEntry> stat(const WorkspacePath& path) const override;
  QList<WorkspaceEntry> list(const WorkspacePath& path) const override;
  QByteArray read(const WorkspacePath& path, std::optional<qint64> maxBytes = std::nullopt) const override;
  void write(const WorkspacePath& path, const QByteArray& bytes) const override;
  void remove(const WorkspacePath& path) const override;
  QString directoryIdentity(const WorkspacePath& path) const override;

 private:
  IoWorkspaceFs(QString root, QString realRoot);
  struct Resolved;
  std::optional<Resolved> resolve(const WorkspacePath& path) const;

  QString root_;
  QString realRoot_;
};

}  // namespace tavro
