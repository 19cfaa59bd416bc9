import QtQuick
import QtQuick.Controls
import Tavro.Automations
import Tavro.Core

// One wheel of the time picker. A click on a value, the mouse wheel and the
// arrow keys pick, as a drag does; Return takes the time. Tab reaches it and
// shows its ring.
Tumbler {
    id: wheel

    /// The values from the top, as shown.
    property var labels: []
    /// Return or Enter: the time is taken.
    signal accepted()

    model: labels
    visibleItemCount: 5
    implicitWidth: 64
    focusPolicy: Qt.StrongFocus
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.description: labels[currentIndex] !== undefined ? labels[currentIndex] : ""

    function step(by) {
        if (count < 1) return
        currentIndex = wrap ? (currentIndex + by + count) % count
                            : Math.max(0, Math.min(count - 1, currentIndex + by))
    }

    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)
    Keys.onReturnPressed: accepted()
    Keys.onEnterPressed: accepted()

    // Above the values, taking the wheel only: presses reach the values and the drag.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        property real rest: 0
        onWheel: (event) => {
            rest += event.angleDelta.y
            while (rest >= 120) { wheel.step(-1); rest -= 120 }
            while (rest <= -120) { wheel.step(1); rest += 120 }
        }
    }

    delegate: Text {
        required property var modelData
        required property int index
        objectName: wheel.objectName + "-" + modelData
        text: modelData
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Theme.uiFont(18, 600)
        color: Theme.ink
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
        TapHandler { onTapped: wheel.currentIndex = index }
    }

    FocusRing { control: wheel }
}
