import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Automations
import Tavro.Core

// A row that opens a picker: its label, the value in the accent colour and a chevron.
ItemDelegate {
    id: row
    property string label
    property string value
    signal activated()

    padding: 12
    Accessible.name: label + ", " + value
    onClicked: row.activated()

    background: Rectangle {
        radius: 12
        color: Theme.surface
        border.color: Theme.line
        FocusRing { control: row; anchors.fill: parent }
    }
    contentItem: RowLayout {
        spacing: 8
        Text { Layout.fillWidth: true; text: row.label; textFormat: Text.PlainText; elide: Text.ElideRight; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(14); color: Theme.ink }
        Text { text: row.value; textFormat: Text.PlainText; font: Theme.uiFont(14, 600); color: Theme.accent }
        TavroIcon { name: "chevronDown"; size: 14; color: Theme.inkMuted }
    }
}
