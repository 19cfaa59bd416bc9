import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messages

// "What went wrong?": an optional comment of at most 2,000 characters (the
// field refuses more) and "Send". Closing it any other way sends nothing.
AdaptiveSheet {
    id: sheet
    objectName: "avis-feuille"

    /// Keeps the comment within its limit.
    required property MessageViewController controller
    signal sent(string comment)

    maxWidth: 600
    onOpened: { comment.text = ""; comment.forceActiveFocus() }

    Item { width: 1; height: 24 }
    ColumnLayout {
        id: content
        Accessible.role: Accessible.Dialog
        Accessible.name: L10n.l10n.feedbackTitle
        x: 24
        width: parent.width - 48
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: L10n.l10n.feedbackTitle
            font: Theme.displayFont(22)
            color: Theme.ink
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: L10n.l10n.feedbackSubtitle
            font: Theme.uiFont(14)
            color: Theme.inkMuted
            wrapMode: Text.Wrap
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(Math.max(comment.implicitHeight, 3 * 22 + 16), 6 * 22 + 16)
            TextArea {
                id: comment
                objectName: "avis-commentaire"
                placeholderText: L10n.l10n.feedbackHint
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                // Set, so that it mirrors: an empty field would follow the keyboard's direction.
                horizontalAlignment: TextEdit.AlignLeft
                font: Theme.uiFont(14.5)
                Accessible.name: L10n.l10n.feedbackHint
                // Qt Quick text areas have no maximum length: input beyond
                // it is taken back.
                onTextChanged: {
                    const kept = sheet.controller.limitComment(text)
                    if (kept !== text) {
                        const at = Math.min(cursorPosition, kept.length)
                        text = kept
                        cursorPosition = at
                    }
                }
            }
        }
        PrimaryButton {
            objectName: "avis-envoyer"
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: 160
            text: L10n.l10n.send
            onClicked: { const c = comment.text; sheet.close(); sheet.sent(c) }
        }
    }
    Item { width: 1; height: 24 }
}
