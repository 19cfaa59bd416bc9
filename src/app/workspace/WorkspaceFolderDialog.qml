import QtQuick
import QtQuick.Dialogs
import Tavro.Core

// The folder picker behind "open a folder": opens on each request of the
// workspace picker and answers with the chosen folder, or cancels.
FolderDialog {
    id: dialog
    objectName: "workspaceFolderDialog"

    Component.onCompleted: WorkspacePicker.attached = true
    Component.onDestruction: WorkspacePicker.attached = false

    onAccepted: WorkspacePicker.answer(dialog.selectedFolder)
    onRejected: WorkspacePicker.cancel()

    property Connections requests: Connections {
        target: WorkspacePicker
        function onRequested(initialFolder) {
            if (initialFolder.toString() !== "")
                dialog.currentFolder = initialFolder
            dialog.open()
        }
    }
}
