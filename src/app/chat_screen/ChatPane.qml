import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.ChatScreen
import Tavro.Composer
import Tavro.Core
import Tavro.Guest
import Tavro.Projects

// The conversation column: the header (wide layouts), the message area (a
// progress ring, the load error, the guest home, the empty state or the
// message list) and the bottom area (notice banner, guest nudge, the composer
// or a guest card, the quota line or the disclaimer).
Item {
    id: column
    objectName: "chatPane"

    required property Item screen
    /// Layouts of width 900 or more.
    property bool wide: true
    /// The sidebar sits in a drawer: the header offers its menu button.
    property bool showMenu: false

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property ChatController chat: screen.chat
    readonly property ChatPaneController pane: screen.pane

    Component {
        id: bannerView
        NoticeBanner {
            chat: column.chat
            pane: column.pane
            guest: column.chat !== null && column.chat.guest
            onSignUp: column.screen.openAccountScreen()
            onSignIn: column.screen.openAccountScreen()
        }
    }

    Component {
        id: footView
        ChatFoot {
            chat: column.chat
            pane: column.pane
            wide: column.wide
            onAccountRequested: column.screen.openAccountScreen()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ChatHeader {
            visible: column.wide
            Layout.fillWidth: true
            screen: column.screen
            showMenu: column.showMenu
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Spinner {
                objectName: "chatLoading"
                anchors.centerIn: parent
                width: 36
                height: 36
                visible: column.pane.area === ChatPaneController.Loading
                running: visible
                Accessible.name: column.l10n.loading
            }

            CenteredMessage {
                anchors.fill: parent
                visible: column.pane.area === ChatPaneController.LoadError
                text: column.pane.loadErrorText
            }

            GuestHome {
                anchors.fill: parent
                visible: column.pane.area === ChatPaneController.GuestHome
                guestLimits: column.chat ? column.chat.guestLimits : null
                conversations: column.chat ? column.chat.conversations : null
                replies: column.chat ? column.chat.replies : null
                nudge: column.pane.nudge
                wide: column.wide
                noticeView: visible && column.pane.noticeShown ? bannerView : null
                bottomView: visible ? footView : null
                onAccountRequested: column.screen.openAccountScreen()
            }

            EmptyState {
                anchors.fill: parent
                visible: column.pane.area === ChatPaneController.Empty
                wide: column.wide
                creations: column.pane.creations
                onPicked: (prompt) => column.pane.pick(prompt)
            }

            MessageList {
                anchors.fill: parent
                visible: column.pane.area === ChatPaneController.Messages
                screen: column.screen
                wide: column.wide
            }
        }

        // The bottom area, unless the guest home places card and banner itself.
        ColumnLayout {
            objectName: "chatBottom"
            visible: column.pane.area !== ChatPaneController.GuestHome
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: false
            Layout.preferredWidth: Math.min(760, column.width - 2 * (column.wide ? 28 : 12))
            Layout.bottomMargin: 12
            spacing: 0

            Loader {
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                active: column.pane.noticeShown && parent.visible
                visible: active
                sourceComponent: bannerView
            }

            GuestNudge {
                visible: column.pane.nudge > 0 && parent.visible
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                questionsLeft: column.pane.nudge
                onAccountRequested: column.screen.openAccountScreen()
            }

            DraftProjectChip {
                Layout.bottomMargin: 8
                Layout.maximumWidth: parent.width
                draftProjectName: column.screen.sidebarState.draftProjectName
                onLeaveRequested: column.screen.sidebarState.chat.opener.leaveDraftProject()
            }

            Loader {
                Layout.fillWidth: true
                active: parent.visible
                sourceComponent: footView
            }

            Label {
                objectName: "disclaimer"
                visible: column.wide && !column.pane.quotaLine
                Layout.fillWidth: true
                Layout.topMargin: 10
                text: column.l10n.disclaimer
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font: Theme.uiFont(12)
                color: Theme.inkMuted
            }
        }
    }

    // Files dropped anywhere on the column go to the composer's attachments.
    DropZone {
        anchors.fill: parent
        z: 5
        active: column.chat !== null && !column.chat.replies.replyInProgress && !column.chat.composer.editing
        controller: AttachmentPickController {
            chat: column.chat
            onUpsellRequested: upsell.open()
        }
    }

    AttachmentUpsell {
        id: upsell
        onCreateAccount: {
            upsell.close()
            column.screen.openAccountScreen()
        }
    }
}
