import QtQuick
import Tavro.Core

// A small busy indicator: eight dots on a ring, the bright one stepping
// round eight times a second. It steps rather than glides, so it asks for eight
// frames a second instead of one per display refresh (with software
// rendering each frame redraws the whole window), and it stands still while
// not running, hidden, in a hidden or minimized window, or when the
// platform asks for no animations.
Item {
    id: spinner

    property bool running: true
    property color color: Theme.accent
    /// The dots are moving now.
    readonly property bool stepping: ticker.running
    property int step: 0

    implicitWidth: 20
    implicitHeight: 20
    Accessible.role: Accessible.Animation

    readonly property var shownWindow: Window.window
    Timer {
        id: ticker
        interval: 125
        repeat: true
        running: spinner.running && spinner.visible && !MotionPreference.reduced && spinner.shownWindow !== null
                 && spinner.shownWindow.visibility !== Window.Hidden
                 && spinner.shownWindow.visibility !== Window.Minimized
        onTriggered: spinner.step = (spinner.step + 1) % 8
    }

    Repeater {
        model: 8
        delegate: Rectangle {
            required property int index
            readonly property real angle: index * Math.PI / 4 - Math.PI / 2
            readonly property real ring: (Math.min(spinner.width, spinner.height) - width) / 2
            // Steps since this dot was the bright one.
            readonly property int age: (spinner.step - index + 8) % 8
            width: Math.max(2, Math.min(spinner.width, spinner.height) * 0.22)
            height: width
            radius: width / 2
            x: spinner.width / 2 + Math.cos(angle) * ring - width / 2
            y: spinner.height / 2 + Math.sin(angle) * ring - height / 2
            color: spinner.color
            opacity: spinner.stepping ? Math.max(0.2, 1 - age * 0.16) : 0.45
        }
    }
}
