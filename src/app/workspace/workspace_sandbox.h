#pragma once
// The path sandbox of a workspace folder: paths named by the assistant are
// normalised into safe segments or refused, ignored directories and protected
// files are kept out, and search patterns are compiled. Pure computation: the
// checks that need the disk are the file access's.

#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>
#include <optional>

#include "workspace/workspace_fs.h"

namespace tavro {

/// Safe segments of a relative path. Throws WorkspaceException (invalidPath or
/// outside) carrying the argument exactly as passed. Names that the rules'
/// platform reserves for devices (CON, aux.c on Windows) are invalid; the
/// default, for paths whose platform is not known, refuses them too. Callers
/// pass the rules of the folder's file access (`WorkspaceFs::pathRules`).
WorkspacePath normalizeWorkspacePath(const QString& path, PathRules rules = PathRules::windows);

/// Throws `ignored` when a directory segment is an ignored directory, or
/// `protected` when isFile and the last segment is a protected file name.
void checkWorkspaceAccess(const WorkspacePath& segments, bool isFile);
/// The kind checkWorkspaceAccess would throw, or nothing.
std::optional<WorkspaceErrorKind> workspaceAccessRefusal(const WorkspacePath& segments, bool isFile);

bool isIgnoredDirectory(const QString& name);
bool isProtectedFile(const QString& name);

/// True when one of the first 8000 bytes is zero.
bool looksBinary(QByteArrayView bytes);

/// A file pattern of the search tool ("*.ts", "src/**/*.js", "*.{js,ts}"),
/// matched without regard to letter case against paths from the folder's root.
class WorkspaceGlob {
 public:
  explicit WorkspaceGlob(const QString& pattern);
  bool nameOnly() const { return nameOnly_; }
  const QRegularExpression& expression() const { return expression_; }
  bool matches(const QString& path) const;

 private:
  bool nameOnly_ = false;
  QRegularExpression expression_;
};

}  // namespace tavro
