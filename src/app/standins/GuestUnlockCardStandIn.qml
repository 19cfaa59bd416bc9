import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the guest unlock card of the account panel until it lands:
// its two actions, create an account and sign in.
ColumnLayout {
    id: card
    objectName: "carteInvite"

    signal createAccount()
    signal signIn()

    readonly property AppLocalizations l10n: L10n.l10n

    spacing: 6

    Button {
        objectName: "carteInvite-creer"
        Layout.fillWidth: true
        highlighted: true
        text: card.l10n.guestCreateFreeAccount
        Accessible.name: text
        onClicked: card.createAccount()
    }
    Button {
        objectName: "carteInvite-connexion"
        Layout.fillWidth: true
        flat: true
        text: card.l10n.signIn
        Accessible.name: text
        onClicked: card.signIn()
    }
}
