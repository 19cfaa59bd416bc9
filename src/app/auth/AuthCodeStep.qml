import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Auth
import Tavro.Core

// The code step: where the code went, the development code when the
// service sent one, the six cells, one status line, resend and another
// address.
ColumnLayout {
    id: step

    property AuthScreenController controller: null

    readonly property AppLocalizations l10n: L10n.l10n

    Layout.fillWidth: true
    spacing: 0

    Connections {
        target: step.controller
        function onFocusCodeRequested() { Qt.callLater(() => codeInput.focusField()) }
    }

    AuthHeader {
        title: step.l10n.authCodeTitle
    }
    TaggedText {
        objectName: "code-envoye"
        Layout.fillWidth: true
        Layout.topMargin: 10
        text: step.controller.codeSentText
        horizontalAlignment: Text.AlignHCenter
        lineHeight: 1.5
        color: Theme.inkMuted
        boldColor: Theme.ink
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 4
        text: step.controller.codeValidityText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Theme.uiFont(13.5)
        color: Theme.inkMuted
        Accessible.name: text
    }

    // The code a local development service returned with its answer.
    Rectangle {
        objectName: "code-dev"
        Layout.fillWidth: true
        Layout.topMargin: 18
        visible: step.controller.devCode !== ""
        implicitHeight: devRow.implicitHeight + 20
        radius: 12
        color: Theme.surfaceMuted
        border.width: 1
        border.color: Theme.line

        RowLayout {
            id: devRow
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 6
            spacing: 10
            TavroIcon {
                name: "server"
                size: 18
                color: Theme.inkMuted
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: step.l10n.authDevCodeLabel
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                    Accessible.name: text
                }
                Text {
                    objectName: "code-dev-valeur"
                    text: step.controller.devCode
                    textFormat: Text.PlainText
                    LayoutMirroring.enabled: false
                    horizontalAlignment: Text.AlignLeft
                    font.family: Theme.monoFont(17).family
                    font.pixelSize: 17
                    font.letterSpacing: 3
                    color: Theme.ink
                    Accessible.name: text
                }
            }
            TextButton {
                objectName: "utiliser-code-dev"
                text: step.l10n.authDevCodeUse
                enabled: !step.controller.verifying && !step.controller.resending
                onClicked: step.controller.useDevCode()
            }
        }
    }

    CodeInput {
        id: codeInput
        Layout.fillWidth: true
        Layout.topMargin: 24
        controller: step.controller.codeInput
        label: step.l10n.authCodeFieldLabel
        error: step.controller.codeError !== ""
    }

    // One status line: verifying, else the error, else the information.
    Item {
        Layout.fillWidth: true
        Layout.topMargin: 14
        Layout.preferredHeight: status.implicitHeight
        clip: true
        Behavior on Layout.preferredHeight { NumberAnimation { duration: 180 } }

        ColumnLayout {
            id: status
            width: parent.width
            spacing: 0
            RowLayout {
                objectName: "verification-code"
                Layout.alignment: Qt.AlignHCenter
                visible: step.controller.verifying
                spacing: 8
                BusyIndicator {
                    implicitWidth: 18
                    implicitHeight: 18
                    running: parent.visible
                }
                Text {
                    text: step.l10n.authVerifying
                    textFormat: Text.PlainText
                    font: Theme.uiFont(13.5)
                    color: Theme.inkMuted
                    Accessible.name: text
                }
            }
            InfoBox {
                objectName: "erreur-code"
                Layout.fillWidth: true
                visible: !step.controller.verifying && step.controller.codeError !== ""
                text: step.controller.codeError
                error: true
            }
            InfoBox {
                objectName: "info-code"
                Layout.fillWidth: true
                visible: !step.controller.verifying && step.controller.codeError === ""
                         && step.controller.codeInfo !== ""
                text: step.controller.codeInfo
            }
        }
    }

    TextButton {
        objectName: "renvoyer-code"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 10
        enabled: step.controller.canResend
        loading: step.controller.resending
        text: step.controller.resending ? step.l10n.authResendCode : step.controller.resendLabel
        onClicked: step.controller.resend()
    }
    TextButton {
        objectName: "autre-courriel"
        Layout.alignment: Qt.AlignHCenter
        enabled: !step.controller.verifying
        text: step.l10n.authUseAnotherEmail
        textColor: Theme.inkMuted
        onClicked: step.controller.useAnotherEmail()
    }
}
