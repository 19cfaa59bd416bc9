import QtQuick
import QtQuick.Controls
import Tavro.Core

// The settings pages' confirmation: cancel answers false, the confirm button
// true; a tap outside or Escape answers nothing (`dismissed`), and callers
// act only on true.
AppDialog {
    id: dialog
    objectName: "confirmation"

    property string body
    property string confirmLabel
    property bool danger: true
    signal answered(bool confirmed)
    signal dismissed()

    property bool answeredOnce: false
    function ask() { answeredOnce = false; open() }
    function answer(value) {
        answeredOnce = true
        close()
        answered(value)
    }
    onClosed: if (!answeredOnce) dismissed()

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // Return confirms only what can be undone.
    defaultButton: dialog.danger ? cancelButton : okButton

    contentItem: Label {
        text: dialog.body
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(14)
        color: Theme.inkMuted
    }

    footer: DialogButtons {
        TextButton {
            id: cancelButton
            objectName: "confirmation-annuler"
            text: L10n.l10n.cancel
            onClicked: dialog.answer(false)
        }
        PrimaryButton {
            id: okButton
            objectName: "confirmation-ok"
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            text: dialog.confirmLabel
            fill: dialog.danger ? Theme.danger : Theme.accent
            onClicked: dialog.answer(true)
        }
    }
}
