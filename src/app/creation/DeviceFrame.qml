import QtQuick
import Tavro.Core
import Tavro.Creation

// Gives the page a device's width: framed devices sit at the top centre,
// 14 px inside the area, with rounded corners and an outline; the desktop
// page fills the area.
Item {
    id: frame

    /// The frame width in px, 0 for none.
    property int frameWidth: 0
    default property alias page: box.data
    readonly property bool framed: frameWidth > 0
    readonly property real inset: framed ? 14 : 0
    readonly property real pageWidth: framed ? Math.min(frameWidth, Math.max(0, width - 28)) : width

    Rectangle {
        id: box
        objectName: "cadre-appareil"
        x: (frame.width - width) / 2
        y: frame.inset
        width: frame.pageWidth
        height: Math.max(0, frame.height - 2 * frame.inset)
        radius: frame.framed ? 14 : 0
        color: Theme.paper
        border.width: frame.framed ? 1 : 0
        border.color: Theme.line
        clip: true
    }
}
