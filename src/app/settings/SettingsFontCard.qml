import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Settings

// A reply-font card: a sample in that font and its name, tinted when chosen.
AbstractButton {
    id: card
    objectName: "police-" + fontKey

    property string fontKey
    property font sampleFont
    property string label
    property bool selected: false

    implicitHeight: 92
    Accessible.role: Accessible.Button
    Accessible.name: card.label
    Accessible.selected: card.selected

    background: Rectangle {
        radius: 12
        color: card.selected ? Theme.accentSoft : Theme.surface
        border.width: card.selected ? 2 : 1
        border.color: card.selected ? Theme.accent : Theme.line
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    contentItem: Column {
        spacing: 4
        topPadding: 14
        Text {
            width: parent.width
            text: L10n.l10n.fontSample
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font: card.sampleFont
            color: Theme.ink
            Accessible.ignored: true
        }
        Text {
            width: parent.width
            text: card.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(12.5, card.selected ? 600 : 400)
            color: card.selected ? Theme.accentInk : Theme.inkMuted
            Accessible.ignored: true
        }
    }
    FocusRing {}
}
