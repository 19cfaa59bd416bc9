import QtQuick
import QtQuick.Controls
import Tavro.Attachments
import Tavro.Core
import Tavro.Messages

// A video the assistant produced: a tap opens a temporary link in the
// browser (one request at a time).
Rectangle {
    id: card
    property ApiClient api
    property string uploadId
    property string name
    property double size: -1

    objectName: "video-produite-" + uploadId
    implicitWidth: 320
    implicitHeight: 64
    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    Accessible.role: Accessible.Button
    Accessible.name: L10n.l10n.videoPlay + ", " + file.sizedName
    Accessible.onPressAction: file.openLink()
    PlainToolTip {
        visible: hover.hovered
        text: file.shownName
    }
    HoverHandler { id: hover }
    TapHandler { enabled: !file.busy; onTapped: file.openLink() }

    AttachmentFileController {
        id: file
        api: card.api
        uploadId: card.uploadId
        name: card.name
        size: card.size
        kind: "video"
    }

    Rectangle {
        id: tile
        width: 44
        height: 44
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        radius: 10
        color: Theme.surfaceMuted
        TavroIcon { anchors.centerIn: parent; visible: !file.busy; name: "play"; size: 18; color: Theme.ink }
        BusyIndicator { anchors.centerIn: parent; visible: file.busy; running: visible; width: 22; height: 22 }
    }
    Column {
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: L10n.l10n.videoPlay
            elide: Text.ElideRight
            font: Theme.uiFont(13.5, Font.Medium)
            color: Theme.ink
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            width: parent.width
            text: file.sizedName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.uiFont(12)
            color: Theme.inkMuted
            horizontalAlignment: Text.AlignLeft
        }
    }
}
