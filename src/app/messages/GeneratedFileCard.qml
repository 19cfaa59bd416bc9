import QtQuick
import QtQuick.Controls
import Tavro.Attachments
import Tavro.Core
import Tavro.Messages

// A document the assistant produced: its family's look and label, saved to
// this computer on a tap (one save at a time), with an optional edit button.
Rectangle {
    id: card
    property ApiClient api
    property string uploadId
    property string name
    property string mime
    /// Bytes; below 0 when unknown.
    property double size: -1
    property bool editable: false
    signal editRequested()

    readonly property color accentColor: file.accent.valid ? file.accent : Theme.inkMuted
    readonly property string actionWord: file.sharesFiles ? L10n.l10n.generatedFileShare : L10n.l10n.attachmentDownload

    implicitWidth: Math.min(340, main.implicitWidth + (editable ? 49 : 0))
    implicitHeight: 64
    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    AttachmentFileController {
        id: file
        api: card.api
        uploadId: card.uploadId
        name: card.name
        mime: card.mime
        size: card.size
    }

    Item {
        id: main
        objectName: "fichier-produit-" + card.uploadId
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: card.width - (card.editable ? 49 : 0)
        implicitWidth: 340
        Accessible.role: Accessible.Button
        Accessible.name: card.actionWord + ", " + file.shownName + ", " + file.subtitle
        Accessible.onPressAction: file.saveGenerated(card)
        PlainToolTip {
            visible: hover.hovered
            text: card.actionWord + " · " + file.shownName
        }
        HoverHandler { id: hover; cursorShape: file.busy ? Qt.BusyCursor : Qt.PointingHandCursor }
        TapHandler { enabled: !file.busy; onTapped: file.saveGenerated(card) }

        Rectangle {
            id: tile
            width: 40
            height: 44
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            radius: 8
            color: Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b, 0.12)
            TavroIcon {
                objectName: "fichier-produit-icone-" + card.uploadId
                anchors.centerIn: parent
                visible: !file.busy
                name: file.familyGlyph
                size: 20
                color: card.accentColor
            }
            BusyIndicator { anchors.centerIn: parent; visible: file.busy; running: visible; width: 22; height: 22 }
        }
        Column {
            anchors.left: tile.right
            anchors.leftMargin: 12
            anchors.right: glyph.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: file.shownName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.uiFont(13.5, Font.Medium)
                color: Theme.ink
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                width: parent.width
                text: file.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Theme.uiFont(12)
                color: Theme.inkMuted
                horizontalAlignment: Text.AlignLeft
            }
        }
        TavroIcon {
            id: glyph
            objectName: "fichier-produit-action-" + card.uploadId
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: file.sharesFiles ? "share" : "download"
            size: 18
            color: Theme.inkMuted
        }
    }

    Rectangle {
        visible: card.editable
        anchors.right: edit.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 10
        width: 1
        color: Theme.line
    }
    Item {
        id: edit
        objectName: "modifier-fichier-" + card.uploadId
        visible: card.editable
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 48
        Accessible.role: Accessible.Button
        Accessible.name: L10n.l10n.editMessage
        Accessible.onPressAction: card.editRequested()
        PlainToolTip {
            visible: editHover.hovered
            text: L10n.l10n.editMessage
        }
        HoverHandler { id: editHover }
        TavroIcon { anchors.centerIn: parent; name: "pen"; size: 18; color: Theme.inkMuted }
        TapHandler { onTapped: card.editRequested() }
    }
}
