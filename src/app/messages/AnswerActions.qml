import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// Under a finished reply: copy, read aloud, try again, like and dislike,
// each when the reply allows it; a dislike asks for a comment first. One
// line, never wrapped: its width is the sum of its buttons, so a longer
// "Copy" in another language widens it rather than pushing a button down.
Row {
    id: row
    objectName: "actions-reponse"

    required property MessageViewController controller
    readonly property var parts: controller.parts
    /// The comment sheet, made when a dislike first asks for it.
    property FeedbackSheet feedbackSheet: null

    spacing: 2

    CopyAnswerButton {
        visible: row.parts.hasContent
        // Read only under a finished reply: a streaming one changes at every delta.
        copyText: row.parts.actions ? row.controller.content : ""
    }
    AnswerIconButton {
        objectName: "lire-a-voix-haute"
        visible: row.parts.hasContent && row.controller.readAloudAvailable
        glyph: row.controller.speaking ? "stop" : "volume"
        label: row.controller.speaking ? L10n.l10n.readAloudStop : L10n.l10n.readAloud
        active: row.controller.speaking
        onClicked: row.controller.toggleReadAloud()
    }
    AnswerIconButton {
        objectName: "reessayer"
        visible: row.parts.canRetry
        glyph: "retry"
        label: L10n.l10n.retry
        onClicked: row.controller.retry()
    }
    AnswerIconButton {
        objectName: "jaime"
        visible: row.parts.canRate
        glyph: row.controller.feedback === "up" ? "thumbUpFilled" : "thumbUp"
        label: L10n.l10n.like
        active: row.controller.feedback === "up"
        onClicked: row.controller.rate("up")
    }
    AnswerIconButton {
        objectName: "jaime-pas"
        visible: row.parts.canRate
        glyph: row.controller.feedback === "down" ? "thumbDownFilled" : "thumbDown"
        label: L10n.l10n.dislike
        active: row.controller.feedback === "down"
        onClicked: row.controller.rate("down")
    }

    Connections {
        target: row.controller
        function onFeedbackRequested() {
            if (!row.feedbackSheet) row.feedbackSheet = sheet.createObject(row)
            row.feedbackSheet.open()
        }
    }

    Component {
        id: sheet
        FeedbackSheet {
            controller: row.controller
            onSent: (comment) => row.controller.sendFeedback(comment)
        }
    }
}
