import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Guest

// One perk of a free account as a chip: the glyph in a small soft-accent
// circle, then the text.
Rectangle {
    id: perk

    property string glyph
    property string text

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 10
    radius: height / 2
    color: Theme.surface
    border.color: Theme.line
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    RowLayout {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, perk.width - 16)
        spacing: 7

        Rectangle {
            width: 22
            height: 22
            radius: 11
            color: Theme.accentSoft
            TavroIcon { anchors.centerIn: parent; name: perk.glyph; size: 13; color: Theme.accentInk }
        }

        Label {
            Layout.fillWidth: true
            text: perk.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: Theme.ink
        }
    }
}
