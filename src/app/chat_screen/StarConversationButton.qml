import QtQuick
import QtQuick.Controls
import Tavro.ChatScreen
import Tavro.Core

// Stars or unstars the open conversation; nothing while the draft is open.
ToolButton {
    id: button
    objectName: "starConversation"

    required property ChatPaneController pane
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property string label: pane.starred ? l10n.unstarConversation : l10n.starConversation

    visible: pane.hasConversation
    Accessible.name: label
    PlainToolTip {
        visible: button.hovered
        text: button.label
    }
    onClicked: pane.toggleStar()

    TavroIcon {
        anchors.centerIn: parent
        name: button.pane.starred ? "starFilled" : "star"
        size: 20
        color: button.pane.starred ? Theme.warm : Theme.inkMuted
    }

    FocusRing { }
}
