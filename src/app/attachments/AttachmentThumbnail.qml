import QtQuick
import QtQuick.Controls
import Tavro.Attachments
import Tavro.Core

// A sent image as a square cut from the picture (from the preview cache,
// else downloaded once); broken look when the service refuses it.
Item {
    id: thumb
    property ApiClient api
    property string uploadId
    property string name
    property string mime
    property real size: 104
    signal tapped()

    readonly property bool shown: picture.decoded
    /// The service refused the picture: the broken look, no tap.
    readonly property bool broken: loader.broken

    objectName: "vignette-" + uploadId
    width: size
    height: size
    Accessible.role: Accessible.Button
    Accessible.name: ShownNames.of(name)
    Accessible.onPressAction: if (shown) thumb.tapped()
    PlainToolTip {
        visible: hover.hovered
        text: loader.broken ? L10n.l10n.attachmentPreviewUnavailable : ShownNames.of(thumb.name)
    }
    HoverHandler { id: hover }

    AttachmentBytesController { id: loader; api: thumb.api; uploadId: thumb.uploadId; image: true }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.surfaceMuted
        TavroIcon {
            anchors.centerIn: parent
            visible: !thumb.shown && (loader.broken || loader.loaded)
            name: "image"
            size: 22
            color: Theme.inkMuted
        }
    }
    AttachmentPicture {
        id: picture
        anchors.fill: parent
        bytes: loader.bytes
        decodeWidth: Math.round(thumb.size * 3)
        radius: 14
    }
    TapHandler { enabled: thumb.shown; onTapped: thumb.tapped() }
}
