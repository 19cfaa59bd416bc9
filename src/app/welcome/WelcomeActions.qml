import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Welcome

// The welcome screen's buttons: a failure or the session notice, then
// continue without an account, create an account and log in. All three are
// disabled while a guest session is being created.
ColumnLayout {
    id: area

    property WelcomeController controller: null

    signal createAccount()
    signal signIn()

    readonly property AppLocalizations l10n: L10n.l10n

    spacing: 0

    // A failed guest start replaces the session notice.
    InfoBox {
        objectName: "accueil-message"
        Layout.fillWidth: true
        Layout.bottomMargin: 12
        visible: text !== ""
        text: area.controller.error !== "" ? area.controller.error : area.controller.noticeText
        error: area.controller.error !== "" && !area.controller.guestLimit
        errorTint: 0.08
        actionText: area.controller.guestLimit ? area.l10n.guestCreateFreeAccount : ""
        actionObjectName: "accueil-compte-gratuit"
        onActionTriggered: area.createAccount()
    }
    PrimaryButton {
        objectName: "welcomeContinueAsGuest"
        Layout.fillWidth: true
        implicitHeight: 54
        enabled: !area.controller.busy
        loading: area.controller.busy
        text: area.l10n.welcomeContinueAsGuest
        onClicked: area.controller.continueAsGuest()
    }
    Button {
        id: create
        objectName: "welcomeCreateAccount"
        Layout.fillWidth: true
        Layout.topMargin: 10
        implicitHeight: 52
        enabled: !area.controller.busy
        text: area.l10n.welcomeCreateAccount
        Accessible.name: text
        onClicked: area.createAccount()
        contentItem: Text {
            text: create.text
            textFormat: Text.PlainText
            font: Theme.uiFont(15, 600)
            color: Theme.ink
            opacity: create.enabled ? 1 : 0.45
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        background: Rectangle {
            radius: 12
            color: create.pressed ? Theme.surfaceMuted : create.hovered ? Theme.surface : "transparent"
            border.width: 1
            border.color: Theme.line
        }
    }
    TextButton {
        objectName: "welcomeSignIn"
        Layout.fillWidth: true
        Layout.topMargin: 4
        implicitHeight: 44
        enabled: !area.controller.busy
        text: area.l10n.signIn
        onClicked: area.signIn()
    }
}
