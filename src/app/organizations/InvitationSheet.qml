import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// What an invitation link leads to: a dialog from 640 wide, else a bottom
// sheet. It closes with the outcome the gate acts on; "" when dismissed
// another way (outside, Escape).
AdaptiveSheet {
    id: sheet
    objectName: "feuille-invitation"

    property InvitationSheetController controller
    property string outcome: ""
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property string step: controller ? controller.stepName : "loading"
    readonly property bool accepting: step === "accepting"

    signal finished(string outcome)

    maxWidth: 460
    dismissible: !accepting
    onClosed: finished(outcome)

    function closeWith(value) {
        sheet.outcome = value
        sheet.close()
    }

    ColumnLayout {
        id: page
        x: 24
        width: parent.width - 48
        spacing: 14

        Behavior on implicitHeight { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

        // The drag handle of the bottom sheet.
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            visible: !sheet.wide
            width: 36
            height: 4
            radius: 2
            color: Theme.line
        }
        Item { Layout.preferredHeight: sheet.wide ? 12 : 0 }

        BusyIndicator {
            objectName: "invitation-chargement"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            visible: sheet.step === "loading"
            running: visible
        }

        // A failure that is not worded: the title, the failure and a retry.
        ColumnLayout {
            visible: sheet.controller !== null && sheet.controller.failedView
            Layout.fillWidth: true
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: sheet.controller ? sheet.controller.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.displayFont(22)
                color: Theme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "invitation-echec"
                Layout.fillWidth: true
                text: sheet.controller ? sheet.controller.failedText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14)
                color: Theme.inkMuted
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 20
                spacing: 8
                Item { Layout.fillWidth: true }
                TextButton {
                    objectName: "invitation-fermer"
                    text: sheet.l10n.sheetClose
                    onClicked: sheet.closeWith("dismissed")
                }
                PrimaryButton {
                    objectName: "invitation-reessayer"
                    implicitHeight: 44
                    leftPadding: 18
                    rightPadding: 18
                    text: sheet.l10n.retry
                    onClicked: sheet.controller.load()
                }
            }
        }

        // The preview, and the acceptance while it runs.
        ColumnLayout {
            objectName: "invitation-apercu"
            visible: (sheet.step === "preview" || sheet.accepting) && sheet.controller !== null
                     && !sheet.controller.failedView
            Layout.fillWidth: true
            spacing: 14

            RowLayout {
                spacing: 12
                OrganizationMark {
                    name: sheet.controller ? sheet.controller.organizationName : ""
                    size: 52
                }
                SettingsStatusChip {
                    objectName: "invitation-forfait"
                    visible: text !== ""
                    text: sheet.controller ? sheet.controller.planLabel : ""
                }
            }
            Text {
                objectName: "invitation-titre"
                Layout.fillWidth: true
                text: sheet.controller ? sheet.controller.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.displayFont(24)
                color: Theme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: sheet.controller ? sheet.controller.inviteLine : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5)
                color: Theme.inkMuted
            }
            Rectangle {
                objectName: "invitation-faits"
                Layout.fillWidth: true
                visible: facts.lines > 0
                implicitHeight: facts.implicitHeight + 24
                radius: 12
                color: Theme.surfaceMuted
                ColumnLayout {
                    id: facts
                    // Counted from the texts: a line's own `visible` reads false
                    // while the box itself is hidden, which would keep it hidden.
                    readonly property int lines: (planFact.text !== "" ? 1 : 0) + (emailFact.text !== "" ? 1 : 0)
                                                 + (expiryFact.text !== "" ? 1 : 0)
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    InvitationFact { id: planFact; objectName: "invitation-fait-forfait"; glyph: "sparkle"; text: sheet.controller ? sheet.controller.planLine : "" }
                    InvitationFact { id: emailFact; objectName: "invitation-fait-courriel"; glyph: "person"; text: sheet.controller ? sheet.controller.emailLine : "" }
                    InvitationFact { id: expiryFact; objectName: "invitation-fait-expiration"; glyph: "clock"; text: sheet.controller ? sheet.controller.expiresLine : "" }
                }
            }
            Text {
                objectName: "invitation-invite-connexion"
                Layout.fillWidth: true
                visible: text !== ""
                text: sheet.controller ? sheet.controller.prompt : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14)
                color: Theme.inkMuted
            }
            InfoBox {
                objectName: "invitation-message"
                Layout.fillWidth: true
                visible: text !== ""
                text: sheet.controller ? sheet.controller.notice : ""
            }
            PrimaryButton {
                objectName: "invitation-principal"
                Layout.fillWidth: true
                visible: sheet.controller !== null && sheet.controller.primaryName !== "none"
                text: sheet.controller ? sheet.controller.primaryLabel : ""
                loading: sheet.accepting
                enabled: !sheet.accepting
                onClicked: {
                    switch (sheet.controller.primaryName) {
                    case "accept": sheet.controller.accept(); break
                    case "signIn": sheet.closeWith("signIn"); break
                    case "switchAccount": sheet.closeWith("switchAccount"); break
                    case "openOrganization": sheet.closeWith("openOrganization"); break
                    }
                }
            }
            TextButton {
                objectName: "invitation-plus-tard"
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                text: sheet.controller ? sheet.controller.secondaryLabel : ""
                enabled: !sheet.accepting
                onClicked: sheet.closeWith("dismissed")
            }
        }

        // Joined.
        ColumnLayout {
            objectName: "invitation-bienvenue"
            visible: sheet.step === "joined"
            Layout.fillWidth: true
            spacing: 14
            Rectangle {
                id: check
                Layout.alignment: Qt.AlignHCenter
                width: 64
                height: 64
                radius: 32
                color: Theme.success
                scale: sheet.step === "joined" ? 1 : 0.6
                Behavior on scale { NumberAnimation { duration: 420; easing.type: Easing.OutBack } }
                TavroIcon {
                    anchors.centerIn: parent
                    name: "check"
                    size: 32
                    color: Theme.onAccent
                }
            }
            Text {
                Layout.fillWidth: true
                text: sheet.controller ? sheet.controller.welcomeTitle : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.displayFont(24)
                color: Theme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                Layout.fillWidth: true
                text: sheet.controller ? sheet.controller.welcomeBody : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Theme.uiFont(14.5)
                color: Theme.inkMuted
            }
            PrimaryButton {
                objectName: "invitation-commencer"
                Layout.fillWidth: true
                text: sheet.l10n.onboardingStart
                onClicked: sheet.closeWith("joined")
            }
            TextButton {
                objectName: "invitation-voir-organisation"
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                visible: sheet.controller !== null && sheet.controller.canOpenOrganization
                text: sheet.l10n.inviteSeeOrganization
                onClicked: sheet.closeWith("openOrganization")
            }
            Item { Layout.preferredHeight: 4 }
        }
    }
}
