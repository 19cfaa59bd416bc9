#include "workspace/workspace_picker.h"

#include "workspace/workspace_picker_bridge.h"

namespace tavro {

WorkspaceFolderPicker& workspaceFolderPicker() {
  static WorkspaceFolderPicker slot = [](std::optional<QString> initialPath) {
    return pickWorkspaceFolder(std::move(initialPath));
  };
  return slot;
}

WorkspaceFolderRestorer& workspaceFolderRestorer() {
  static WorkspaceFolderRestorer slot = [](QString path) { return restoreWorkspaceFolder(std::move(path)); };
  return slot;
}

std::function<bool()>& workspacePickerSupported() {
  static std::function<bool()> slot = [] { return true; };
  return slot;
}

}  // namespace tavro
