import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro.Core

// A flat text button of the signed-out screens, its label as written (not
// in capitals); while `loading` a small spinner takes the label's place.
Button {
    id: button

    property bool loading: false
    property color textColor: Theme.ink

    flat: true
    Accessible.name: text

    contentItem: Item {
        implicitWidth: Math.max(label.implicitWidth, 20)
        implicitHeight: label.implicitHeight
        Text {
            id: label
            anchors.fill: parent
            visible: !button.loading
            text: button.text
            textFormat: Text.PlainText
            font: Theme.uiFont(14.5, 500)
            color: button.textColor
            opacity: button.enabled ? 1 : 0.45
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            running: button.loading
            visible: running
        }
    }

    FocusRing { radius: 10 }
}
