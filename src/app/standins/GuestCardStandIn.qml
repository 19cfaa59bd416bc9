import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the guest cards until they land: the card that replaces the
// composer while the guest is blocked, or when the conversation is full.
Rectangle {
    id: card
    objectName: full ? "guestConversationFull" : "guestLimit"

    property ChatController chat: null
    property ChatPaneController pane: null
    /// The conversation is full (else the guest is blocked).
    property bool full: false
    readonly property AppLocalizations l10n: L10n.l10n

    implicitHeight: column.implicitHeight + 28
    radius: 16
    color: Theme.surface
    border.color: Theme.line

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: card.full ? card.l10n.guestConversationFullTitle : card.l10n.guestLimitHeadline
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(15, 600)
            color: Theme.ink
        }

        Button {
            visible: card.full
            text: card.l10n.newConversation
            Accessible.name: text
            onClicked: card.pane.newConversation()
        }
    }
}
