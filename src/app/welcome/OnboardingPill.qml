import QtQuick
import Tavro.Core
import Tavro.Welcome

// A small fully rounded label: highlighted for a required row, neutral for
// an optional one.
Rectangle {
    id: pill

    property string text
    property bool highlighted: false

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: highlighted ? Theme.accentSoft : Theme.surfaceMuted

    Text {
        id: label
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        font: Theme.uiFont(11.5, 600)
        color: pill.highlighted ? Theme.accentInk : Theme.inkMuted
        Accessible.name: text
    }
}
