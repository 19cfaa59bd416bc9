import QtQuick
import Tavro.Automations
import Tavro.Core

// A small status label of a task: soft accent when highlighted, else grey.
Rectangle {
    id: pill
    property string label
    property bool highlighted: false

    implicitWidth: text.implicitWidth + 16
    implicitHeight: text.implicitHeight + 6
    radius: height / 2
    color: highlighted ? Theme.accentSoft : Theme.surfaceMuted
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Text {
        id: text
        anchors.centerIn: parent
        text: pill.label
        textFormat: Text.PlainText
        font: Theme.uiFont(11.5, 600)
        color: pill.highlighted ? Theme.accentInk : Theme.inkMuted
    }
}
