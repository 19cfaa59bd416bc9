import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Guest
import Tavro.Sidebar
import Tavro.Usage

// The foot of the sidebar: for a guest the unlock card, else the two usage
// gauges; then the profile button that opens the user menu (a floating panel
// when docked, a bottom sheet in the drawer). The card or the gauges take at
// most `upperRoom` and scroll past it; the profile button always shows.
ColumnLayout {
    id: panel

    required property SidebarController sidebarState
    property bool docked: true
    /// The most height the card or the gauges take before they scroll.
    property real upperRoom: Infinity

    readonly property AppLocalizations l10n: L10n.l10n

    spacing: 0

    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 12
        height: 1
        color: Theme.line
    }

    Flickable {
        id: upper
        objectName: "compte-haut"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(upperContent.implicitHeight, panel.upperRoom)
        contentWidth: width
        contentHeight: upperContent.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        readonly property bool scrolls: contentHeight > height + 1
        // Shown while there is more to see: nothing else tells that it scrolls.
        ScrollBar.vertical: ScrollBar {
            objectName: "compte-haut-defilement"
            policy: upper.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }
        FocusInView { flickable: upper }

        ColumnLayout {
            id: upperContent
            width: upper.width
            spacing: 0

            GuestUnlockCard {
                visible: panel.sidebarState.accountGuest
                Layout.fillWidth: true
                onCreateAccount: panel.sidebarState.act("register")
                onLogIn: panel.sidebarState.act("signIn")
            }

            ColumnLayout {
                visible: !panel.sidebarState.accountGuest
                Layout.fillWidth: true
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                spacing: 10

                UsageGauge {
                    objectName: "jauge-fenetre"
                    Layout.fillWidth: true
                    conversations: panel.sidebarState.chat ? panel.sidebarState.chat.conversations : null
                    period: "window"
                    label: panel.l10n.usageWindow
                }
                UsageGauge {
                    objectName: "jauge-semaine"
                    Layout.fillWidth: true
                    conversations: panel.sidebarState.chat ? panel.sidebarState.chat.conversations : null
                    period: "week"
                    label: panel.l10n.usageWeek
                }
            }
        }
    }

    AccountPanelProfileButton {
        Layout.fillWidth: true
        Layout.topMargin: 10
        sidebarState: panel.sidebarState
        menuOpen: menu.shown
        onClicked: menu.show()
    }

    UserMenu {
        id: menu
        sidebarState: panel.sidebarState
        docked: panel.docked
        rightToLeft: panel.LayoutMirroring.enabled
    }
}
