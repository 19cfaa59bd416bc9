import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.ChatScreen
import Tavro.Core
import Tavro.Projects

// The narrow layout's top bar: the drawer's menu button, the open
// conversation's title, and the guest's sign-up, star and new-conversation
// buttons.
Rectangle {
    id: bar
    objectName: "chatTopBar"

    required property Item screen
    signal menuClicked()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property ChatPaneController pane: screen.pane

    implicitHeight: 56
    color: Theme.background

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 0

        ToolButton {
            id: menuButton
            objectName: "showConversations"
            Accessible.name: bar.l10n.showConversations
            PlainToolTip {
                visible: menuButton.hovered
                text: bar.l10n.showConversations
            }
            onClicked: bar.menuClicked()
            TavroIcon { anchors.centerIn: parent; name: "menu"; size: 22; color: Theme.ink }
            FocusRing { }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: "chatTopTitle"
                Layout.fillWidth: true
                // The draft has no title here.
                visible: text !== ""
                text: bar.pane.hasConversation ? (bar.pane.untitled ? bar.l10n.newConversation : bar.pane.title) : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(16, 600)
                color: Theme.ink
            }
            ProjectCrumb {
                Layout.maximumWidth: parent.width
                compact: true
                project: bar.screen.sidebarState.crumbProject
                projectName: bar.screen.sidebarState.crumbProjectName
                onOpenRequested: bar.screen.sidebarState.openCrumbProject()
            }
        }

        PrimaryButton {
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            objectName: "guestSignUp"
            visible: bar.screen.chat !== null && bar.screen.chat.guest
            text: bar.l10n.guestSignUpShort
            onClicked: bar.screen.openAccountScreen()
        }

        StarConversationButton {
            pane: bar.pane
        }

        ToolButton {
            id: newButton
            objectName: "newConversation"
            Accessible.name: bar.l10n.newConversation
            PlainToolTip {
                visible: newButton.hovered
                text: bar.l10n.newConversation
            }
            onClicked: bar.pane.newConversation()
            TavroIcon { anchors.centerIn: parent; name: "newChat"; size: 22; color: Theme.ink }
            FocusRing { }
        }
    }
}
