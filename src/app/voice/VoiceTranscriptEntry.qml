import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Voice

// One entry of voice mode's transcript: its label over its text.
ColumnLayout {
    id: entry
    property string label: ""
    property string text: ""
    property bool muted: false
    spacing: 4
    Label {
        text: entry.label
        textFormat: Text.PlainText
        color: Theme.inkMuted
        font.family: Theme.uiFont
        font.pixelSize: 12
    }
    Label {
        Layout.fillWidth: true
        text: entry.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: entry.muted ? Theme.inkMuted : Theme.ink
        font.family: Theme.uiFont
        font.pixelSize: 16
    }
}
