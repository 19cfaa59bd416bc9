import QtQuick
import QtQuick.Controls
import Tavro

// STAND-IN: the slot of the reply's creation (its build thinking row, build
// status rows and creation card), filled by the creation workspace. Given the
// message record; `part` "card" shows the creation's title as plain text and
// opens it, "thinking" the build's thinking line.
Item {
    id: slot

    /// The reply's message record.
    property var message
    /// "card" (build rows and card, after the prose) or "thinking" (before it).
    property string part: "card"
    /// The creation's title (empty while it has none).
    property string title
    property bool live: false
    /// The side panel shows this creation.
    property bool panelShows: false
    signal openCreation(string file)

    implicitWidth: part === "card" ? card.implicitWidth : thinking.implicitWidth
    implicitHeight: part === "card" ? card.implicitHeight : thinking.implicitHeight

    Button {
        id: card
        visible: slot.part === "card"
        highlighted: slot.panelShows
        text: slot.title || L10n.l10n.creationUntitled
        Accessible.name: L10n.l10n.creationOpenSemantics(text)
        onClicked: slot.openCreation("")
        contentItem: Text {
            text: card.text
            textFormat: Text.PlainText
            font: Theme.uiFont(14, 500)
            color: Theme.ink
        }
    }

    Text {
        id: thinking
        visible: slot.part === "thinking"
        text: slot.live ? L10n.l10n.buildThinking : L10n.l10n.buildThought
        font: Theme.uiFont(13.5)
        color: Theme.inkMuted
    }
}
