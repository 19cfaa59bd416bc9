import QtQuick
import QtQuick.Shapes
import Tavro.Core
import Tavro.Guest

// The guest cards' ground: a rounded card with a faint accent outline, a
// soft shadow in the light theme only, and either the soft accent or a
// diagonal gradient from the soft accent to the surface.
Item {
    id: ground

    property real radius: 24
    property bool diagonal: false

    Rectangle {
        visible: !Theme.dark
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        radius: ground.radius
        color: Theme.shadow
        opacity: 0.08
    }

    Shape {
        anchors.fill: parent
        // Smooth edges where the scene graph can multisample.
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            id: outline
            readonly property real r: Math.min(ground.radius, ground.width / 2, ground.height / 2)
            strokeWidth: 1
            strokeColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: ground.diagonal ? ground.width : 0
                y2: ground.diagonal ? ground.height : 0
                GradientStop { position: 0; color: Theme.accentSoft }
                GradientStop { position: 1; color: ground.diagonal ? Theme.surface : Theme.accentSoft }
            }
            startX: r; startY: 0
            PathLine { x: ground.width - outline.r; y: 0 }
            PathArc { x: ground.width; y: outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: ground.width; y: ground.height - outline.r }
            PathArc { x: ground.width - outline.r; y: ground.height; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: outline.r; y: ground.height }
            PathArc { x: 0; y: ground.height - outline.r; radiusX: outline.r; radiusY: outline.r }
            PathLine { x: 0; y: outline.r }
            PathArc { x: outline.r; y: 0; radiusX: outline.r; radiusY: outline.r }
        }
    }
}
