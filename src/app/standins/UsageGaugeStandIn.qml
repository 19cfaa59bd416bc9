import QtQuick
import QtQuick.Layouts
import Tavro

// STAND-IN for the settings' usage gauge until it lands: the period's label
// and a bar of the share used, empty while usage is not loaded.
ColumnLayout {
    id: gauge

    property string label
    property bool loaded: false
    property int percent: 0

    spacing: 4
    Accessible.role: Accessible.ProgressBar
    Accessible.name: label

    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: gauge.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12, 500)
            color: Theme.inkMuted
        }
    }
    Rectangle {
        Layout.fillWidth: true
        height: 5
        radius: 2.5
        color: Theme.line
        Rectangle {
            anchors.left: parent.left
            width: parent.width * (gauge.loaded ? gauge.percent / 100 : 0)
            height: parent.height
            radius: parent.radius
            color: gauge.percent >= 90 ? Theme.danger : Theme.accent
        }
    }
}
