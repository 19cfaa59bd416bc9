import QtQuick
import QtQuick.Controls
import Tavro.Attachments
import Tavro.Core

// A picture full screen over a dark barrier: scaled to fit, zoomed with the
// wheel or a pinch, closed by a tap or the close button; download while shown.
Popup {
    id: viewer
    property ApiClient api
    property string uploadId
    property string name
    property string mime

    objectName: "visionneuse"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Item {}
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.88) }
    onClosed: destroy()

    AttachmentBytesController {
        id: loader
        // Only what the preview cache holds is shown: no download from here.
        uploadId: viewer.uploadId
    }
    AttachmentFileController {
        id: saver
        api: viewer.api
        uploadId: viewer.uploadId
        name: viewer.name
        mime: viewer.mime
        kind: "image"
    }

    Flickable {
        id: area
        anchors.fill: parent
        contentWidth: width * zoom
        contentHeight: height * zoom
        property real zoom: 1
        clip: true
        AttachmentPicture {
            objectName: "image-visionneuse"
            width: area.contentWidth
            height: area.contentHeight
            bytes: loader.bytes
            crop: false
            Accessible.role: Accessible.Graphic
            Accessible.name: ShownNames.of(viewer.name)
        }
        WheelHandler {
            onWheel: (event) => area.zoom = Math.max(1, Math.min(6, area.zoom * (event.angleDelta.y > 0 ? 1.15 : 1 / 1.15)))
        }
        PinchHandler { target: null; onActiveScaleChanged: area.zoom = Math.max(1, Math.min(6, activeScale)) }
        TapHandler { onTapped: viewer.close() }
    }

    Row {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        spacing: 8
        ImageViewerButton {
            objectName: "telecharger-visionneuse"
            visible: loader.loaded
            glyph: "download"
            label: L10n.l10n.attachmentDownload
            onTapped: saver.download(null)
        }
        ImageViewerButton {
            objectName: "fermer-visionneuse"
            glyph: "close"
            label: L10n.l10n.sheetClose
            onTapped: viewer.close()
        }
    }
}
