import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Publishing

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
    defaultButton: cancelButton
    footer: DialogButtons {
        TextButton {
            id: cancelButton
            objectName: "annuler-depublier"
            text: L10n.l10n.cancel
            onClicked: dialog.reject()
        }
        PrimaryButton {
            objectName: "confirmer-depublier"
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            text: L10n.l10n.publishUnpublish
            fill: Theme.danger
            onClicked: dialog.accept()
        }
    }
    onAccepted: confirmed()
}
