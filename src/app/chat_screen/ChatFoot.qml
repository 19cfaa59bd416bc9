import QtQuick
import QtQuick.Layouts
import Tavro.Chat
import Tavro.ChatScreen
import Tavro.Composer
import Tavro.Core
import Tavro.Guest

// The card at the foot of the chat column: the guest's limit card, the
// full-conversation card or the composer, then the guest's quota line.
ColumnLayout {
    id: foot
    objectName: "chatFoot"

    required property ChatController chat
    required property ChatPaneController pane
    property bool wide: true
    /// A guest card's sign-up or log-in button.
    signal accountRequested()

    spacing: 0

    Loader {
        Layout.fillWidth: true
        active: foot.pane.foot === ChatPaneController.GuestLimit
        visible: active
        sourceComponent: GuestLimitCard {
            guestLimits: foot.chat ? foot.chat.guestLimits : null
            conversations: foot.chat ? foot.chat.conversations : null
            onAccountRequested: foot.accountRequested()
        }
    }

    Loader {
        Layout.fillWidth: true
        active: foot.pane.foot === ChatPaneController.GuestFull
        visible: active
        sourceComponent: GuestConversationFullCard {
            limit: foot.pane.guestConversationLimit
            onNewConversation: foot.pane.newConversation()
            onAccountRequested: foot.accountRequested()
        }
    }

    Composer {
        visible: foot.pane.foot === ChatPaneController.Composer
        Layout.fillWidth: true
        chat: foot.chat
        session: foot.pane.session
        wide: foot.wide
        prominent: foot.pane.prominent
        creations: foot.pane.creations
        onAccountRequested: foot.accountRequested()
    }

    GuestQuotaLine {
        id: quota
        visible: foot.pane.quotaLine
        Layout.fillWidth: true
        Layout.topMargin: hasText ? 8 : 0
        guestLimits: foot.chat ? foot.chat.guestLimits : null
        conversations: foot.chat ? foot.chat.conversations : null
    }
}
