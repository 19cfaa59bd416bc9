import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Welcome

// A suggestion of the field of work: a stadium chip, checked when its label
// is the field's text.
AbstractButton {
    id: chip

    property bool selected: false

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 36
    checkable: false
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? Theme.accentSoft : Theme.surface
        border.width: 1
        border.color: chip.selected ? Theme.accent : Theme.line
        Behavior on color { ColorAnimation { duration: 150 } }
        Behavior on border.color { ColorAnimation { duration: 150 } }
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            TavroIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.selected
                name: "check"
                size: 15
                color: Theme.accentInk
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                textFormat: Text.PlainText
                font: Theme.uiFont(14, chip.selected ? 600 : 500)
                color: chip.selected ? Theme.accentInk : Theme.ink
                Accessible.ignored: true
            }
        }
    }
}
