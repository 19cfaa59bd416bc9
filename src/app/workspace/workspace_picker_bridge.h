#pragma once
// The desktop folder picker and silent reopening. The picker itself is the
// QML FolderDialog of WorkspaceFolderDialog.qml, which answers the requests of
// the `WorkspacePicker` singleton; without that dialog in the program (tests,
// tools) nothing can be picked.

#include <QUrl>

#include "util/qml_dialog_bridge.h"
#include "workspace/workspace_picker.h"

namespace tavro {

/// Shows the folder dialog and opens the chosen folder; null when cancelled or
/// when no dialog is attached. Throws WorkspaceException from opening.
QCoro::Task<WorkspaceFsPtr> pickWorkspaceFolder(std::optional<QString> initialPath);
/// Opens a remembered folder; null when it cannot be opened or listed.
QCoro::Task<WorkspaceFsPtr> restoreWorkspaceFolder(QString path);

/// The link between the C++ picker and the QML folder dialog.
class WorkspacePickerBridge : public QmlDialogBridge, public QmlDialogSingleton<WorkspacePickerBridge> {
  Q_OBJECT
  QML_NAMED_ELEMENT(WorkspacePicker)
  QML_SINGLETON

 public:
  // No default argument: Qt 6.4 builds a default-constructible singleton
  // itself instead of calling create().
  explicit WorkspacePickerBridge(QObject* parent);

  /// The dialog's choice: a folder, or an empty address when cancelled.
  Q_INVOKABLE void answer(const QUrl& folder);
  Q_INVOKABLE void cancel() { answer(QUrl()); }

  /// Asks the dialog for a folder; the empty text when cancelled.
  QCoro::Task<QString> ask(std::optional<QString> initialPath);

 signals:
  /// The dialog opens, in initialFolder when it is not empty.
  void requested(const QUrl& initialFolder);
  void answered(const QString& path);
};

}  // namespace tavro
