import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Sidebar

// The user menu: a floating panel above the profile button when the sidebar
// is docked (a click outside closes it), a bottom sheet in the drawer. The
// chosen entry runs once the menu has closed, so a page never opens under it.
Item {
    id: menu

    required property SidebarController sidebarState
    property bool docked: true
    /// The panel stands at the start corner of the window.
    property bool rightToLeft: false

    property string chosen: ""
    readonly property bool shown: floating.visible || sheet.visible

    function show() {
        chosen = ""
        if (docked) floating.open()
        else sheet.open()
    }
    function choose(key) {
        chosen = key
        floating.close()
        sheet.close()
    }
    function runChosen() {
        if (chosen === "") return
        const key = chosen
        chosen = ""
        sidebarState.act(key)
    }

    Popup {
        id: floating
        objectName: "menuUtilisateur"
        parent: Overlay.overlay
        modal: true
        dim: false
        width: 268
        x: parent && menu.rightToLeft ? parent.width - width - 12 : 12
        y: parent ? Math.max(8, parent.height - 74 - height) : 0
        padding: 6
        onClosed: menu.runChosen()

        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 } }

        background: Rectangle {
            radius: 16
            color: Theme.surface
            border.width: 1
            border.color: Theme.line
        }

        contentItem: UserMenuContent {
            sidebarState: menu.sidebarState
            onChosen: (key) => menu.choose(key)
        }
    }

    Drawer {
        id: sheet
        objectName: "feuilleMenuUtilisateur"
        Overlay.modal: Scrim {}
        parent: Overlay.overlay
        edge: Qt.BottomEdge
        modal: true
        width: parent ? parent.width : 400
        height: Math.min(sheetContent.implicitHeight + 28, parent ? parent.height : 600)
        onClosed: menu.runChosen()

        background: Rectangle {
            color: Theme.surface
            radius: 22
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: parent.radius; color: parent.color }
        }

        ScrollView {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 12
            anchors.bottomMargin: 16
            contentWidth: availableWidth

            UserMenuContent {
                id: sheetContent
                width: parent.width
                sidebarState: menu.sidebarState
                onChosen: (key) => menu.choose(key)
            }
        }
    }
}
