import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// The filled button of the projects pages: a glyph and a label, or a
// spinner while `busy`. `danger` paints it in the error colour.
Button {
    id: button

    property string glyph
    property bool busy: false
    property bool danger: false
    property bool outlined: false

    Accessible.name: text
    implicitHeight: 40
    leftPadding: 14
    rightPadding: 16

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        RowLayout {
            id: row
            anchors.centerIn: parent
            visible: !button.busy
            spacing: 6
            TavroIcon {
                visible: button.glyph !== ""
                name: button.glyph
                size: 16
                color: label.color
            }
            Text {
                id: label
                text: button.text
                textFormat: Text.PlainText
                font: Theme.uiFont(14, 600)
                color: button.outlined ? Theme.ink : button.danger ? "white" : Theme.onAccent
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            running: button.busy
            visible: running
        }
    }

    background: Rectangle {
        radius: 10
        color: button.outlined ? "transparent" : button.danger ? Theme.danger : Theme.accent
        border.width: button.outlined ? 1 : 0
        border.color: Theme.line
        opacity: button.enabled || button.busy ? 1 : 0.5
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: button.outlined ? Theme.ink : Theme.onAccent
            opacity: button.pressed ? 0.12 : (button.hovered || button.visualFocus) ? 0.06 : 0
        }
    }
}
