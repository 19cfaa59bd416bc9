import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.ChatScreen
import Tavro.Core

// The chat state's notice above the composer: the kind's colours and glyph,
// the title and detail, the one action the notice asks for and a close
// button. Announced as a live region when it appears.
Rectangle {
    id: banner
    objectName: "noticeBanner"

    required property ChatController chat
    required property ChatPaneController pane
    /// A guest's session: the sign-up and sign-in actions are offered.
    property bool guest: false
    signal signUp()
    signal signIn()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property var notice: chat ? chat.notice : null
    readonly property int kind: pane.noticeKind
    readonly property int action: pane.noticeAction

    implicitHeight: content.implicitHeight + 24
    radius: 16
    border.width: 1
    color: kind === ChatPaneController.LimitNotice ? Theme.accentSoft
         : kind === ChatPaneController.ErrorNotice ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.07) : Theme.surfaceMuted
    border.color: kind === ChatPaneController.LimitNotice ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.32)
                : kind === ChatPaneController.ErrorNotice ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.30) : Theme.line
    Accessible.role: Accessible.AlertMessage
    Accessible.name: notice ? notice.title : ""

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        TavroIcon {
            objectName: "noticeGlyph"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            name: banner.kind === ChatPaneController.LimitNotice ? "lock" : "info"
            size: 18
            color: banner.kind === ChatPaneController.LimitNotice ? Theme.accentInk
                 : banner.kind === ChatPaneController.ErrorNotice ? Theme.danger : Theme.inkMuted
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "noticeTitle"
                Layout.fillWidth: true
                text: banner.notice ? banner.notice.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
            Label {
                objectName: "noticeDetail"
                Layout.fillWidth: true
                visible: text !== ""
                text: banner.notice ? banner.notice.detail : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }

            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 8
                // A sign-up notice shown to an account has no button at all.
                visible: banner.action !== ChatPaneController.NoAction
                         && (banner.guest || banner.action !== ChatPaneController.SignUp)

                Button {
                    id: retry
                    objectName: "bandeau-retry"
                    visible: banner.action === ChatPaneController.Retry
                    highlighted: true
                    text: banner.l10n.retry
                    Accessible.name: text
                    onClicked: banner.chat.replies.repeatRefused()
                    FocusRing { }
                }
                Button {
                    id: useTier
                    objectName: "bandeau-useStandardTier"
                    visible: banner.action === ChatPaneController.UseStandardTier
                    highlighted: true
                    text: banner.l10n.useTierButton(banner.pane.standardTierLabel)
                    Accessible.name: text
                    onClicked: banner.pane.useStandardTier()
                    FocusRing { }
                }
                Button {
                    id: newConversation
                    objectName: "noticeNewConversation"
                    visible: banner.action === ChatPaneController.NewConversation
                    highlighted: true
                    text: banner.l10n.newConversation
                    Accessible.name: text
                    onClicked: banner.pane.newConversation()
                    FocusRing { }
                }
                Button {
                    id: signUpButton
                    objectName: "noticeSignUp"
                    visible: banner.guest && (banner.action === ChatPaneController.SignUp
                                              || banner.action === ChatPaneController.NewConversation)
                    highlighted: banner.action === ChatPaneController.SignUp
                    flat: !highlighted
                    text: banner.l10n.guestCreateFreeAccount
                    Accessible.name: text
                    onClicked: banner.signUp()
                    FocusRing { }
                }
                Button {
                    objectName: "noticeSignIn"
                    visible: banner.guest && banner.action === ChatPaneController.SignUp
                    flat: true
                    text: banner.l10n.signIn
                    Accessible.name: text
                    onClicked: banner.signIn()
                    FocusRing { }
                }
            }
        }

        ToolButton {
            id: closeButton
            objectName: "noticeClose"
            Layout.alignment: Qt.AlignTop
            Accessible.name: banner.l10n.noticeClose
            PlainToolTip {
                visible: closeButton.hovered
                text: banner.l10n.noticeClose
            }
            onClicked: banner.chat.dismissNotice()
            TavroIcon { anchors.centerIn: parent; name: "close"; size: 18; color: Theme.inkMuted }
            FocusRing { }
        }
    }
}
