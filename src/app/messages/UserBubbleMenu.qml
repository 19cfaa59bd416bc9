import QtQuick
import QtQuick.Controls
import Tavro

// The menu of the person's message, as a bottom sheet: Copy, and Edit when
// the message may be edited (never while a reply is in progress).
Drawer {
    id: sheet
    objectName: "menu-message"
    Overlay.modal: Scrim {}

    property bool canEdit: false
    signal copyChosen()
    signal editChosen()

    edge: Qt.BottomEdge
    modal: true
    width: parent ? Math.min(parent.width, 560) : 560
    x: parent ? (parent.width - width) / 2 : 0
    height: rows.implicitHeight + 24
    parent: Overlay.overlay

    background: Rectangle {
        color: Theme.surface
        radius: 16
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 16
            color: parent.color
        }
    }

    Column {
        id: rows
        Accessible.role: Accessible.Dialog
        Accessible.name: L10n.l10n.messageOptions
        x: 12
        y: 12
        width: sheet.width - 24

        MenuRow {
            objectName: "menu-copier"
            width: parent.width
            glyph: "copy"
            label: L10n.l10n.copyLabel
            onTapped: { sheet.close(); sheet.copyChosen() }
        }
        MenuRow {
            objectName: "menu-modifier"
            visible: sheet.canEdit
            width: parent.width
            glyph: "pen"
            label: L10n.l10n.editMessage
            onTapped: { sheet.close(); sheet.editChosen() }
        }
    }
}
