import QtQuick
import Tavro.Connectors
import Tavro.Core

// A compact text button that opens a page in the browser: its label, then
// the arrow that points out of the program.
TextButton {
    id: button

    contentItem: Item {
        implicitWidth: label.implicitWidth + 4 + arrow.width
        implicitHeight: Math.max(label.implicitHeight, arrow.height)
        Text {
            id: label
            anchors.left: parent.left
            anchors.right: arrow.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: Theme.uiFont(14.5, 500)
            color: button.textColor
            opacity: button.enabled ? 1 : 0.45
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        TavroIcon {
            id: arrow
            objectName: "fleche-lien"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "arrowUpRight"
            size: 14
            color: button.textColor
            opacity: label.opacity
        }
    }
}
