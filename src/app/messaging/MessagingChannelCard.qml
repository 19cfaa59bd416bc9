import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messaging

// One messaging app: its state, the last message's moment and its actions.
SettingsCard {
    id: card

    required property string channel
    required property string name
    required property string glyph
    required property string status
    required property string lastActive
    required property bool linked
    required property bool pending
    required property bool busy
    required property bool hasConversation
    property MessagingSectionController controller
    readonly property AppLocalizations l10n: L10n.l10n
    signal unlinkAsked(string channel)

    objectName: "messagerie-" + channel
    padding: 16

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 36
            Layout.preferredHeight: 36
            radius: 10
            color: Theme.accentSoft
            TavroIcon { anchors.centerIn: parent; name: card.glyph; size: 20; color: Theme.accentInk }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: card.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(15, 600)
                color: Theme.ink
            }
            Text {
                objectName: "etat-" + card.channel
                Layout.fillWidth: true
                text: card.status
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: card.linked ? Theme.success : Theme.inkMuted
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: card.lastActive
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12)
                color: Theme.inkMuted
            }
        }
        BusyIndicator {
            visible: card.busy
            running: visible
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
        }
        // Up here, away from the pending link's buttons: the card turns linked
        // on a poll, and a click meant for "Copy link" must not unlink.
        TextButton {
            objectName: "delier-" + card.channel
            Layout.alignment: Qt.AlignTop
            visible: card.linked
            enabled: !card.controller.busy
            text: card.l10n.messagingUnlink
            textColor: Theme.danger
            onClicked: card.unlinkAsked(card.channel)
        }
    }

    Flow {
        Layout.fillWidth: true
        Layout.topMargin: 10
        visible: !card.linked || card.hasConversation
        spacing: 8
        PrimaryButton {
            objectName: "relier-" + card.channel
            visible: !card.linked && !card.pending
            enabled: !card.controller.busy
            text: card.l10n.messagingLink(card.name)
            onClicked: card.controller.link(card.channel)
        }
        PrimaryButton {
            objectName: "rouvrir-" + card.channel
            visible: !card.linked && card.pending
            text: card.l10n.messagingOpen(card.name)
            onClicked: card.controller.reopen(card.channel)
        }
        TextButton {
            objectName: "copier-" + card.channel
            visible: !card.linked && card.pending
            text: card.l10n.messagingCopyLink
            onClicked: card.controller.copy(card.channel)
        }
        TextButton {
            objectName: "nouveau-lien-" + card.channel
            visible: !card.linked && card.pending
            enabled: !card.controller.busy
            text: card.l10n.messagingNewLink
            onClicked: card.controller.link(card.channel)
        }
        TextButton {
            objectName: "conversation-" + card.channel
            visible: card.linked && card.hasConversation
            text: card.l10n.messagingOpenConversation
            onClicked: card.controller.openConversation(card.channel)
        }
    }
}
