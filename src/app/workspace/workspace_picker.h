#pragma once
// How a folder is picked and silently reopened: replaceable process-wide
// slots holding the desktop implementation (workspace_picker_bridge), so tests and
// other platforms put their own in place.

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

#include "workspace/workspace_fs.h"

namespace tavro {

/// Shows the folder picker (starting in the given folder) and opens the
/// chosen folder; null when nothing was chosen. Throws WorkspaceException when
/// the chosen folder cannot be opened.
using WorkspaceFolderPicker = std::function<QCoro::Task<WorkspaceFsPtr>(std::optional<QString> initialPath)>;
/// Opens a remembered folder without asking; null when it cannot be listed.
using WorkspaceFolderRestorer = std::function<QCoro::Task<WorkspaceFsPtr>(QString path)>;

WorkspaceFolderPicker& workspaceFolderPicker();
WorkspaceFolderRestorer& workspaceFolderRestorer();
/// Whether this platform can give the program access to a folder.
std::function<bool()>& workspacePickerSupported();

}  // namespace tavro
