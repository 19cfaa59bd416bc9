import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Auth
import Tavro.Core

// The password step: e-mail and password, for accounts that have one.
Rectangle {
    id: screen
    color: Theme.background

    /// The session that signs in.
    property SessionController session: null
    /// The human-check dialog's state.
    property TurnstilePrompt turnstile: null
    /// Opened over a running session.
    property bool fromGuest: false
    /// The e-mail field's starting text.
    property string email

    signal back()
    signal signedIn()

    readonly property AppLocalizations l10n: L10n.l10n

    LoginScreenController {
        id: login
        session: screen.session
        turnstile: screen.turnstile
        fromGuest: screen.fromGuest
        onSignedIn: screen.signedIn()
        onUnfocusRequested: screen.forceActiveFocus()
    }

    Component.onCompleted: login.email = screen.email

    ToolButton {
        id: backButton
        objectName: "authBack"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.topMargin: 4
        height: 44
        Accessible.name: screen.l10n.back
        PlainToolTip {
            visible: backButton.hovered
            text: screen.l10n.back
        }
        onClicked: screen.back()
        TavroIcon {
            anchors.centerIn: parent
            name: "back"
            size: 22
            color: Theme.ink
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: 52
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(400, flick.width - 48)
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.contentHeight - implicitHeight) / 2)
            spacing: 0

            AuthHeader {
                title: screen.l10n.loginTitle
                subtitle: login.subtitle
                markSize: 44
                titleSize: 30
            }

            InfoBox {
                objectName: "avis-session"
                Layout.fillWidth: true
                Layout.topMargin: 26
                visible: login.noticeText !== ""
                text: login.noticeText
            }

            FieldLabel {
                Layout.topMargin: login.noticeText !== "" ? 14 : 26
                text: screen.l10n.fieldEmail
            }
            TextField {
                objectName: "champ-courriel"
                Layout.fillWidth: true
                text: login.email
                placeholderText: screen.l10n.fieldEmailHint
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                horizontalAlignment: TextInput.AlignLeft
                Accessible.name: screen.l10n.fieldEmail
                onTextEdited: login.email = text
                onAccepted: passwordField.forceActiveFocus()
            }
            FieldError {
                objectName: "erreur-courriel"
                text: login.emailError
            }

            FieldLabel {
                Layout.topMargin: 14
                text: screen.l10n.fieldPassword
            }
            TextField {
                id: passwordField
                objectName: "champ-mot-de-passe"
                Layout.fillWidth: true
                text: login.password
                placeholderText: screen.l10n.fieldPasswordHint
                echoMode: login.obscure ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                horizontalAlignment: TextInput.AlignLeft
                // Room for the eye at the end of the field.
                leftPadding: TavroApp.rightToLeft ? eye.width + 4 : 12
                rightPadding: TavroApp.rightToLeft ? 12 : eye.width + 4
                Accessible.name: screen.l10n.fieldPassword
                Accessible.passwordEdit: login.obscure
                onTextEdited: login.password = text
                onAccepted: login.submit()

                ToolButton {
                    id: eye
                    objectName: "afficher-mot-de-passe"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    Accessible.name: login.obscure ? screen.l10n.passwordShow : screen.l10n.passwordHide
                    PlainToolTip {
                        visible: eye.hovered
                        text: eye.Accessible.name
                    }
                    onClicked: login.toggleObscure()
                    TavroIcon {
                        anchors.centerIn: parent
                        name: login.obscure ? "eye" : "eyeOff"
                        size: 20
                        color: Theme.inkMuted
                    }
                }
            }
            FieldError {
                objectName: "erreur-mot-de-passe"
                text: login.passwordError
            }

            InfoBox {
                objectName: "erreur-connexion"
                Layout.fillWidth: true
                Layout.topMargin: 14
                visible: login.error !== ""
                text: login.error
                error: true
            }

            PrimaryButton {
                objectName: "se-connecter"
                Layout.fillWidth: true
                Layout.topMargin: 22
                enabled: !login.busy
                loading: login.busy
                text: screen.l10n.signIn
                onClicked: login.submit()
            }
        }
    }
}
