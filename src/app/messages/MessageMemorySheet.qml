import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// What a reply changed in the memories: one tile per non-blank update, and
// "Manage memory", the only way out that opens the memory screen.
Drawer {
    id: sheet
    objectName: "memoire-feuille"
    Overlay.modal: Scrim {}

    required property MessageViewController controller
    signal manage()

    edge: Qt.BottomEdge
    modal: true
    parent: Overlay.overlay
    width: parent ? Math.min(parent.width, 560) : 560
    x: parent ? (parent.width - width) / 2 : 0
    height: Math.min(content.implicitHeight + 40, parent ? parent.height * 0.8 : 600)

    background: Rectangle { color: Theme.surface; radius: 16 }

    ColumnLayout {
        id: content
        Accessible.role: Accessible.Dialog
        Accessible.name: L10n.l10n.memoryUpdated
        x: 20
        y: 20
        width: sheet.width - 40
        spacing: 12

        RowLayout {
            spacing: 8
            TavroIcon { name: "brain"; size: 18; color: Theme.accent }
            Text {
                text: L10n.l10n.memoryUpdated
                font: Theme.displayFont(18)
                color: Theme.ink
            }
        }
        Repeater {
            model: sheet.controller.memoryTiles
            delegate: Text {
                required property string caption
                Layout.fillWidth: true
                text: caption
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.uiFont(14)
                color: Theme.ink
            }
        }
        Button {
            objectName: "memoire-gerer"
            text: L10n.l10n.memoryManage
            flat: true
            Accessible.name: text
            onClicked: { sheet.close(); sheet.manage() }
            FocusRing { }
        }
    }
}
