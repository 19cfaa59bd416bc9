import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Sidebar

// The left column of the chat screen, docked beside the chat or in the
// drawer: the word mark, the search field, the new-conversation and projects
// buttons, the conversation list or the search results, and the account
// panel. Everything comes from the sidebar's state; docked, a border line
// stands on its end side.
Rectangle {
    id: sidebar

    required property SidebarController sidebarState
    property ChatController chat: sidebarState.chat
    property bool docked: true
    /// In a drawer: the drawer is open (the field takes the focus only then).
    property bool active: true

    readonly property AppLocalizations l10n: L10n.l10n

    color: Theme.surfaceMuted

    Rectangle {
        visible: sidebar.docked
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.line
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 14
        anchors.bottomMargin: 10
        spacing: 10

        TavroWordmark {
            Layout.alignment: Qt.AlignLeft
        }

        SidebarSearchField {
            Layout.fillWidth: true
            objectName: "recherche"
            sidebarState: sidebar.sidebarState
            active: sidebar.active && sidebar.visible
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            SidebarNewConversationButton {
                Layout.fillWidth: true
                onClicked: sidebar.sidebarState.newConversation()
            }

            SidebarProjectsButton {
                visible: !sidebar.sidebarState.guest
                onClicked: sidebar.sidebarState.openProjects()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            SidebarSearchResults {
                anchors.fill: parent
                visible: sidebar.sidebarState.searchActive
                sidebarState: sidebar.sidebarState
            }

            SidebarConversationList {
                anchors.fill: parent
                visible: !sidebar.sidebarState.searchActive
                sidebarState: sidebar.sidebarState
            }
        }

        AccountPanel {
            Layout.fillWidth: true
            // The card scrolls within its share; the account row stays in view.
            upperRoom: Math.max(120, sidebar.height * 0.6 - 90)
            sidebarState: sidebar.sidebarState
            docked: sidebar.docked
        }
    }
}
