import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro

// Takes the site off the web only after this confirmation.
Dialog {
    id: dialog
    objectName: "confirmer-depublication"
    Overlay.modal: Scrim {}

    property string body
    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 32 : 420)
    modal: true
    Material.foreground: Theme.ink
    Material.background: Theme.surface
    title: L10n.l10n.publishUnpublishTitle

    contentItem: Label {
        text: dialog.body
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    footer: DialogButtonBox {
        Button {
            objectName: "annuler-depublier"
            flat: true
            text: L10n.l10n.cancel
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "confirmer-depublier"
            text: L10n.l10n.publishUnpublish
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            background: Rectangle { radius: 8; color: Theme.danger }
            contentItem: Text {
                text: L10n.l10n.publishUnpublish
                textFormat: Text.PlainText
                color: "white"
                font: Theme.uiFont(14, 600)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
    onAccepted: confirmed()
}
