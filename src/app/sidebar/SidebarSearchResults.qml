import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.Core
import Tavro.Sidebar

// The search results in place of the list: "Results", then "Searching…",
// the error, the matching conversations or the no-match text. Results already
// shown stay (highlighted with the new query) until the next answer.
Flickable {
    id: results
    objectName: "resultatsRecherche"

    required property SidebarController sidebarState
    readonly property ChatController chat: sidebarState.chat
    readonly property AppLocalizations l10n: L10n.l10n

    contentWidth: width
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    FocusInView { flickable: results }

    Column {
        id: column
        width: results.width

        SidebarSectionLabel {
            text: results.l10n.searchResults
        }

        Text {
            objectName: "etatRecherche"
            visible: text !== ""
            width: parent.width
            leftPadding: 10
            rightPadding: 10
            text: results.sidebarState.searchStatus
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            lineHeight: 1.4
            font: Theme.uiFont(13)
            color: results.sidebarState.searchError ? Theme.danger : Theme.inkMuted
        }

        PageListView {
            width: parent.width
            model: results.sidebarState.searchStatus === "" && results.chat ? results.chat.conversations.searchList : null
            delegate: SidebarSearchResultTile {
                sidebarState: results.sidebarState
            }
        }
    }
}
