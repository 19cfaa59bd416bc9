import QtQuick
import QtQuick.Shapes
import Tavro.Attachments
import Tavro.Core

// Upload progress: a ring showing the value, spinning without one at 0 and
// from 0.97 (sent, the service's answer awaited).
Item {
    id: ring
    property real value: 0
    property color color: Theme.ink
    readonly property bool spinning: value <= 0 || value >= 0.97

    implicitWidth: 20
    implicitHeight: 20
    Accessible.role: Accessible.ProgressBar
    Accessible.name: spinning ? "" : Math.round(value * 100) + "%"

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Qt.rgba(ring.color.r, ring.color.g, ring.color.b, 0.25)
            strokeWidth: 2.2
            fillColor: "transparent"
            PathAngleArc { centerX: 10; centerY: 10; radiusX: 8.9; radiusY: 8.9; startAngle: 0; sweepAngle: 360 }
        }
    }
    Shape {
        id: arc
        anchors.fill: parent
        ShapePath {
            strokeColor: ring.color
            strokeWidth: 2.2
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            PathAngleArc {
                centerX: 10; centerY: 10; radiusX: 8.9; radiusY: 8.9
                startAngle: -90
                sweepAngle: ring.spinning ? 90 : 360 * ring.value
            }
        }
        RotationAnimator on rotation {
            running: ring.spinning && ring.visible && !MotionPreference.reduced
            from: 0; to: 360; duration: 900; loops: Animation.Infinite
        }
    }
}
