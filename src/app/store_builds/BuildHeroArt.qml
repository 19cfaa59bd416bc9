import QtQuick
import Tavro.Core
import Tavro.StoreBuilds

// Decoration: two tilted phones, an Android tile and an Apple tile, and a
// rocket badge below them. Hidden from screen readers.
Item {
    id: art
    property real size: 92
    implicitWidth: size * 1.5
    implicitHeight: size * 1.12
    Accessible.ignored: true

    Repeater {
        model: [{ x: 0.12, angle: -10, tile: Theme.success, shape: "android" },
                { x: 0.78, angle: 10, tile: Theme.accent, shape: "ios" }]
        delegate: Rectangle {
            required property var modelData
            width: art.size * 0.58
            height: art.size * 0.98
            x: art.size * modelData.x
            y: 0
            rotation: modelData.angle
            radius: width * 0.18
            color: Theme.surface
            border.color: Theme.line
            border.width: 2
            AppIconView {
                anchors.centerIn: parent
                // From the art's size, not the phone's width: that is still 0
                // while the phone is made, and a letter of size 0 has no font.
                size: art.size * 0.29
                shape: modelData.shape
                name: "A"
                themeColor: String(modelData.tile)
            }
        }
    }
    Rectangle {
        width: art.size * 0.36
        height: width
        radius: width / 2
        x: (art.width - width) / 2
        y: art.height - height
        color: Theme.warm
        TavroIcon { anchors.centerIn: parent; name: "rocket"; size: parent.width * 0.55; color: "white" }
    }
}
