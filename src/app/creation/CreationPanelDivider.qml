import QtQuick
import Tavro.Core
import Tavro.Creation

// The 9 px divider between the conversation and the creation panel: a drag
// resizes the panel (towards the start widens it, the panel standing at the
// end side), a double click restores the even share, and the accessibility
// actions step by 40 px. While it is dragged the embedded pages stay inert.
Item {
    id: divider
    objectName: "panelDivider"

    signal resize(real dx)
    signal reset()

    readonly property bool hovered: mouse.containsMouse
    readonly property bool dragging: mouse.pressed

    width: 9
    Accessible.role: Accessible.Separator
    Accessible.name: L10n.l10n.previewResize
    Accessible.onIncreaseAction: divider.resize(40)
    Accessible.onDecreaseAction: divider.resize(-40)

    EmbeddedBrowserController {
        id: frames
    }
    onDraggingChanged: frames.framesInert = dragging
    // A divider that goes mid-drag leaves the pages live.
    Component.onDestruction: if (dragging) frames.framesInert = false

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: divider.hovered || divider.dragging ? 3 : 1
        height: parent.height
        color: divider.hovered || divider.dragging ? Theme.accent : Theme.line
        Behavior on width { NumberAnimation { duration: 120 } }
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    Rectangle {
        y: 55
        width: parent.width
        height: 1
        color: Theme.line
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.SplitHCursor
        preventStealing: true
        property real lastX: 0
        onPressed: (event) => lastX = mapToItem(null, event.x, 0).x
        onPositionChanged: (event) => {
            if (!pressed)
                return
            const x = mapToItem(null, event.x, 0).x
            // The panel stands at the end side: moving towards the start widens it.
            divider.resize(divider.LayoutMirroring.enabled ? x - lastX : lastX - x)
            lastX = x
        }
        onCanceled: frames.framesInert = false
        onDoubleClicked: divider.reset()
    }
}
