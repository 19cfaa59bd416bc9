import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The owner's invite form: addresses typed or pasted become chips, a role,
// the free seats, the send and what it did.
SettingsCard {
    id: card
    objectName: "org-formulaire-invitation"
    required property OrganizationSectionController section
    readonly property AppLocalizations l10n: L10n.l10n

    padding: 16

    InviteFormController { id: form; section: card.section }

    function take(kept) {
        if (kept !== field.text) {
            field.text = kept
            field.cursorPosition = kept.length
        }
    }

    Text {
        Layout.fillWidth: true
        text: card.l10n.orgInviteEmailsLabel
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13, 600)
        color: Theme.ink
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 6
        implicitHeight: box.implicitHeight + 16
        radius: 12
        color: Theme.background
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.accent : Theme.line
        MouseArea { anchors.fill: parent; onClicked: field.forceActiveFocus() }
        ColumnLayout {
            id: box
            anchors.fill: parent
            anchors.margins: 8
            spacing: 6
            Flow {
                Layout.fillWidth: true
                visible: form.count > 0
                spacing: 6
                Repeater {
                    model: form.chips
                    delegate: Rectangle {
                        id: chip
                        required property string address
                        required property bool valid
                        objectName: "courriel-" + address
                        implicitWidth: Math.min(box.width, chipRow.implicitWidth + 16)
                        implicitHeight: chipRow.implicitHeight + 8
                        radius: height / 2
                        color: valid ? Theme.accentSoft : Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.1)
                        border.width: valid ? 0 : 1
                        border.color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.6)
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 4
                            Text {
                                width: Math.min(implicitWidth, box.width - 48)
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.address
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: Theme.uiFont(12.5)
                                color: chip.valid ? Theme.ink : Theme.danger
                            }
                            OrgIconButton {
                                visible: !form.sending
                                implicitWidth: 20
                                implicitHeight: 20
                                glyph: "close"
                                label: card.l10n.orgInviteRemoveEmail(chip.address)
                                onClicked: form.remove(chip.address)
                            }
                        }
                    }
                }
            }
            TextField {
                id: field
                objectName: "invitation-courriels"
                Layout.fillWidth: true
                enabled: !form.sending
                placeholderText: form.count > 0 ? card.l10n.orgInviteMore : card.l10n.orgInviteEmailsHint
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                horizontalAlignment: TextInput.AlignLeft
                font: Theme.uiFont(14)
                background: Item {}
                Accessible.name: card.l10n.orgInviteEmailsLabel
                onTextEdited: card.take(form.edit(text))
                onAccepted: { card.take(form.absorbAll(text)); forceActiveFocus() }
                onActiveFocusChanged: if (!activeFocus) card.take(form.absorbAll(text))
            }
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: card.l10n.orgInviteEmailsHelp
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12)
        color: Theme.inkMuted
    }
    Text {
        objectName: "invitation-invalides"
        visible: text !== ""
        Layout.fillWidth: true
        Layout.topMargin: 4
        text: form.invalidText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: Theme.danger
    }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 12
        spacing: 10
        Text {
            text: card.l10n.orgInviteRoleLabel
            textFormat: Text.PlainText
            font: Theme.uiFont(13, 600)
            color: Theme.ink
        }
        Rectangle {
            implicitWidth: pills.implicitWidth + 6
            implicitHeight: pills.implicitHeight + 6
            radius: height / 2
            color: Theme.surfaceMuted
            Row {
                id: pills
                anchors.centerIn: parent
                spacing: 2
                Repeater {
                    model: ["member", "admin"]
                    delegate: AbstractButton {
                        id: pill
                        required property string modelData
                        readonly property bool chosen: form.roleKey === modelData
                        objectName: "role-invitation-" + modelData
                        enabled: !form.sending
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: label.text
                        Accessible.checked: chosen
                        leftPadding: 14
                        rightPadding: 14
                        topPadding: 5
                        bottomPadding: 5
                        background: Rectangle {
                            radius: height / 2
                            color: pill.chosen ? Theme.surface : "transparent"
                            Behavior on color { ColorAnimation { duration: 160 } }
                        }
                        contentItem: Text {
                            id: label
                            text: pill.modelData === "admin" ? card.l10n.orgRoleAdmin : card.l10n.orgRoleMember
                            textFormat: Text.PlainText
                            font: Theme.uiFont(13, pill.chosen ? 700 : 500)
                            color: pill.chosen ? Theme.ink : Theme.inkMuted
                        }
                        onClicked: form.chooseRole(modelData)
                        Keys.onReturnPressed: clicked()
                        FocusRing {}
                    }
                }
            }
        }
        Item { Layout.fillWidth: true }
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: form.roleDetail
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12)
        color: Theme.inkMuted
    }
    Text {
        objectName: "invitation-places"
        Layout.fillWidth: true
        Layout.topMargin: 10
        text: form.seatsText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5, 600)
        color: form.seatsWarning ? Theme.warm : Theme.inkMuted
        property bool warning: form.seatsWarning
    }
    Rectangle {
        objectName: "sieges-pleins"
        visible: form.seatsFullShown
        Layout.fillWidth: true
        Layout.topMargin: 8
        implicitHeight: fullText.implicitHeight + 20
        radius: 12
        color: Qt.rgba(Theme.warm.r, Theme.warm.g, Theme.warm.b, 0.1)
        border.color: Qt.rgba(Theme.warm.r, Theme.warm.g, Theme.warm.b, 0.35)
        Text {
            id: fullText
            anchors.fill: parent
            anchors.margins: 10
            text: form.seatsFullText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: Theme.ink
        }
    }
    Text {
        objectName: "invitation-erreur"
        visible: text !== ""
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: form.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: Theme.danger
    }
    PrimaryButton {
        objectName: "envoyer-invitations"
        Layout.alignment: Qt.AlignRight
        Layout.topMargin: 12
        text: form.sendLabel
        loading: form.sending
        enabled: !form.sending && form.count >= 0 && form.canSend(field.text)
        onClicked: card.take(form.send(field.text))
    }
    Rectangle {
        objectName: "invitations-resultat"
        visible: form.hasOutcome
        Layout.fillWidth: true
        Layout.topMargin: 12
        implicitHeight: outcome.implicitHeight + 20
        radius: 12
        color: Theme.surfaceMuted
        ColumnLayout {
            id: outcome
            anchors.fill: parent
            anchors.margins: 10
            spacing: 4
            RowLayout {
                visible: form.sentText !== ""
                spacing: 6
                TavroIcon { name: "check"; size: 16; color: Theme.success }
                Text {
                    objectName: "invitations-envoyees"
                    text: form.sentText
                    textFormat: Text.PlainText
                    font: Theme.uiFont(13, 600)
                    color: Theme.ink
                }
            }
            Text {
                visible: form.skippedLines.length > 0
                text: card.l10n.orgInvitesSkipped
                textFormat: Text.PlainText
                font: Theme.uiFont(12.5, 600)
                color: Theme.ink
            }
            Repeater {
                model: form.skippedLines
                delegate: Text {
                    required property int index
                    required property string modelData
                    objectName: "invitation-ignoree-" + index
                    Layout.fillWidth: true
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
            }
        }
    }
}
