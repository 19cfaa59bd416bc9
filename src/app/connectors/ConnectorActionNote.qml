import QtQuick
import QtQuick.Layouts
import Tavro.Connectors
import Tavro.Core

// A note of a connector action card: an icon and a text in one colour.
RowLayout {
    property string glyph
    property color tint
    property string text

    Layout.fillWidth: true
    spacing: 8
    TavroIcon { Layout.alignment: Qt.AlignTop; name: parent.glyph; size: 16; color: parent.tint }
    Text {
        Layout.fillWidth: true
        text: parent.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: parent.tint
    }
}
