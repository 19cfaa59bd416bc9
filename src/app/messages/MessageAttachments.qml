import QtQuick
import Tavro.Attachments
import Tavro.Chat
import Tavro.Core
import Tavro.Messages

// The attachments of a sent message at the end edge: pictures first as
// thumbnails (a tap opens the viewer), then the other files as chips.
Item {
    id: root
    property ApiClient api
    /// The row of the message whose attachments are shown.
    property MessageRow row
    readonly property MessageAttachmentsController controller: sorted
    readonly property bool empty: !sorted.hasImages && !sorted.hasFiles

    objectName: "pieces-jointes"
    implicitHeight: column.implicitHeight
    visible: !empty

    MessageAttachmentsController {
        id: sorted
        row: root.row
    }

    function openViewer(uploadId, name, mime) {
        viewerComponent.createObject(root, { api: root.api, uploadId: uploadId, name: name, mime: mime }).open()
    }

    // The natural width of a flow's items on one line, so that a short
    // group stands at the end edge in its reading order.
    function lineWidth(repeater, count) {
        let total = 0
        for (let i = 0; i < count; ++i) {
            const item = repeater.itemAt(i)
            if (item) total += item.implicitWidth + (i > 0 ? 6 : 0)
        }
        return total
    }

    Column {
        id: column
        width: parent.width
        spacing: 6

        Flow {
            id: images
            objectName: "pieces-jointes-images"
            visible: sorted.hasImages
            anchors.right: parent.right
            width: Math.min(parent.width, root.lineWidth(imageRepeater, imageRepeater.count))
            spacing: 6
            Repeater {
                id: imageRepeater
                model: sorted.images
                AttachmentThumbnail {
                    required uploadId
                    required name
                    required mime
                    api: root.api
                    implicitWidth: size
                    size: sorted.thumbnailSize
                    onTapped: root.openViewer(uploadId, name, mime)
                }
            }
        }

        Flow {
            id: files
            objectName: "pieces-jointes-fichiers"
            visible: sorted.hasFiles
            anchors.right: parent.right
            width: Math.min(parent.width, root.lineWidth(fileRepeater, fileRepeater.count))
            spacing: 6
            Repeater {
                id: fileRepeater
                model: sorted.files
                AttachmentChip {
                    required uploadId
                    required name
                    required mime
                    required kind
                    required size
                    api: root.api
                }
            }
        }
    }

    Component { id: viewerComponent; ImageViewer {} }
}
