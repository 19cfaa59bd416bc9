import QtQuick
import QtQuick.Controls
import Tavro.Attachments
import Tavro.Core

// One pending attachment in the tray: an image as a 64 square, any other file
// as a card, with its progress, retry and the remove badge.
Item {
    id: tile
    required property string localId
    required property string name
    required property int kind
    required property int status
    required property real progress
    required property string statusText
    required property var picture
    required property bool isMedia
    required property string mediaGlyph
    required property string accessibleText
    required property string tooltip

    signal removeRequested()
    signal retryRequested()

    readonly property bool failed: status === 2
    readonly property bool uploading: status === 0
    readonly property bool asPicture: kind === 0 && pictureItem.decoded

    objectName: "piece-" + localId
    width: asPicture ? 64 : 210
    height: 64
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleText
    PlainToolTip {
        visible: hover.hovered
        text: tile.tooltip
    }
    HoverHandler { id: hover }

    // Image tile.
    Rectangle {
        anchors.fill: parent
        visible: tile.asPicture
        radius: 12
        color: Theme.surfaceMuted
        border.width: tile.failed ? 2 : 0
        border.color: Theme.danger
        AttachmentPicture {
            id: pictureItem
            anchors.fill: parent
            anchors.margins: tile.failed ? 2 : 0
            bytes: tile.picture
            decodeWidth: 192
            radius: 12
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            visible: !tile.asPicture ? false : tile.status !== 1
            color: Qt.rgba(0, 0, 0, 0.45)
        }
        AttachmentProgress {
            anchors.centerIn: parent
            visible: tile.uploading
            value: tile.progress
            color: "white"
        }
        AttachmentRetryButton {
            anchors.centerIn: parent
            visible: tile.failed
            color: "white"
            onTapped: tile.retryRequested()
        }
    }

    // File card.
    Rectangle {
        anchors.fill: parent
        visible: !tile.asPicture
        radius: 12
        color: Theme.surface
        border.width: tile.failed ? 1.5 : 1
        border.color: tile.failed ? Theme.danger : Theme.line

        Row {
            anchors.fill: parent
            anchors.margins: 9
            spacing: 10
            Rectangle {
                width: 40
                height: 46
                anchors.verticalCenter: parent.verticalCenter
                radius: 8
                color: Theme.surfaceMuted
                AttachmentProgress { anchors.centerIn: parent; visible: tile.uploading; value: tile.progress }
                AttachmentRetryButton {
                    anchors.centerIn: parent
                    visible: tile.failed
                    color: Theme.danger
                    onTapped: tile.retryRequested()
                }
                TavroIcon {
                    objectName: "piece-icone-" + tile.localId
                    anchors.centerIn: parent
                    visible: tile.status === 1
                    name: tile.mediaGlyph !== "" ? tile.mediaGlyph : tile.kind === 0 ? "image" : "file"
                    size: tile.mediaGlyph !== "" ? 21 : 20
                    color: Theme.inkMuted
                }
            }
            Column {
                width: parent.width - 50
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: tile.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.uiFont(13, Font.Medium)
                    color: Theme.ink
                    horizontalAlignment: Text.AlignLeft
                }
                Text {
                    objectName: "etat-" + tile.localId
                    width: parent.width
                    text: tile.statusText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.uiFont(12)
                    color: tile.failed ? Theme.danger : Theme.inkMuted
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
    }

    // Remove badge, over the top-end corner.
    Rectangle {
        id: badge
        objectName: "retirer-" + tile.localId
        width: 20
        height: 20
        radius: 10
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        color: Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.78)
        Accessible.role: Accessible.Button
        Accessible.name: L10n.l10n.orgInviteRemoveEmail(tile.name)
        Accessible.onPressAction: tile.removeRequested()
        PlainToolTip {
            visible: badgeHover.hovered
            text: badge.Accessible.name
        }
        HoverHandler { id: badgeHover }
        TavroIcon { anchors.centerIn: parent; name: "close"; size: 12; color: Theme.surface }
        TapHandler { onTapped: tile.removeRequested() }
    }
}
