import QtQuick
import QtQuick.Controls
import Tavro.Core

// The full-width filled button of the signed-out screens, 52 high; while
// `loading` it shows a small spinner instead of its label.
Button {
    id: button

    property bool loading: false
    /// The fill; the danger colour for a button that destroys.
    property color fill: Theme.accent
    /// The label's colour; the accent ink on a soft (tonal) fill.
    property color ink: Theme.onAccent

    implicitHeight: 52
    Accessible.name: text

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Text {
            id: label
            anchors.fill: parent
            visible: !button.loading
            text: button.text
            textFormat: Text.PlainText
            font: Theme.uiFont(15, 600)
            color: button.ink
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        Spinner {
            anchors.centerIn: parent
            width: 20
            height: 20
            running: button.loading
            visible: running
            color: button.ink
        }
    }

    background: Rectangle {
        radius: 12
        color: button.fill
        opacity: button.enabled || button.loading ? 1 : 0.5
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: Theme.onAccent
            opacity: button.pressed ? 0.14 : button.hovered ? 0.08 : 0
        }
    }

    FocusRing { radius: 15 }
}
