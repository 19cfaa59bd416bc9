import QtQuick
import Tavro.Core
import Tavro.Sidebar

// A keyboard hint in a small bordered box ("Ctrl K"); hidden from accessibility.
Rectangle {
    property alias text: label.text

    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 4
    radius: 6
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    Accessible.ignored: true

    Text {
        id: label
        anchors.centerIn: parent
        font: Theme.monoFont(11)
        color: Theme.inkMuted
    }
}
