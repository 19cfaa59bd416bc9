#pragma once
// The record of a local folder linked to a conversation.

#include <QObject>
#include <QString>

#include "workspace/workspace_fs.h"

namespace tavro {

/// The folder linked to a conversation.
struct WorkspaceFolder {
  Q_GADGET
  /// The folder's display name.
  Q_PROPERTY(QString name MEMBER name CONSTANT)
  /// The folder's path as picked or as remembered.
  Q_PROPERTY(QString path MEMBER path CONSTANT)
  /// False while access is lost (a remembered folder that failed to reopen).
  Q_PROPERTY(bool hasAccess READ hasAccess CONSTANT)

 public:
  QString name;
  WorkspaceFsPtr fs;  // null while access is lost
  QString path;
  bool hasAccess() const { return fs != nullptr; }
};

}  // namespace tavro
