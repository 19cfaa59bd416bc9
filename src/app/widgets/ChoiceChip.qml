import QtQuick
import QtQuick.Controls
import Tavro.Core

// A stadium chip that is on or off: a check mark and the accent border when
// `checked`, the surface and a thin line otherwise. A tap does not toggle it:
// the owner binds `checked` to its state and changes that state on click.
AbstractButton {
    id: chip

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 36
    checkable: false
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()

    background: Rectangle {
        radius: height / 2
        color: chip.checked ? Theme.accentSoft : chip.hovered ? Theme.surfaceMuted : Theme.surface
        border.width: 1
        border.color: chip.checked ? Theme.accent : Theme.line
        opacity: chip.enabled ? 1 : 0.5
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
                visible: chip.checked
                name: "check"
                size: 15
                color: Theme.accentInk
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                textFormat: Text.PlainText
                font: Theme.uiFont(14, chip.checked ? 600 : 500)
                color: chip.checked ? Theme.accentInk : Theme.ink
                Accessible.ignored: true
            }
        }
    }

    FocusRing { radius: height / 2 + 3 }
}
