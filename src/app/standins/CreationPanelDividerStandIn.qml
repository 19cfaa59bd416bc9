import QtQuick
import Tavro

// STAND-IN for the creation panel's divider until it lands: 9 wide; a
// horizontal drag resizes the panel (positive widens it), a double tap
// resets it, the accessibility actions step by 40.
Item {
    id: divider
    objectName: "panelDivider"

    signal resize(real dx)
    signal reset()

    width: 9
    Accessible.role: Accessible.Separator
    Accessible.name: "↔"
    Accessible.onIncreaseAction: divider.resize(40)
    Accessible.onDecreaseAction: divider.resize(-40)

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 1
        height: parent.height
        color: Theme.line
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.SplitHCursor
        property real lastX: 0
        onPressed: (mouse) => lastX = mapToItem(null, mouse.x, 0).x
        onPositionChanged: (mouse) => {
            const x = mapToItem(null, mouse.x, 0).x
            // The panel stands at the end side: moving towards the start widens it.
            divider.resize(divider.LayoutMirroring.enabled ? x - lastX : lastX - x)
            lastX = x
        }
        onDoubleClicked: divider.reset()
    }
}
