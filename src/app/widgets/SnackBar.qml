import QtQuick
import Tavro

// The short message at the bottom of a window (SnackHost's messages). Place
// one in the window; while it exists, views can show messages.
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
        width: Math.min(parent.width - 24, label.implicitWidth + 32 + (action.visible ? action.implicitWidth + 8 : 0))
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
            anchors.rightMargin: 16 + (action.visible ? action.implicitWidth + 8 : 0)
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
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: SnackHost.actionLabel
            font: Theme.uiFont(13.5, Font.DemiBold)
            color: Theme.accent
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: SnackHost.triggerAction()
            TapHandler { onTapped: SnackHost.triggerAction() }
        }
    }
}
