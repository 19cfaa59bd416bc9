import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Guest

// The limit card's countdown: a 64 by 64 ring over the share of the window
// left, the minutes left in its centre.
Item {
    id: ring
    objectName: "compte-a-rebours"

    property real progress: 0
    property string label

    implicitWidth: 64
    implicitHeight: 64
    Accessible.role: Accessible.ProgressBar
    Accessible.name: label

    RingPainter {
        objectName: "anneau"
        anchors.fill: parent
        progress: ring.progress
        trackColor: Theme.line
        progressColor: Theme.accent
        dotColor: Theme.warm
    }

    Label {
        anchors.centerIn: parent
        text: ring.label
        textFormat: Text.PlainText
        font: Theme.uiFont(13, 700)
        color: Theme.accent
    }
}
