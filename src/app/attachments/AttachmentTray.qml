import QtQuick
import Tavro.Attachments
import Tavro.Core

// The pending attachments above the composer: a strip of tiles, 64 high,
// taking no space while empty. It only reads and commands the list.
ListView {
    id: tray
    property ComposerAttachments attachments

    objectName: "plateau-pieces"
    orientation: ListView.Horizontal
    spacing: 8
    implicitHeight: count > 0 ? 64 : 0
    height: implicitHeight
    visible: count > 0
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: attachments ? attachments.items : null

    delegate: AttachmentTile {
        onRemoveRequested: tray.attachments.remove(localId)
        onRetryRequested: tray.attachments.retry(localId)
    }
}
