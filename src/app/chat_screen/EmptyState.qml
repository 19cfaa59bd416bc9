import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.ChatScreen
import Tavro.Core

// What a conversation without messages shows: the mark, the greeting, the
// subtitle and four suggestion cards whose prompt is sent at once.
Flickable {
    id: empty
    objectName: "emptyState"

    property bool wide: true
    /// The account may make creations: the fourth card builds a site.
    property bool creations: true
    signal picked(string prompt)

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property var cards: [
        { key: "search", icon: "search", label: l10n.suggestSearchLabel, prompt: l10n.suggestSearchText },
        { key: "write", icon: "pen", label: l10n.suggestWriteLabel, prompt: l10n.suggestWriteText },
        { key: "explain", icon: "info", label: l10n.suggestExplainLabel, prompt: l10n.suggestExplainText },
        creations ? { key: "site", icon: "globe", label: l10n.creationKindProject, prompt: l10n.suggestSiteText }
                  : { key: "plan", icon: "chat", label: l10n.suggestPlanLabel, prompt: l10n.suggestPlanText }
    ]

    contentWidth: width
    contentHeight: Math.max(height - 56, block.implicitHeight + 48)
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    ColumnLayout {
        id: block
        width: Math.min(600, empty.width - 32)
        x: (empty.width - width) / 2
        y: Math.max(24, (empty.contentHeight - implicitHeight) / 2)
        spacing: 0

        TavroMark {
            Layout.alignment: Qt.AlignHCenter
            size: empty.wide ? 48 : 42
        }

        Label {
            objectName: "emptyTitle"
            Layout.fillWidth: true
            Layout.topMargin: 18
            text: empty.l10n.emptyTitleText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.serifFont(empty.wide ? 34 : 28, 500)
            color: Theme.ink
        }

        Label {
            objectName: "emptySubtitle"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(420, block.width)
            Layout.topMargin: 10
            text: empty.creations ? empty.l10n.emptySubtitleCreate : empty.l10n.emptySubtitleText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.uiFont(15)
            color: Theme.inkMuted
        }

        GridLayout {
            objectName: "suggestionCards"
            Layout.fillWidth: true
            Layout.topMargin: 28
            columns: empty.wide ? 2 : 1
            columnSpacing: 10
            rowSpacing: empty.wide ? 10 : 8

            Repeater {
                model: empty.cards
                delegate: SuggestionCard {
                    required property var modelData
                    objectName: "suggestion-" + modelData.key
                    // Both cells of a row equally wide and, by filling the row, equally high.
                    Layout.preferredWidth: empty.wide ? (block.width - 10) / 2 : block.width
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    glyph: modelData.icon
                    label: modelData.label
                    prompt: modelData.prompt
                    onPicked: empty.picked(prompt)
                }
            }
        }
    }
}
