import QtQuick
import Tavro.Core
import Tavro.Messages

// "Sent automatically by a scheduled task" above a message a scheduled task
// sent: at the end edge in the person's form, else at the start.
Row {
    id: label
    objectName: "message-automatique"

    property bool userForm: false

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: L10n.l10n.automationAutomaticLabel

    TavroIcon {
        name: "clock"
        size: 13
        color: Theme.inkMuted
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        text: L10n.l10n.automationAutomaticLabel
        font: Theme.uiFont(12.5)
        color: Theme.inkMuted
    }
}
