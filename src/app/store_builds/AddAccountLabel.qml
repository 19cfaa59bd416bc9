import QtQuick
import Tavro.Core
import Tavro.StoreBuilds

// The label of an add-account button: a plus, then the text.
Item {
    id: label
    property string text
    property color color
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    Accessible.ignored: true
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        TavroIcon { anchors.verticalCenter: parent.verticalCenter; name: "plus"; size: 16; color: label.color }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: label.text
            textFormat: Text.PlainText
            font: Theme.uiFont(14.5, 600)
            color: label.color
        }
    }
}
