import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The open invitations; the owner can send one again or cancel it.
SettingsCard {
    id: card
    objectName: "org-invitations"
    required property OrganizationConsoleController console
    signal revokeRequested(string invitationId, string email)

    padding: 6

    PageListView {
        id: invitationsList
        objectName: "org-invitations-liste"
        Layout.fillWidth: true
        model: card.console.invitations
        cutNote: card.console.invitationsCutNote
        delegate: Item {
            id: invitation
            width: invitationsList.width
            required property int index
            required property string invitationId
            required property string email
            required property string meta
            required property bool expired
            required property bool busy
            objectName: "invitation-" + invitationId
            Layout.fillWidth: true
            implicitHeight: line.implicitHeight + 24

            Rectangle {
                visible: invitation.index > 0
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                height: 1
                color: Theme.line
            }
            RowLayout {
                id: line
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                Rectangle {
                    implicitWidth: 34
                    implicitHeight: 34
                    radius: 17
                    color: Theme.surfaceMuted
                    TavroIcon { anchors.centerIn: parent; name: "paperPlane"; size: 16; color: Theme.inkMuted }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: invitation.email
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(14, 600)
                        color: Theme.ink
                    }
                    Text {
                        objectName: "invitation-meta-" + invitation.invitationId
                        Layout.fillWidth: true
                        text: invitation.meta
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(12.5)
                        color: invitation.expired ? Theme.danger : Theme.inkMuted
                    }
                }
                BusyIndicator {
                    visible: invitation.busy
                    running: visible
                    implicitWidth: 34
                    implicitHeight: 34
                }
                OrgIconButton {
                    objectName: "renvoyer-" + invitation.invitationId
                    visible: card.console.isOwner && !invitation.busy
                    enabled: card.console.busy === ""
                    glyph: "retry"
                    label: L10n.l10n.orgResend
                    tint: invitation.expired ? Theme.accentInk : Theme.inkMuted
                    onClicked: card.console.resend(invitation.invitationId)
                }
                OrgIconButton {
                    objectName: "annuler-invitation-" + invitation.invitationId
                    visible: card.console.isOwner && !invitation.busy
                    enabled: card.console.busy === ""
                    glyph: "close"
                    label: L10n.l10n.orgRevoke
                    tint: Theme.danger
                    onClicked: card.revokeRequested(invitation.invitationId, invitation.email)
                }
            }
        }
    }
}
