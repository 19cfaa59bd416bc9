import QtQuick
import QtQuick.Controls
import Tavro.Attachments
import Tavro.Core
import Tavro.Messages

// A picture the assistant produced: a placeholder while it loads, then the
// picture whole within size × size; a tap opens the viewer, and an edit pill
// is offered once the picture is there.
Item {
    id: root
    property ApiClient api
    property string uploadId
    property string name
    property string mime
    /// The largest side: 380 for a reply with one picture, 220 otherwise.
    property real size: 380
    property bool editable: false
    signal editRequested()

    readonly property bool shown: picture.decoded

    objectName: "image-produite-" + uploadId
    implicitWidth: shown ? picture.fittedWidth : Math.min(size, 240)
    implicitHeight: shown ? picture.fittedHeight : Math.min(size, 240)
    Accessible.role: shown ? Accessible.Button : Accessible.Graphic
    Accessible.name: ShownNames.of(name)
    Accessible.onPressAction: root.openViewer()
    PlainToolTip {
        visible: hover.hovered
        text: loader.broken ? L10n.l10n.attachmentPreviewUnavailable : ShownNames.of(root.name)
    }
    HoverHandler { id: hover }

    function openViewer() {
        if (!shown) return
        viewerComponent.createObject(root, { api: root.api, uploadId: root.uploadId, name: root.name, mime: root.mime }).open()
    }

    AttachmentBytesController {
        id: loader
        api: root.api
        uploadId: root.uploadId
        image: true
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.shown
        radius: 14
        color: Theme.surfaceMuted
        TavroIcon { anchors.centerIn: parent; visible: loader.broken; name: "image"; size: 22; color: Theme.inkMuted }
    }
    AttachmentPicture {
        id: picture
        readonly property real scale: decoded ? Math.min(root.size / pictureSize.width, root.size / pictureSize.height, 1e9) : 0
        readonly property real fittedWidth: decoded ? pictureSize.width * scale : 0
        readonly property real fittedHeight: decoded ? pictureSize.height * scale : 0
        anchors.fill: parent
        bytes: loader.bytes
        crop: false
        radius: 14
        decodeWidth: Math.round(root.size * 3)
    }
    TapHandler { enabled: root.shown; onTapped: root.openViewer() }

    Rectangle {
        id: editPill
        objectName: "modifier-image-" + root.uploadId
        visible: root.editable && root.shown
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.margins: 8
        height: 30
        width: editRow.implicitWidth + 20
        radius: 15
        color: Qt.rgba(0, 0, 0, 0.55)
        Accessible.role: Accessible.Button
        Accessible.name: L10n.l10n.editMessage
        Accessible.onPressAction: root.editRequested()
        PlainToolTip {
            visible: editHover.hovered
            text: L10n.l10n.editMessage
        }
        HoverHandler { id: editHover }
        Row {
            id: editRow
            anchors.centerIn: parent
            spacing: 6
            TavroIcon { name: "pen"; size: 14; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Text { text: L10n.l10n.editMessage; color: "white"; font: Theme.uiFont(12.5, Font.Medium) }
        }
        TapHandler { onTapped: root.editRequested() }
    }

    Component { id: viewerComponent; ImageViewer {} }
}
