import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation

// "What's next?": up to three follow-ups as cards, side by side from 540 px
// when there are at least two, else one under another.
ColumnLayout {
    id: root
    objectName: "suggestions-creation"

    property var suggestions: []
    signal chosen(string text)

    readonly property bool inRow: CreationViews.suggestionsInRow(width, suggestions.length)
    spacing: 8
    visible: suggestions.length > 0

    Label {
        text: L10n.l10n.buildSuggestions
        textFormat: Text.PlainText
        font: Theme.uiFont(13, 600)
        color: Theme.ink
    }

    // A positioner, not a layout: the cards are remade whenever the list
    // changes, and a grid layout must not be rearranging them then.
    Grid {
        id: cards
        Layout.fillWidth: true
        columns: root.inRow ? root.suggestions.length : 1
        rowSpacing: 8
        columnSpacing: 8
        readonly property real cardWidth: root.inRow
            ? (width - columnSpacing * (root.suggestions.length - 1)) / Math.max(1, root.suggestions.length)
            : width
        Repeater {
            model: root.suggestions
            AbstractButton {
                id: card
                required property string modelData
                required property int index
                objectName: "suggestion-" + index
                width: cards.cardWidth
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                padding: 12
                onClicked: root.chosen(modelData)
                background: Rectangle {
                    radius: 14
                    color: Qt.rgba(Theme.accentSoft.r, Theme.accentSoft.g, Theme.accentSoft.b, 0.55)
                    border.width: 1
                    border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.28)
                }
                contentItem: RowLayout {
                    spacing: 9
                    TavroIcon { Layout.alignment: Qt.AlignTop; name: "sparkle"; size: 15; color: Theme.accent }
                    Label {
                        Layout.fillWidth: true
                        text: card.modelData
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(14, 500)
                        color: Theme.ink
                    }
                    TavroIcon { Layout.alignment: Qt.AlignTop; name: "arrowUpRight"; size: 14; color: Theme.accent }
                }
                FocusRing { }
            }
        }
    }
}
