import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// The person's own message, at the end edge, in plain text on the soft
// accent; a secondary click or a long press opens its menu (copy, edit).
// While the message is edited in the composer it has an accent border. The
// message's attachments follow under it.
Item {
    id: root

    required property MessageViewController controller
    property bool wide: true
    readonly property real maxWidth: wide ? Math.min(width * 0.78, 560) : width * 0.85
    /// The bubble's menu, made when it first opens.
    property UserBubbleMenu menu: null
    /// The person's text; a reply's view holds a hidden bubble too, which
    /// must not lay out the whole reply at every streamed change.
    readonly property string text: controller.isUser ? controller.content : ""

    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.right: parent.right
        spacing: 6

        // Made only above a message a scheduled task sent.
        Loader {
            anchors.right: parent.right
            active: root.controller.automated
            visible: active
            sourceComponent: AutomatedMessageLabel { userForm: true }
        }

        Rectangle {
            id: bubble
            objectName: "bulle-" + root.controller.key
            // A message made of attachments alone has no bubble.
            visible: root.text !== "" || attachments.empty
            anchors.right: parent.right
            width: Math.min(root.maxWidth, natural.advanceWidth + 2 + 32)
            height: label.implicitHeight + 22
            color: Theme.accentSoft
            radius: 20
            border.width: root.controller.editing ? 1.5 : 0
            border.color: Theme.accent
            Accessible.role: Accessible.StaticText
            Accessible.name: root.text
            Accessible.description: L10n.l10n.messageOptions
            // A Tab stop whose menu opens from the keyboard too.
            activeFocusOnTab: true
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
                        || event.key === Qt.Key_Menu) {
                    root.openMenu()
                    event.accepted = true
                }
            }

            FocusRing { radius: bubble.radius + 3 }

            // The bottom corner on the end side is nearly square.
            Rectangle {
                width: 20
                height: 20
                radius: 6
                color: parent.color
                border.width: parent.border.width
                border.color: parent.border.color
                anchors.bottom: parent.bottom
                anchors.right: root.mirrored ? undefined : parent.right
                anchors.left: root.mirrored ? parent.left : undefined
                z: -1
            }

            TextMetrics {
                id: natural
                font: label.font
                text: root.text
            }

            TextEdit {
                id: label
                objectName: "bulle-texte-" + root.controller.key
                x: 16
                y: 11
                width: parent.width - 32
                text: root.text
                textFormat: TextEdit.PlainText
                readOnly: true
                // Selected by the message list, across messages.
                selectByMouse: false
                activeFocusOnPress: false
                // Presses go through to the list, which selects.
                enabled: false
                MessageSelection.selectable: true
                wrapMode: TextEdit.Wrap
                font: Theme.readingFont(15.5)
                color: Theme.ink
                selectionColor: Theme.accent
                selectedTextColor: Theme.onAccent
                horizontalAlignment: TextEdit.AlignLeft
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                // Its own menu, not the list's.
                gesturePolicy: TapHandler.WithinBounds
                onTapped: root.openMenu()
            }
            TapHandler {
                acceptedDevices: PointerDevice.TouchScreen
                onLongPressed: root.openMenu()
            }
        }

        MessageAttachments {
            id: attachments
            anchors.right: parent.right
            width: root.maxWidth
            api: root.controller.chat ? root.controller.chat.api : null
            row: root.controller.row
        }
    }

    function openMenu() {
        if (!root.menu) root.menu = menuComponent.createObject(root)
        root.menu.open()
    }

    Component {
        id: menuComponent
        UserBubbleMenu {
            canEdit: root.controller.canEdit
            onCopyChosen: root.controller.copyMessage()
            onEditChosen: root.controller.edit()
        }
    }
}
