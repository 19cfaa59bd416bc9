import QtQuick
import Tavro.Core
import Tavro.Settings

// A small conversation drawn in the fixed light or dark colours, `innerWidth`
// wide and clipped to this item (the halves of the automatic card).
Item {
    id: mini
    property bool dark: false
    property real innerWidth: width
    /// Drawn from the right edge (the dark half), else from the left.
    property bool anchoredRight: false

    property var colors: ({})
    clip: true

    Rectangle {
        x: mini.anchoredRight ? mini.width - mini.innerWidth : 0
        width: mini.innerWidth
        height: mini.height
        radius: 12
        color: mini.colors.background

        Rectangle {
            anchors.fill: parent
            anchors.margins: 10
            radius: 8
            color: mini.colors.surface
            // The person's message on the end side.
            Rectangle {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 8
                width: parent.width * 0.4
                height: 8
                radius: 4
                color: mini.colors.accentSoft
            }
            // The reply on the start side.
            Rectangle {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.leftMargin: 8
                anchors.topMargin: 22
                width: parent.width * 0.6
                height: 6
                radius: 3
                color: mini.colors.inkMuted
            }
            Rectangle {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.leftMargin: 8
                anchors.topMargin: 34
                width: parent.width * 0.35
                height: 6
                radius: 3
                color: mini.colors.accent
            }
        }
    }
}
