import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Sidebar

// The sidebar's conversation list: the project filter when there are
// projects, then one project's conversations, or the starred and recent
// sections, or one status text ("Loading…", the error with "Try again", no
// conversations). Pulling it down reloads the list silently.
Flickable {
    id: list
    objectName: "listeConversations"

    required property SidebarController sidebarState
    readonly property ChatController chat: sidebarState.chat
    readonly property AppLocalizations l10n: L10n.l10n

    contentWidth: width
    contentHeight: column.implicitHeight
    clip: true
    // Always pullable, even when short.
    boundsBehavior: Flickable.DragOverBounds
    flickableDirection: Flickable.VerticalFlick
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    onDragEnded: if (contentY < -56) sidebarState.refresh()

    FocusInView { flickable: list }

    BusyIndicator {
        objectName: "rafraichissement"
        anchors.horizontalCenter: parent.horizontalCenter
        y: -height - 4 - list.contentY
        width: 28
        height: 28
        visible: list.sidebarState.refreshing || list.contentY < -8
        running: list.sidebarState.refreshing
    }

    Column {
        id: column
        width: list.width
        y: list.sidebarState.refreshing ? 36 : 0
        spacing: 0

        SidebarProjectFilter {
            width: parent.width
            visible: list.sidebarState.filterShown
            sidebarState: list.sidebarState
        }
        Item { width: 1; height: 10; visible: list.sidebarState.filterShown }

        // One project's conversations. Each list builds only the tiles that
        // show: an account may hold thousands of conversations.
        PageListView {
            width: parent.width
            visible: list.sidebarState.filterMode
            model: list.chat && list.sidebarState.filterMode ? list.chat.conversations.filteredList : null
            delegate: ConversationTile { sidebarState: list.sidebarState }
        }

        // The starred section.
        SidebarSectionLabel {
            visible: !list.sidebarState.filterMode && list.sidebarState.starredShown
            text: list.l10n.favorites
        }
        PageListView {
            width: parent.width
            visible: !list.sidebarState.filterMode
            model: list.chat && !list.sidebarState.filterMode ? list.chat.conversations.starredList : null
            delegate: ConversationTile { sidebarState: list.sidebarState }
        }

        // The recent section.
        SidebarSectionLabel {
            visible: !list.sidebarState.filterMode && list.sidebarState.recentShown
            gap: list.sidebarState.recentGap
            text: list.l10n.recents
        }
        PageListView {
            width: parent.width
            visible: !list.sidebarState.filterMode
            model: list.chat && !list.sidebarState.filterMode ? list.chat.conversations.recentList : null
            delegate: ConversationTile { sidebarState: list.sidebarState }
        }

        Text {
            objectName: "etatListe"
            visible: text !== ""
            width: parent.width
            leftPadding: 10
            rightPadding: 10
            text: list.sidebarState.listStatus
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            lineHeight: 1.4
            font: Theme.uiFont(13)
            color: list.sidebarState.listError ? Theme.danger : Theme.inkMuted
        }

        TextButton {
            objectName: "reessayer-liste"
            visible: list.sidebarState.retryShown
            topPadding: 6
            text: list.l10n.retry
            textColor: Theme.accent
            onClicked: list.sidebarState.retry()
        }
    }
}
