import QtQuick
import Tavro

// The stack of an app's creation as a small rounded label.
Rectangle {
    id: badge
    property string stack
    property string label

    objectName: "stack-" + stack
    implicitWidth: text.implicitWidth + 14
    implicitHeight: 22
    radius: 6
    color: Theme.surfaceMuted
    border.color: Theme.line
    Text {
        id: text
        anchors.centerIn: parent
        text: badge.label
        textFormat: Text.PlainText
        font: Theme.uiFont(11, 700)
        color: Theme.inkMuted
    }
}
