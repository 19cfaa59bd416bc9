import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// Copies the reply's text; "Copied" with a check for 2 s after the last
// successful copy.
AbstractButton {
    id: button
    objectName: "copier-reponse"

    property string copyText
    readonly property CopyConfirmation confirmation: confirmation

    padding: 6
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: confirmation.copied ? L10n.l10n.answerCopied : L10n.l10n.copyAnswer
    // Made on the first hover: every reply of a long conversation has these.
    property PlainToolTip toolTip: null
    onHoveredChanged: if (hovered && !toolTip) toolTip = tip.createObject(button)
    Component {
        id: tip
        PlainToolTip {
            visible: button.hovered
            text: L10n.l10n.copyAnswer
        }
    }
    onClicked: confirmation.copy(button.copyText)

    CopyConfirmation { id: confirmation }

    background: Rectangle {
        radius: 8
        color: button.hovered ? Theme.surfaceMuted : "transparent"
    }
    contentItem: Row {
        spacing: 5
        TavroIcon {
            name: confirmation.copied ? "check" : "copy"
            size: 15
            color: Theme.inkMuted
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "copier-reponse-libelle"
            text: confirmation.copied ? L10n.l10n.copied : L10n.l10n.copyLabel
            textFormat: Text.PlainText
            font: Theme.uiFont(12.5, 500)
            color: Theme.inkMuted
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    FocusRing { }
}
