import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.DeviceActions

// A device tool's input: the command as a block, else its entries as
// "key : value" lines, left to right.
Column {
    id: detail

    property string command
    property var fields: []

    spacing: 3
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    CodeRunBlock {
        objectName: "commande-appareil"
        visible: detail.command !== ""
        width: detail.width
        text: detail.command
        maxHeight: 180
    }
    Repeater {
        model: detail.command === "" ? detail.fields : []
        delegate: Text {
            required property var modelData
            width: detail.width
            text: modelData.key + " : " + modelData.value
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(12.5)
            color: Theme.ink
            horizontalAlignment: Text.AlignLeft
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
