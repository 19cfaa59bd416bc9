import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messaging

// The messaging page: one card per messaging app, its pairing link while
// pending (polled while the page shows), and unlinking.
ColumnLayout {
    id: page
    objectName: "section-messagerie"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n

    spacing: 12

    MessagingSectionController {
        id: messaging
        session: page.host ? page.host.session : null
        opener: page.host && page.host.chat ? page.host.chat.opener : null
        shown: page.visible && Qt.application.state === Qt.ApplicationActive
        Component.onCompleted: begin()
    }

    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: messaging.showsLoading
        running: visible
    }

    SettingsCard {
        visible: messaging.showsFailure
        padding: 16
        Text {
            Layout.fillWidth: true
            text: messaging.failureText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        TextButton {
            objectName: "messagerie-reessayer"
            text: page.l10n.retry
            onClicked: messaging.retry()
        }
    }

    ColumnLayout {
        visible: messaging.showsChannels
        Layout.fillWidth: true
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: page.l10n.messagingIntro
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        SettingsCard {
            visible: messaging.noChannels
            padding: 16
            Text {
                Layout.fillWidth: true
                text: page.l10n.messagingNone
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.inkMuted
            }
        }
        Repeater {
            model: messaging.channels
            delegate: MessagingChannelCard {
                controller: messaging
                onUnlinkAsked: (channel) => { unlinkConfirm.channel = channel; unlinkConfirm.ask() }
            }
        }
        Text {
            Layout.fillWidth: true
            text: page.l10n.messagingCommandsHint
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
        Text {
            Layout.fillWidth: true
            text: page.l10n.messagingPrivacy
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
    }

    SettingsConfirmation {
        id: unlinkConfirm
        property string channel
        title: (page.l10n, messaging.unlinkTitle(channel))
        body: (page.l10n, messaging.unlinkBody(channel))
        confirmLabel: page.l10n.messagingUnlink
        danger: true
        onConfirmed: messaging.unlink(channel)
    }
}
