import QtQuick
import QtQuick.Controls
import Tavro.Core

// The short message at the bottom of a window (SnackHost's messages). Place
// one in the window; while it exists, views can show messages. A message
// with an action does not time out, so it carries a close button.
Item {
    id: bar
    objectName: "snackBar"

    /// How long a message stays, in ms.
    property int duration: 4000

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    height: box.visible ? box.height + 24 : 0

    Component.onCompleted: SnackHost.setBar(bar)

    Connections {
        target: SnackHost
        function onShown() {
            // A message with an action stays until it is dismissed.
            if (SnackHost.actionLabel === "") timer.restart()
            else timer.stop()
        }
    }

    Timer {
        id: timer
        interval: bar.duration
        onTriggered: SnackHost.hide()
    }

    Rectangle {
        id: box
        visible: SnackHost.message !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        readonly property real trailing: action.visible ? action.implicitWidth + 8 + dismiss.width + 4 : 0
        width: Math.min(parent.width - 24, label.implicitWidth + 32 + trailing)
        height: label.implicitHeight + 24
        radius: 12
        color: Theme.ink
        Accessible.role: Accessible.AlertMessage
        Accessible.name: SnackHost.message

        Text {
            id: label
            objectName: "snackText"
            anchors.fill: parent
            anchors.margins: 12
            anchors.leftMargin: 16
            anchors.rightMargin: 16 + box.trailing
            text: SnackHost.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(13.5)
            color: Theme.surface
            verticalAlignment: Text.AlignVCenter
        }

        Text {
            id: action
            objectName: "snackAction"
            visible: SnackHost.actionLabel !== ""
            anchors.right: dismiss.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: SnackHost.actionLabel
            textFormat: Text.PlainText
            font: Theme.uiFont(13.5, Font.DemiBold)
            color: Theme.accent
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: SnackHost.triggerAction()
            TapHandler { onTapped: SnackHost.triggerAction() }
        }

        Rectangle {
            id: dismiss
            objectName: "snackClose"
            visible: action.visible
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            radius: 14
            color: closeHover.hovered ? Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.14) : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: L10n.l10n.close
            Accessible.onPressAction: SnackHost.hide()
            PlainToolTip {
                visible: closeHover.hovered
                text: L10n.l10n.close
            }
            HoverHandler { id: closeHover }
            TavroIcon { anchors.centerIn: parent; name: "close"; size: 14; color: Theme.surface }
            TapHandler { onTapped: SnackHost.hide() }
        }
    }
}
