import QtQuick
import QtQuick.Controls
import Tavro.Attachments
import Tavro.Core

// A sent file that is not an image: a tap downloads it (media open a link).
Rectangle {
    id: chip
    property ApiClient api
    property string uploadId
    property string name
    property string mime
    property string kind: "document"
    property double size: -1

    objectName: "fichier-" + uploadId
    // Tile (8 + 32), gap 10, the texts, end margin 10; a pixel spare against rounding.
    implicitWidth: Math.min(260, 61 + Math.ceil(Math.max(nameText.implicitWidth, kindText.implicitWidth)))
    implicitHeight: 52
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    Accessible.role: Accessible.Button
    Accessible.name: L10n.l10n.attachmentDownload + " · " + file.shownName
    Accessible.onPressAction: file.download(chip)
    PlainToolTip {
        visible: hover.hovered
        text: L10n.l10n.attachmentDownload + " · " + file.shownName
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: file.download(chip) }

    AttachmentFileController {
        id: file
        api: chip.api
        uploadId: chip.uploadId
        name: chip.name
        mime: chip.mime
        kind: chip.kind
        size: chip.size
    }

    Rectangle {
        id: tile
        width: 32
        height: 36
        radius: 7
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.surfaceMuted
        TavroIcon {
            objectName: "piece-envoyee-icone-" + chip.uploadId
            anchors.centerIn: parent
            name: file.mediaGlyph !== "" ? file.mediaGlyph : "file"
            size: file.mediaGlyph !== "" ? 18 : 17
            color: Theme.inkMuted
        }
    }
    Column {
        anchors.left: tile.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        Text {
            id: nameText
            width: parent.width
            text: file.shownName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Theme.uiFont(13, Font.Medium)
            color: Theme.ink
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            id: kindText
            width: parent.width
            text: file.kindLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.uiFont(12)
            color: Theme.inkMuted
            horizontalAlignment: Text.AlignLeft
        }
    }
}
