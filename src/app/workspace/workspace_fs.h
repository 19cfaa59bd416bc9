#pragma once
// The file access of a linked workspace folder, independent of the platform:
// the error type and its kinds, the listing record and the abstract access.
// Paths are workspace paths: segments below the folder's root, already
// normalised and checked by workspace_sandbox.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace tavro {

/// Segments of a path below a workspace folder's root; empty is the root.
using WorkspacePath = QStringList;

/// "." for the root, else the segments joined by "/".
QString joinWorkspacePath(const WorkspacePath& segments);

enum class WorkspaceErrorKind {
  invalidPath,
  outside,
  ignored,
  protectedFile,  // "protected" in the wire texts; a keyword in C++
  notFound,
  notFile,
  notDirectory,
  binary,
  permission,
  unavailable,
  io,
  /// The same change is being applied or undone already.
  busy,
  /// The file no longer holds what was applied, so undo leaves it alone.
  changedSince,
};

/// The value's name as in "WorkspaceErrorKind.outside".
QString workspaceErrorKindName(WorkspaceErrorKind kind);

class WorkspaceException : public std::exception {
 public:
  WorkspaceException(WorkspaceErrorKind kind, QString path);
  WorkspaceErrorKind kind() const { return kind_; }
  const QString& path() const { return path_; }
  /// The French text sent to the service as a folder tool's error.
  QString toolMessage() const;
  /// "WorkspaceException(WorkspaceErrorKind.<kind>, <path>)", for debugging.
  QString toString() const;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  WorkspaceErrorKind kind_;
  QString path_;
  std::string what_;
};

/// Rules for comparing real paths: POSIX (case-sensitive, "/") or Windows
/// (ASCII case-insensitive, either separator, device names reserved).
enum class PathRules { posix, windows };

struct WorkspaceEntry {
  QString name;
  bool isDirectory = false;
  qint64 size = 0;  // 0 for a directory
  bool operator==(const WorkspaceEntry&) const = default;
};

/// A directory held open for a walk: its entries are reached from it, not by
/// their paths from the root again. Operations throw WorkspaceException.
class WorkspaceDirectory {
 public:
  enum class Kind { file, directory, other };
  struct Entry {
    QString name;
    Kind kind = Kind::file;  // what a link leads to
  };
  virtual ~WorkspaceDirectory() = default;
  /// The same text for every handle of one real directory.
  virtual QString identity() const = 0;
  /// The entries in the platform's order, without sizes; entries that the
  /// file access would refuse are left out.
  virtual QList<Entry> entries() const = 0;
  /// A subdirectory by its name here.
  virtual std::unique_ptr<WorkspaceDirectory> open(const QString& name) const = 0;
  /// A file's bytes, or nothing when it holds more than maxBytes; never reads
  /// more than maxBytes + 1.
  virtual std::optional<QByteArray> readFile(const QString& name, qint64 maxBytes) const = 0;
};

/// The file access rooted at one folder. Operations block on the disk; the
/// folder tools and the controller call them off the UI thread. Implementations
/// hold no mutable state, so one object may serve several threads.
///
/// The ignored and protected rules of the sandbox hold for the entry actually
/// reached as well: implementations that resolve links refuse (`ignored`,
/// `protected`) or leave out an entry whose real path below the root breaks
/// them, whatever name it was asked by.
class WorkspaceFs {
 public:
  virtual ~WorkspaceFs() = default;
  /// The rules of the platform the folder lives on; by default the strictest.
  virtual PathRules pathRules() const { return PathRules::windows; }
  /// The folder's absolute path as it was opened.
  virtual QString root() const = 0;
  /// The folder's display name.
  virtual QString name() const = 0;
  /// True while the root can still be listed.
  virtual bool checkAccess() const = 0;
  /// Nothing when no entry exists at the path.
  virtual std::optional<WorkspaceEntry> stat(const WorkspacePath& path) const = 0;
  /// The directory's entries in the platform's order.
  virtual QList<WorkspaceEntry> list(const WorkspacePath& path) const = 0;
  /// The whole file, or at most maxBytes from its start.
  virtual QByteArray read(const WorkspacePath& path, std::optional<qint64> maxBytes = std::nullopt) const = 0;
  /// Creates or replaces a file, creating missing parent directories.
  /// Implementations that resolve links refuse (`outside`) a file or any
  /// directory on the way that is one.
  virtual void write(const WorkspacePath& path, const QByteArray& bytes) const = 0;
  /// Deletes a file; a missing file is no error. Implementations that resolve
  /// links refuse (`outside`) a file or any directory on the way that is one.
  virtual void remove(const WorkspacePath& path) const = 0;
  /// The same text for every path that leads to one real directory (through
  /// links); walks use it to enter each directory once.
  virtual QString directoryIdentity(const WorkspacePath& path) const = 0;
  /// The directory at path, held for a walk. The default reaches every entry
  /// by its path through the operations above.
  virtual std::unique_ptr<WorkspaceDirectory> openDirectory(const WorkspacePath& path) const;
};

using WorkspaceFsPtr = std::shared_ptr<const WorkspaceFs>;

/// True when `real` equals `root` or lies below it, compared component by
/// component (so a sibling "<root>2" is outside).
bool isPathInside(const QString& real, const QString& root, PathRules rules);

/// The components of `real` below `root`, or nothing when it is not inside.
std::optional<QStringList> componentsBelow(const QString& real, const QString& root, PathRules rules);

/// Which platform's error numbers an operating-system code comes from.
enum class OsErrorTable { posix, windows };

/// The kind an operating-system error code becomes.
WorkspaceErrorKind mappedErrorKind(int code, OsErrorTable table);

}  // namespace tavro
