import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the welcome screen until it lands: the step's identity key
// and its two ways forward.
Rectangle {
    id: screen
    objectName: "accueil"
    color: Theme.background

    signal createAccount()
    signal signIn()

    readonly property AppLocalizations l10n: L10n.l10n

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        TavroMark {
            Layout.alignment: Qt.AlignHCenter
            size: 64
        }
        Button {
            objectName: "welcomeCreateAccount"
            Layout.alignment: Qt.AlignHCenter
            text: screen.l10n.welcomeCreateAccount
            Accessible.name: text
            onClicked: screen.createAccount()
        }
        Button {
            objectName: "welcomeSignIn"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: screen.l10n.signIn
            Accessible.name: text
            onClicked: screen.signIn()
        }
    }
}
