import QtQuick
import Tavro.Core
import Tavro.Guest

// The card that takes the composer's place when a guest's conversation is
// full: start a new one, or create a free account.
GuestPanel {
    id: card
    objectName: "carte-conversation-pleine"

    /// The messages a guest conversation may hold.
    property int limit: 60
    signal newConversation()
    signal accountRequested()

    readonly property AppLocalizations l10n: L10n.l10n

    title: l10n.guestConversationFullTitle
    detail: l10n.guestConversationFullDetail(limit)
    primaryLabel: l10n.newConversation
    secondaryLabel: l10n.guestCreateFreeAccount
    onPrimaryClicked: card.newConversation()
    onSecondaryClicked: card.accountRequested()

    leading: Component {
        Rectangle {
            width: 52
            height: 52
            radius: 26
            color: "transparent"
            border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.35)
            TavroIcon { anchors.centerIn: parent; name: "chat"; size: 22; color: Theme.accentInk }
        }
    }
}
