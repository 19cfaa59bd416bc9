import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the embedded sign-in screen until it lands: the step's
// identity key, the way back and continuing as a guest.
Rectangle {
    id: screen
    objectName: "connexion"
    color: Theme.background

    signal back()
    signal guest()

    readonly property AppLocalizations l10n: L10n.l10n

    ToolButton {
        objectName: "authBack"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 8
        Accessible.name: screen.l10n.back
        onClicked: screen.back()

        TavroIcon {
            anchors.centerIn: parent
            name: "back"
            size: 20
            color: Theme.ink
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        Button {
            objectName: "authGuest"
            text: screen.l10n.welcomeContinueAsGuest
            Accessible.name: text
            onClicked: screen.guest()
        }
    }
}
