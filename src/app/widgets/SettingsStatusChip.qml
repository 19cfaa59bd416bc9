import QtQuick
import Tavro.Core

// A pill in a faint shade of its colour with bold text in that colour.
Rectangle {
    id: chip
    property string text
    property color tint: Theme.accent

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, 0.14)
    Accessible.role: Accessible.StaticText
    Accessible.name: chip.text

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        textFormat: Text.PlainText
        font: Theme.uiFont(11.5, 700)
        color: chip.tint
        Accessible.ignored: true
    }
}
