import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Guest

// The guest's quota line: a dot, the free messages left and when they come
// back, centred and muted; it takes no space when there is nothing to say.
Item {
    id: line
    objectName: "compteur-invite"

    required property GuestLimitsController guestLimits
    required property ConversationListController conversations
    /// Whether there is a line to show.
    readonly property bool hasText: guestView.text !== ""

    implicitWidth: row.implicitWidth
    implicitHeight: hasText ? row.implicitHeight : 0

    GuestQuotaLineController {
        id: guestView
        guestLimits: line.guestLimits
        conversations: line.conversations
        shown: line.visible
    }

    RowLayout {
        id: row
        visible: line.hasText
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, line.width)
        spacing: 7

        Rectangle {
            objectName: "compteur-invite-point"
            Layout.alignment: Qt.AlignVCenter
            width: 6
            height: 6
            radius: 3
            color: guestView.warm ? Theme.warm : Theme.accent
        }

        Label {
            objectName: "compteur-invite-texte"
            Layout.fillWidth: true
            text: guestView.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
