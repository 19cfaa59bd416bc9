import QtQuick
import QtQuick.Layouts
import Tavro

// The card at the foot of the chat column: the guest's limit card, the
// full-conversation card or the composer, then the guest's quota line.
ColumnLayout {
    id: foot
    objectName: "chatFoot"

    required property ChatController chat
    required property ChatPaneController pane
    property bool wide: true

    spacing: 0

    GuestCardStandIn {
        visible: foot.pane.foot !== ChatPaneController.Composer
        Layout.fillWidth: true
        chat: foot.chat
        pane: foot.pane
        full: foot.pane.foot === ChatPaneController.GuestFull
    }

    Composer {
        visible: foot.pane.foot === ChatPaneController.Composer
        Layout.fillWidth: true
        chat: foot.chat
        session: foot.pane.session
        wide: foot.wide
        prominent: foot.pane.prominent
        creations: foot.pane.creations
    }

    GuestQuotaLineStandIn {
        visible: foot.pane.quotaLine
        Layout.fillWidth: true
        Layout.topMargin: 8
        chat: foot.chat
    }
}
