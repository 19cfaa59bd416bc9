import QtQuick
import QtQuick.Controls
import Tavro

// STAND-IN for the active-connectors button until the connectors pages land:
// the count in a pill with the connectors' names as tooltip. It will open the
// settings on their connectors section; there is no settings window yet.
AbstractButton {
    id: button
    objectName: "connecteursComposer"

    property int count: 0
    property string tooltip: ""

    implicitHeight: 32
    implicitWidth: countLabel.implicitWidth + 24
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    PlainToolTip {
        visible: button.hovered
        text: button.tooltip
    }

    background: Rectangle {
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.line
    }
    contentItem: Label {
        id: countLabel
        text: Number(button.count).toLocaleString(Qt.locale(), "f", 0)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Theme.uiFont(13, Font.Medium)
        color: Theme.ink
    }
}
