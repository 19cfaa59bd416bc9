import QtQuick
import QtQuick.Dialogs
import Tavro.Attachments
import Tavro.Core

// The file picker behind the attach menu and the store builds' files: opens
// on each request, with its filter and in its folder, and answers with the
// chosen files, or cancels.
FileDialog {
    id: dialog
    objectName: "attachmentFileDialog"
    fileMode: FileDialog.OpenFiles

    Component.onCompleted: AttachmentFiles.attached = true
    Component.onDestruction: AttachmentFiles.attached = false

    onAccepted: AttachmentFiles.answer(dialog.selectedFiles)
    onRejected: AttachmentFiles.cancel()

    property Connections requests: Connections {
        target: AttachmentFiles
        function onRequested(nameFilters, folder) {
            dialog.nameFilters = nameFilters
            if (folder.toString() !== "")
                dialog.currentFolder = folder
            dialog.open()
        }
    }
}
