import QtQuick
import Tavro.Core
import Tavro.Publishing

// The success-coloured dot of a live site, with a soft glow.
Item {
    id: dot
    property real diameter: 8
    implicitWidth: diameter
    implicitHeight: diameter
    Rectangle {
        anchors.centerIn: parent
        width: dot.diameter * 2.2
        height: width
        radius: width / 2
        color: Theme.success
        opacity: 0.2
    }
    Rectangle {
        anchors.fill: parent
        radius: dot.diameter / 2
        color: Theme.success
    }
}
