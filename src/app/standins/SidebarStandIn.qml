import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the conversation sidebar until it lands: the wordmark, a new
// conversation, and the search field that answers the search-focus requests
// (Control+K). Docked, it draws a border line on its end side.
Rectangle {
    id: sidebar

    property ChatController chat: null
    property ChatPaneController pane: null
    property bool docked: true
    /// In a drawer: the drawer is open (the field takes the focus only then).
    property bool active: true

    readonly property AppLocalizations l10n: L10n.l10n

    color: Theme.surface

    Rectangle {
        visible: sidebar.docked
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.line
    }

    Connections {
        target: sidebar.chat
        function onSearchFocusChanged() {
            if (!sidebar.active || !sidebar.visible) return
            search.forceActiveFocus()
            search.selectAll()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        TavroWordmark {
            Layout.topMargin: 6
        }

        TextField {
            id: search
            objectName: sidebar.docked ? "sidebarSearch" : "drawerSearch"
            Layout.fillWidth: true
            placeholderText: sidebar.l10n.searchHint
            Accessible.name: sidebar.l10n.searchHint
            Keys.onEscapePressed: (event) => {
                if (text !== "") text = ""
                else focus = false
                event.accepted = true
            }
        }

        Button {
            objectName: "sidebarNewConversation"
            Layout.fillWidth: true
            text: sidebar.l10n.newConversation
            Accessible.name: text
            flat: true
            onClicked: sidebar.pane.newConversation()
        }

        Item { Layout.fillHeight: true }
    }
}
