import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// The conversation column: the header (wide layouts), the message area (a
// progress ring, the load error, the guest home, the empty state or the
// message list) and the bottom area (notice banner, the composer or a guest
// card, the quota line or the disclaimer).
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
            onSignUp: column.screen.accountRequested()
            onSignIn: column.screen.accountRequested()
        }
    }

    Component {
        id: footView
        ChatFoot {
            chat: column.chat
            pane: column.pane
            wide: column.wide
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

            BusyIndicator {
                objectName: "chatLoading"
                anchors.centerIn: parent
                visible: column.pane.area === ChatPaneController.Loading
                running: visible
                Accessible.name: column.l10n.loading
            }

            CenteredMessage {
                anchors.fill: parent
                visible: column.pane.area === ChatPaneController.LoadError
                text: column.pane.loadErrorText
            }

            GuestHomeStandIn {
                anchors.fill: parent
                visible: column.pane.area === ChatPaneController.GuestHome
                wide: column.wide
                banner: visible && column.pane.noticeShown ? bannerView : null
                card: visible ? footView : null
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

            DraftProjectChip {
                Layout.bottomMargin: 8
                Layout.maximumWidth: parent.width
                sidebarState: column.screen.sidebarState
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
}
