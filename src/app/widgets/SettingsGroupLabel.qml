import QtQuick
import QtQuick.Layouts
import Tavro.Core

// The small bold label over a group of cards, a heading for screen readers.
Text {
    Layout.fillWidth: true
    Layout.topMargin: 8
    Layout.bottomMargin: 2
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignLeft
    font: Theme.uiFont(12.5, 700)
    color: Theme.inkMuted
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
