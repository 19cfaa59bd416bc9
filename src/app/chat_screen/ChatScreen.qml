import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Automations
import Tavro.Chat
import Tavro.ChatScreen
import Tavro.Core
import Tavro.Creation
import Tavro.Projects
import Tavro.Publishing
import Tavro.Settings
import Tavro.Sidebar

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
    /// Publishing a creation was asked for: the publish flow takes it.
    signal publishRequested(string messageId)
    onPublishRequested: (messageId) => publishFlow.start(messageId)
    readonly property alias state: screenState

    /// Asks the session scope for the sign-in and sign-up screen above this one.
    signal accountRequested()
    function openAccountScreen() { accountRequested() }
    readonly property alias pane: paneState
    readonly property alias sidebarState: sidebarState

    /// Opens a page the sidebar leads to; each page shows its own title.
    function pushPage(key, title) {
        pageHost.key = key
        pageHost.active = true
    }
    /// Back to the chat itself (an app command or a link): the page closes.
    function closePages() { pageHost.active = false }
    /// The memory screen, from the sidebar and from a reply's memory sheet.
    function openMemory() { pushPage("memory", screen.l10n.capabilityMemory) }

    // A reply's task card leads to the tasks screen.
    Connections {
        target: AutomationsRoute
        function onManageRequested() { screen.pushPage("automations", screen.l10n.automationsTitle) }
    }
    // A creation's store-build button and the hub's guest invitation.
    Connections {
        target: StoreBuildRoute
        function onCreationOpened() { preview.close(); screen.pushPage("build", screen.l10n.storeBuildTitle) }
        function onAccountRequested() { pageHost.active = false; screen.accountRequested() }
    }

    ChatScreenController {
        id: screenState
        chat: screen.chat
        window: screen.Window.window
        width: screen.width
        drawerOpen: drawer.visible
        drawerContent: drawer.contentItem
        topPage: !preview.active && !pageHost.active && SettingsLauncher.current === null
        onOpenDrawerRequested: drawer.open()
        onCloseDrawerRequested: drawer.close()
        onPreviewRequested: (messageKey, file) => preview.show(messageKey, file)
        onSidebarDockedChanged: if (sidebarDocked) drawer.close()
    }

    ChatPaneController {
        id: paneState
        chat: screen.chat
        session: screen.session
    }

    SidebarController {
        id: sidebarState
        chat: screen.chat
        session: screen.session
        onCloseDrawerRequested: if (!screenState.sidebarDocked) drawer.close()
        onPageRequested: (page, projectId) => {
            switch (page) {
            case SidebarController.Settings: SettingsLauncher.pushSettings(screen, screen.chat, screen.session, ""); break
            case SidebarController.Projects: screen.pushPage("projects", screen.l10n.projectsTitle); break
            case SidebarController.Project: screen.pushPage("project", sidebarState.crumbProjectName); break
            case SidebarController.Memory: screen.openMemory(); break
            case SidebarController.Automations: screen.pushPage("automations", screen.l10n.automationsTitle); break
            case SidebarController.StoreBuild: screen.pushPage("build", screen.l10n.storeBuildTitle); break
            }
        }
        onLanguageSheetRequested: languageSheet.open()
        onAccountScreenRequested: screen.accountRequested()
        onRenameAsked: (id, title) => renameDialog.ask(id, title)
        onDeleteAsked: (id, title) => deleteDialog.ask(id, title)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        // Under a page laid over it, the chat is out of Tab's reach: the keys
        // stay on the page.
        enabled: !pageHost.active

        ChatTopBar {
            visible: screenState.narrow
            Layout.fillWidth: true
            screen: screen
            onMenuClicked: drawer.open()
        }

        // Anchored rather than a row layout: the widths come from the screen's
        // state, and anchors follow right-to-left mirroring.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Sidebar {
                id: dockedSidebar
                objectName: "sidebarDocked"
                visible: screenState.sidebarDocked
                anchors.left: parent.left
                width: visible ? screenState.sidebarWidth : 0
                height: parent.height
                docked: true
                sidebarState: sidebarState
            }

            ChatPane {
                anchors.left: dockedSidebar.right
                anchors.right: screenState.panelShown ? divider.left : parent.right
                height: parent.height
                screen: screen
                wide: !screenState.narrow
                showMenu: !screenState.narrow && !screenState.sidebarDocked
            }

            CreationPanelDivider {
                id: divider
                visible: screenState.panelShown
                anchors.right: panel.left
                height: parent.height
                onResize: (dx) => screenState.resizePanel(dx)
                onReset: screenState.resetPanelWidth()
            }

            Loader {
                id: panel
                objectName: "panneau-" + screenState.panelKey
                active: screenState.panelShown
                visible: active
                anchors.right: parent.right
                width: visible ? screenState.panelWidth : 0
                height: parent.height
                sourceComponent: CreationPreview {
                    chat: screen.chat
                    messageKey: screenState.panelKey
                    fileToOpen: screenState.panelFile
                    fileRequest: screenState.panelSerial
                    onCloseClicked: screenState.closePanel()
                    onFullScreenClicked: preview.show(screenState.panelKey, "")
                    onPublishRequested: (messageId) => screen.publishRequested(messageId)
                }
            }
        }
    }

    Drawer {
        id: drawer
        objectName: "drawer"
        Overlay.modal: Scrim {}
        width: screenState.drawerWidth
        height: screen.height
        edge: screen.LayoutMirroring.enabled ? Qt.RightEdge : Qt.LeftEdge
        interactive: !screenState.sidebarDocked

        Sidebar {
            objectName: "sidebarDrawer"
            anchors.fill: parent
            docked: false
            sidebarState: sidebarState
            active: drawer.visible
        }
    }

    ConversationTileRenameDialog {
        id: renameDialog
        sidebarState: sidebarState
    }

    ConversationTileDeleteDialog {
        id: deleteDialog
        sidebarState: sidebarState
    }

    LanguageSheet {
        id: languageSheet
        session: screen.session
    }

    Loader {
        id: pageHost
        property string key
        anchors.fill: parent
        active: false
        sourceComponent: key === "projects" || key === "project" ? projectPages : sidebarPages

        Component {
            id: projectPages
            ProjectPageStack {
                chat: screen.chat
                session: screen.session
                startKey: pageHost.key
                projectId: sidebarState.crumbProject
                onClosed: pageHost.active = false
            }
        }
        Component {
            id: sidebarPages
            SidebarPages {
                key: pageHost.key
                session: screen.session; chat: screen.chat
                onBack: pageHost.active = false
            }
        }
    }

    PublishFlow {
        id: publishFlow
        chat: screen.chat
        onAccountRequested: screen.accountRequested()
    }

    PreviewScreen {
        id: preview
        anchors.fill: parent
        chat: screen.chat
        onPublishRequested: (messageId) => screen.publishRequested(messageId)
    }
}
