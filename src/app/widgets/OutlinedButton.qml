import QtQuick
import QtQuick.Controls
import Tavro.Core

// An outlined button: the label in the ink colour on a bordered ground.
Button {
    id: button

    flat: true
    Accessible.name: text

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: Theme.uiFont(14.5, 600)
        color: Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    background: Rectangle {
        radius: 12
        color: button.pressed ? Theme.surfaceMuted : button.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.04) : "transparent"
        border.color: Theme.line
        border.width: 1
    }

    FocusRing { radius: 15 }
}
