import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the embedded sign-in screen until it lands: the step's
// identity key, the way back, continuing as a guest and the failure of it.
Rectangle {
    id: screen
    objectName: "connexion"
    color: Theme.background

    /// The session that signs in.
    property SessionController session: null

    signal back()

    readonly property AppLocalizations l10n: L10n.l10n
    /// The last failure's text; empty while none.
    property string error: ""

    Connections {
        target: screen.session
        function onGuestSignInFailed(failure) { screen.error = failure.message }
    }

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
        width: Math.min(screen.width - 48, 360)
        spacing: 12

        Button {
            objectName: "authGuest"
            Layout.alignment: Qt.AlignHCenter
            text: screen.l10n.welcomeContinueAsGuest
            Accessible.name: text
            onClicked: {
                screen.error = ""
                if (screen.session)
                    screen.session.continueAsGuest()
            }
        }
        Text {
            objectName: "authError"
            Layout.fillWidth: true
            visible: screen.error !== ""
            text: screen.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(13.5)
            color: Theme.danger
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
