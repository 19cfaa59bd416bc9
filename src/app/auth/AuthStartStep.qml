import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Auth
import Tavro.Core

// The start step: the providers, the e-mail field, the legal notice, the
// guest start and the way to the password step.
ColumnLayout {
    id: step

    property AuthScreenController controller: null

    readonly property AppLocalizations l10n: L10n.l10n

    Layout.fillWidth: true
    spacing: 0

    Connections {
        target: step.controller
        function onFocusEmailRequested() { Qt.callLater(() => emailField.forceActiveFocus()) }
        function onUnfocusRequested() { step.forceActiveFocus() }
    }

    // The step opens with the e-mail field ready for typing, unless a sheet
    // over the screen (an invitation) holds the keys.
    Component.onCompleted: Qt.callLater(step.focusEmailUnlessInAPopup)
    function focusEmailUnlessInAPopup() {
        for (let at = step.Window.activeFocusItem; at; at = at.parent) {
            if (at === step.Overlay.overlay) return
        }
        if (emailField.enabled) emailField.forceActiveFocus()
    }

    AuthHeader {
        title: step.l10n.authTitle
        subtitle: step.controller.fromGuest ? step.l10n.authSubtitleFromGuest : step.l10n.authSubtitle
    }

    InfoBox {
        objectName: "avis-session"
        Layout.fillWidth: true
        Layout.topMargin: 22
        visible: step.controller.noticeText !== ""
        text: step.controller.noticeText
    }

    // The providers, then "or"; nothing at all when none is enabled.
    ColumnLayout {
        id: providers
        Layout.fillWidth: true
        Layout.topMargin: 26
        Layout.preferredHeight: visible ? implicitHeight : 0
        visible: step.controller.providers.length > 0
        clip: true
        spacing: 10
        Behavior on Layout.preferredHeight { NumberAnimation { duration: 220 } }

        Repeater {
            model: step.controller.providers
            delegate: ProviderButton {
                required property string modelData
                objectName: "fournisseur-" + modelData
                Layout.fillWidth: true
                provider: modelData
                loading: step.controller.providerInProgress === modelData
                actionable: !step.controller.busy
                onClicked: step.controller.signInWith(modelData)
            }
        }
        // A sign-in waiting in the browser: where to finish it, or give it up.
        RowLayout {
            objectName: "fournisseur-en-cours"
            Layout.fillWidth: true
            visible: step.controller.providerInProgress !== ""
            spacing: 8
            Text {
                objectName: "fournisseur-navigateur"
                Layout.fillWidth: true
                text: step.l10n.authProviderFinishInBrowser
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
            TextButton {
                objectName: "fournisseur-annuler"
                text: step.l10n.cancel
                onClicked: step.controller.cancelProviderSignIn()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 12
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
            Text {
                text: step.l10n.authOr
                textFormat: Text.PlainText
                font: Theme.uiFont(13)
                color: Theme.inkMuted
                Accessible.ignored: true
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
        }
    }

    TextField {
        id: emailField
        objectName: "champ-courriel-connexion"
        Layout.fillWidth: true
        Layout.topMargin: providers.visible ? 8 : 26
        text: step.controller.email
        placeholderText: step.l10n.authEmailHint
        enabled: !step.controller.busy
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        horizontalAlignment: TextInput.AlignLeft
        Accessible.name: step.l10n.authEmailHint
        onTextEdited: step.controller.email = text
        onAccepted: step.controller.submitEmail()
    }
    Text {
        objectName: "erreur-courriel"
        Layout.fillWidth: true
        Layout.topMargin: 4
        visible: step.controller.emailError !== ""
        text: step.controller.emailError
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: Theme.danger
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    PrimaryButton {
        objectName: "continuer-courriel"
        Layout.fillWidth: true
        Layout.topMargin: 12
        enabled: !step.controller.busy
        loading: step.controller.sending
        text: step.l10n.authContinueWithEmail
        onClicked: step.controller.submitEmail()
    }

    InfoBox {
        objectName: "erreur-connexion"
        Layout.fillWidth: true
        Layout.topMargin: 14
        visible: step.controller.generalError !== ""
        text: step.controller.generalError
        error: !step.controller.guestLimit
    }

    TaggedText {
        objectName: "mentions-legales"
        Layout.fillWidth: true
        Layout.topMargin: 18
        text: step.l10n.authLegalNotice
        links: ({
            terms: () => step.controller.openLegal("terms"),
            aup: () => step.controller.openLegal("aup"),
            privacy: () => step.controller.openLegal("privacy")
        })
        horizontalAlignment: Text.AlignHCenter
        font: Theme.uiFont(12.5)
        lineHeight: 1.5
        color: Theme.inkMuted
    }

    TextButton {
        objectName: "continuer-sans-compte"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 14
        visible: step.controller.guestOffered && !step.controller.fromGuest
        enabled: !step.controller.busy
        loading: step.controller.startingGuest
        text: step.l10n.welcomeContinueAsGuest
        onClicked: step.controller.continueAsGuest()
    }

    TextButton {
        objectName: "connexion-mot-de-passe"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 2
        enabled: !step.controller.busy
        text: step.l10n.authPasswordSignIn
        onClicked: step.controller.showPassword()
    }
}
