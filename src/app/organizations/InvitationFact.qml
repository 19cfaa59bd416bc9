import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// One line of the invitation's facts: an icon and a text; hidden when empty.
RowLayout {
    id: fact

    property string glyph
    property string text

    Layout.fillWidth: true
    visible: text !== ""
    spacing: 10

    TavroIcon {
        Layout.alignment: Qt.AlignTop
        name: fact.glyph
        size: 18
        color: Theme.accentInk
    }
    Text {
        Layout.fillWidth: true
        text: fact.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13.5)
        color: Theme.ink
    }
}
