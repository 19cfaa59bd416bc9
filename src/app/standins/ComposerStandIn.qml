import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// STAND-IN for the composer until it lands: a text field bound to the chat
// state's composer text and a send button (stop while a reply streams).
// Enter sends, Shift+Enter starts a new line.
Rectangle {
    id: composer
    objectName: "composer"

    property ChatController chat: null
    /// A guest's empty conversation: the composer stands out.
    property bool prominent: false
    /// The account may make creations (the hint mentions them).
    property bool creations: true

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool busy: chat !== null && chat.replyInProgress

    implicitHeight: Math.max(56, field.implicitHeight + 16)
    radius: 20
    color: Theme.surface
    border.color: prominent ? Theme.accent : Theme.line

    function send() {
        if (!composer.busy && composer.chat.composerText.trim() !== "" && !composer.chat.inputTooLong)
            composer.chat.sendComposer()
    }

    Connections {
        target: composer.chat
        function onComposerFocusChanged() { field.forceActiveFocus() }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 8
        spacing: 8

        TextArea {
            id: field
            objectName: "composerField"
            Layout.fillWidth: true
            Layout.maximumHeight: 200
            placeholderText: composer.creations ? composer.l10n.composerHintCreate : composer.l10n.composerHintText
            Accessible.name: composer.l10n.composerLabel
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            background: null
            text: composer.chat ? composer.chat.composerText : ""
            onTextChanged: if (composer.chat && composer.chat.composerText !== text) composer.chat.composerText = text
            Keys.onReturnPressed: (event) => {
                if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                composer.send()
            }
            Keys.onEnterPressed: (event) => {
                if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                composer.send()
            }
        }

        RoundButton {
            objectName: "send"
            Layout.alignment: Qt.AlignVCenter
            enabled: composer.busy || (composer.chat !== null && composer.chat.composerText.trim() !== "")
            highlighted: true
            Accessible.name: composer.busy ? composer.l10n.stopResponse : composer.l10n.send
            ToolTip.visible: hovered
            ToolTip.text: Accessible.name
            onClicked: composer.busy ? composer.chat.stop() : composer.send()
            TavroIcon {
                anchors.centerIn: parent
                name: composer.busy ? "stop" : "up"
                size: 18
                color: Theme.onAccent
            }
        }
    }
}
