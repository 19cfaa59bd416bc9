import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Guest

// What a guest sees in place of an empty conversation: the mark, the
// question, the notice banner and the nudge when given, the composer or the
// card that replaces it (with the quota line), four ready-made questions
// sent with one tap, and what guest mode offers.
Flickable {
    id: home
    objectName: "guestHome"

    required property GuestLimitsController guestLimits
    required property ConversationListController conversations
    required property ReplySessionController replies
    /// The free messages left that the nudge tells; 0 for no nudge.
    property int nudge: 0
    property bool wide: true
    /// The composer, or the guest card that replaces it.
    property Component bottomView: null
    /// The notice banner, or null.
    property Component noticeView: null
    signal accountRequested()

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property real sidePadding: wide ? 28 : 16

    contentWidth: width
    contentHeight: Math.max(height - 48, column.implicitHeight + 48)
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    onMovementStarted: forceActiveFocus()

    GuestHomeController {
        id: guestView
        guestLimits: home.guestLimits
        conversations: home.conversations
        replies: home.replies
        shown: home.visible
    }

    ListModel {
        id: questions
        ListElement { glyph: "search"; textKey: "suggestSearchText" }
        ListElement { glyph: "pen"; textKey: "suggestWriteText" }
        ListElement { glyph: "info"; textKey: "suggestExplainText" }
        ListElement { glyph: "chat"; textKey: "suggestPlanText" }
    }

    ColumnLayout {
        id: column
        width: Math.min(640, home.width - 2 * home.sidePadding)
        x: (home.width - width) / 2
        y: Math.max(24, (home.contentHeight - implicitHeight) / 2)
        spacing: 0

        TavroMark {
            Layout.alignment: Qt.AlignHCenter
            size: home.wide ? 44 : 40
        }

        Label {
            objectName: "guestHomeTitle"
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 22
            text: home.l10n.guestHomeTitle
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.serifFont(home.wide ? 40 : 32, 500)
            color: Theme.ink
        }

        Loader {
            Layout.fillWidth: true
            Layout.bottomMargin: 10
            active: home.noticeView !== null
            visible: active
            sourceComponent: home.noticeView
        }

        GuestNudge {
            visible: home.nudge > 0
            Layout.fillWidth: true
            Layout.bottomMargin: 10
            questionsLeft: home.nudge
            onAccountRequested: home.accountRequested()
        }

        // The bottom element brings the quota line under it while not blocked.
        Loader {
            Layout.fillWidth: true
            sourceComponent: home.bottomView
        }

        Label {
            Layout.fillWidth: true
            Layout.topMargin: 26
            Layout.bottomMargin: 8
            text: home.l10n.guestSuggestionsLabel
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5, 600)
            color: Theme.inkMuted
        }

        Rectangle {
            objectName: "guestQuestions"
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight + 2
            radius: 14
            color: Theme.surface
            border.color: Theme.line
            clip: true

            ColumnLayout {
                id: rows
                x: 1
                y: 1
                width: parent.width - 2
                spacing: 0

                Repeater {
                    model: questions
                    delegate: GuestQuestionRow {
                        required property int index
                        required glyph
                        required property string textKey
                        objectName: "question-invite-" + index
                        Layout.fillWidth: true
                        question: home.l10n[textKey]
                        divider: index > 0
                        enabled: guestView.questionsEnabled
                        onClicked: guestView.ask(question)
                    }
                }
            }
        }

        Label {
            objectName: "guestModeLine"
            Layout.fillWidth: true
            Layout.topMargin: 18
            text: guestView.modeLine
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
    }
}
