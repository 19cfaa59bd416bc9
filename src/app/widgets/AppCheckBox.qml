import QtQuick
import QtQuick.Controls
import Tavro.Core

// A check box in the program's font and colours: a rounded box, filled with
// the accent and checked when on, beside its label.
CheckBox {
    id: box

    font: Theme.uiFont(14)
    spacing: 10
    padding: 4
    Accessible.name: text

    indicator: Rectangle {
        implicitWidth: 20
        implicitHeight: 20
        x: box.mirrored ? box.width - width - box.rightPadding : box.leftPadding
        y: box.topPadding + (box.availableHeight - height) / 2
        radius: 6
        color: box.checked ? Theme.accent : "transparent"
        border.width: 1.5
        border.color: box.checked ? Theme.accent : Theme.inkMuted
        opacity: box.enabled ? 1 : 0.5
        TavroIcon {
            anchors.centerIn: parent
            visible: box.checked
            name: "check"
            size: 14
            color: Theme.onAccent
        }
    }

    contentItem: Text {
        leftPadding: box.mirrored ? 0 : box.indicator.width + box.spacing
        rightPadding: box.mirrored ? box.indicator.width + box.spacing : 0
        text: box.text
        textFormat: Text.PlainText
        font: box.font
        color: Theme.ink
        opacity: box.enabled ? 1 : 0.5
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        implicitHeight: 32
    }

    FocusRing { control: box; radius: 8 }
}
