import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the notice banner until it lands: the notice's title and
// detail, its action and a close button, wired as the chat column asks.
Rectangle {
    id: banner
    objectName: "noticeBanner"

    required property ChatController chat
    required property ChatPaneController pane
    /// The guest's sign-up action.
    signal accountRequested()
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property var notice: chat ? chat.notice : null

    implicitHeight: content.implicitHeight + 20
    radius: 12
    color: Theme.accentSoft
    Accessible.role: Accessible.AlertMessage
    Accessible.name: notice ? notice.title : ""

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: banner.notice ? banner.notice.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: banner.notice ? banner.notice.detail : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
        }

        Button {
            objectName: "noticeRetry"
            visible: banner.pane.noticeAction === ChatPaneController.Retry
            text: banner.l10n.retry
            Accessible.name: text
            onClicked: banner.chat.repeatRefused()
        }

        Button {
            objectName: "noticeSignUp"
            visible: banner.pane.noticeAction === ChatPaneController.SignUp && banner.chat.guest
            text: banner.l10n.guestSignUpShort
            Accessible.name: text
            onClicked: banner.accountRequested()
        }

        Button {
            objectName: "noticeNewConversation"
            visible: banner.pane.noticeAction === ChatPaneController.NewConversation
            text: banner.l10n.newConversation
            Accessible.name: text
            onClicked: banner.pane.newConversation()
        }

        Button {
            objectName: "noticeUseTier"
            visible: banner.pane.noticeAction === ChatPaneController.UseStandardTier
            text: banner.l10n.useTierButton(banner.l10n.tierStandard)
            Accessible.name: text
            onClicked: banner.pane.useStandardTier()
        }

        ToolButton {
            objectName: "noticeClose"
            Accessible.name: banner.l10n.noticeClose
            ToolTip.visible: hovered
            ToolTip.text: banner.l10n.noticeClose
            onClicked: banner.chat.dismissNotice()
            TavroIcon { anchors.centerIn: parent; name: "close"; size: 18; color: Theme.inkMuted }
        }
    }
}
