import QtQuick
import QtQuick.Dialogs
import Tavro

// The file picker behind the attach menu: opens on each request of the
// attachment pickers and answers with the chosen files, or cancels.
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
        function onRequested(nameFilters) {
            dialog.nameFilters = nameFilters
            dialog.open()
        }
    }
}
