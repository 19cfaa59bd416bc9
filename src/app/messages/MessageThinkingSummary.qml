import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// The reply's reasoning folded into one line ("Thinking…" with a spinner
// while it thinks, else "Thinking" and its time); a tap unfolds the text.
Column {
    id: root
    objectName: "reflexion"

    required property MessageViewController controller
    property bool expanded: false

    spacing: 6

    ItemDelegate {
        id: header
        objectName: "reflexion-entete"
        padding: 2
        Accessible.role: Accessible.Button
        Accessible.name: headerText.text
        Accessible.checkable: true
        Accessible.checked: root.expanded
        onClicked: root.expanded = !root.expanded
        background: null

        contentItem: Row {
            spacing: 8
            BusyIndicator {
                visible: root.controller.parts.thinkingActive
                width: 14
                height: 14
                running: visible
                anchors.verticalCenter: parent.verticalCenter
            }
            TavroIcon {
                visible: !root.controller.parts.thinkingActive
                name: "sparkle"
                size: 14
                color: Theme.inkMuted
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                id: headerText
                text: root.controller.thinkingHeader
                textFormat: Text.PlainText
                font: Theme.uiFont(13.5, 500)
                color: Theme.inkMuted
                anchors.verticalCenter: parent.verticalCenter
            }
            TavroIcon {
                name: "chevronRight"
                size: 12
                color: Theme.inkMuted
                rotation: root.expanded ? 90 : 0
                anchors.verticalCenter: parent.verticalCenter
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
        }
        FocusRing { }
    }

    Item {
        width: root.width
        height: root.expanded ? detail.implicitHeight : 0
        clip: true
        visible: height > 0
        Behavior on height { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

        Rectangle {
            width: 1.5
            height: parent.height
            color: Theme.line
        }
        TextEdit {
            id: detail
            objectName: "reflexion-detail"
            x: 12
            width: parent.width - 12
            text: root.controller.thinkingText
            textFormat: TextEdit.PlainText
            readOnly: true
            // Selected by the message list, across messages.
            selectByMouse: false
            activeFocusOnPress: false
            // Presses go through to the list, which selects.
            enabled: false
            selectionColor: Theme.accent
            selectedTextColor: Theme.onAccent
            MessageSelection.selectable: true
            wrapMode: TextEdit.Wrap
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
    }
}
