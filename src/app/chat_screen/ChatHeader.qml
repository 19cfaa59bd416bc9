import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.ChatScreen
import Tavro.Core
import Tavro.Projects

// The chat column's header in wide layouts: the drawer's menu button when
// the sidebar sits in a drawer, the title, the star, and for a guest the
// log-in and sign-up buttons.
Rectangle {
    id: header
    objectName: "chatHeader"

    required property Item screen
    property bool showMenu: false

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property ChatPaneController pane: screen.pane
    readonly property bool guest: screen.chat !== null && screen.chat.guest

    implicitHeight: 56
    color: Theme.background

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.line
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 0

        ToolButton {
            id: menuButton
            objectName: "showConversations"
            visible: header.showMenu
            Accessible.name: header.l10n.showConversations
            PlainToolTip {
                visible: menuButton.hovered
                text: header.l10n.showConversations
            }
            onClicked: header.screen.state.openDrawerRequested()
            TavroIcon { anchors.centerIn: parent; name: "menu"; size: 22; color: Theme.ink }
            FocusRing { }
        }

        Item { visible: header.showMenu; width: 4; height: 1 }

        ProjectCrumb {
            id: crumb
            project: header.screen.sidebarState.crumbProject
            projectName: header.screen.sidebarState.crumbProjectName
            onOpenRequested: header.screen.sidebarState.openCrumbProject()
        }

        TavroIcon {
            visible: crumb.visible
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            name: "chevronRight"
            size: 14
            color: Theme.inkMuted
            rightToLeft: header.LayoutMirroring.enabled
        }

        Label {
            objectName: "chatTitle"
            Layout.fillWidth: true
            text: header.pane.untitled ? header.l10n.newConversation : header.pane.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(16, 600)
            color: Theme.ink
        }

        StarConversationButton {
            pane: header.pane
        }

        Button {
            objectName: "guestSignIn"
            visible: header.guest
            flat: true
            text: header.l10n.signIn
            Accessible.name: text
            onClicked: header.screen.openAccountScreen()
            FocusRing { }
        }

        PrimaryButton {
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            objectName: "guestSignUp"
            visible: header.guest
            text: header.l10n.guestSignUpShort
            onClicked: header.screen.openAccountScreen()
        }
    }
}
