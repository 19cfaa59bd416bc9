import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messages

// What a reply changed in the memories: one tile per non-blank update, and
// "Manage memory", the only way out that opens the memory screen. A dialog
// over the whole dimmed window on the desktop, a bottom sheet when narrow.
AdaptiveSheet {
    id: sheet
    objectName: "memoire-feuille"

    required property MessageViewController controller
    signal manage()

    maxWidth: 560

    Item { width: 1; height: 20 }
    ColumnLayout {
        id: content
        Accessible.role: Accessible.Dialog
        Accessible.name: L10n.l10n.memoryUpdated
        x: 20
        width: parent.width - 40
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TavroIcon { name: "brain"; size: 18; color: Theme.accent }
            Text {
                Layout.fillWidth: true
                text: L10n.l10n.memoryUpdated
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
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
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14)
                color: Theme.ink
            }
        }
        TextButton {
            objectName: "memoire-gerer"
            text: L10n.l10n.memoryManage
            textColor: Theme.accentInk
            onClicked: { sheet.close(); sheet.manage() }
        }
    }
    Item { width: 1; height: 12 }
}
