import QtQuick
import QtQuick.Controls
import Tavro

// Takes the site off the web only after this confirmation.
AppDialog {
    id: dialog
    objectName: "confirmer-depublication"

    property string body
    signal confirmed()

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
