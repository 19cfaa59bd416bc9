#pragma once
// The desktop file access of a workspace folder (POSIX). A path is resolved
// component by component from a descriptor of the folder's real root: links are
// read and followed by the walk itself and every directory is opened without
// following links, so the entry that was checked to lie inside the folder is
// the one that is used, and a link swapped in on the way fails the operation
// instead of leading outside. The sandbox's ignored and protected rules are
// applied to the real path the walk reached, so a link inside the folder
// cannot reach what they keep out.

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

  PathRules pathRules() const override { return PathRules::posix; }
  QString name() const override;
  bool checkAccess() const override;
  std::optional<WorkspaceEntry> stat(const WorkspacePath& path) const override;
  QList<WorkspaceEntry> list(const WorkspacePath& path) const override;
  QByteArray read(const WorkspacePath& path, std::optional<qint64> maxBytes = std::nullopt) const override;
  void write(const WorkspacePath& path, const QByteArray& bytes) const override;
  void remove(const WorkspacePath& path) const override;
  QString directoryIdentity(const WorkspacePath& path) const override;
  /// Walks keep each directory open and reach its entries from it.
  std::unique_ptr<WorkspaceDirectory> openDirectory(const WorkspacePath& path) const override;

  /// Whether a walk follows the links it meets or refuses them as `outside`.
  enum class Links { follow, refuse };
  struct Resolved;
  /// The entry at path, reached from the real root; nothing when there is none.
  std::optional<Resolved> resolve(const WorkspacePath& path, Links links = Links::follow) const;

 private:
  IoWorkspaceFs(QString root, QString realRoot);

  QString root_;
  QString realRoot_;
};

}  // namespace tavro
