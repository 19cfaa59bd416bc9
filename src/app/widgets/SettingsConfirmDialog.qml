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

    contentItem: Label {
        text: dialog.body
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(14)
        color: Theme.inkMuted
    }

    footer: Item {
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: buttons.implicitHeight + 32
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            // Buttons of two heights: their labels on one line.
            TextButton {
                objectName: "confirmation-annuler"
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.l10n.cancel
                onClicked: dialog.answer(false)
            }
            PrimaryButton {
                objectName: "confirmation-ok"
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 40
                leftPadding: 18
                rightPadding: 18
                text: dialog.confirmLabel
                fill: dialog.danger ? Theme.danger : Theme.accent
                onClicked: dialog.answer(true)
            }
        }
    }
}
