import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// The signed-in main window: the sidebar docked or in a drawer, the chat
// column, and the creation side panel with its divider, as the screen's
// state decides from the width; the full-screen creation page over it.
Item {
    id: screen
    objectName: "chat"

    /// The chat state of this session.
    property ChatController chat: null
    /// The session (guest or account, capabilities).
    property SessionController session: null

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias state: screenState
    readonly property alias pane: paneState

    ChatScreenController {
        id: screenState
        chat: screen.chat
        window: screen.Window.window
        width: screen.width
        drawerOpen: drawer.visible
        onTop: !preview.active
        onOpenDrawerRequested: drawer.open()
        onCloseDrawerRequested: drawer.close()
        onPreviewRequested: (messageKey, file) => preview.show(messageKey, file)
        onSidebarDockedChanged: if (sidebarDocked) drawer.close()
    }

    ChatPaneController {
        id: paneState
        chat: screen.chat
        session: screen.session
        onStarFailed: (failure) => SnackHost.show(screen.l10n.saveFailed(failure.message))
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ChatTopBar {
            visible: screenState.narrow
            Layout.fillWidth: true
            screen: screen
            onMenuClicked: drawer.open()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            SidebarStandIn {
                objectName: "sidebarDocked"
                visible: screenState.sidebarDocked
                docked: true
                chat: screen.chat
                Layout.preferredWidth: screenState.sidebarWidth
                Layout.fillHeight: true
            }

            ChatPane {
                Layout.fillWidth: true
                Layout.fillHeight: true
                screen: screen
                wide: !screenState.narrow
                showMenu: !screenState.narrow && !screenState.sidebarDocked
            }

            CreationPanelDividerStandIn {
                visible: screenState.panelShown
                Layout.fillHeight: true
                // The panel stands at the end side: dragging towards the start widens it.
                onResize: (dx) => screenState.resizePanel(dx)
                onReset: screenState.resetPanelWidth()
            }

            CreationPreviewStandIn {
                objectName: "panneau-" + screenState.panelKey
                visible: screenState.panelShown
                Layout.preferredWidth: screenState.panelWidth
                Layout.fillHeight: true
                title: paneState.creationTitles[screenState.panelKey] || ""
                file: screenState.panelFile
                serial: screenState.panelSerial
                onCloseClicked: screenState.closePanel()
                onExpandClicked: preview.show(screenState.panelKey, screenState.panelFile)
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "drawer"
        width: screenState.drawerWidth
        height: screen.height
        edge: screen.LayoutMirroring.enabled ? Qt.RightEdge : Qt.LeftEdge
        interactive: !screenState.sidebarDocked

        SidebarStandIn {
            objectName: "sidebarDrawer"
            anchors.fill: parent
            docked: false
            chat: screen.chat
            active: drawer.visible
        }
    }

    PreviewScreenStandIn {
        id: preview
        anchors.fill: parent
        pane: paneState
    }
}
