import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.Core
import Tavro.Voice

// The composer's way into voice mode: shown only where dictation and
// read-aloud are the speech services and dictation is available, never while
// a message is being edited. Voice mode covers the window; how it ended is
// told once, as a notice.
ComposerRoundButton {
    id: button
    objectName: "mode-vocal"

    required property ChatController chat

    visible: entry.available && !button.chat.composer.editing
    glyph: "mic"
    tooltip: L10n.l10n.voiceMode
    onClicked: entry.open()

    VoiceModeEntryController {
        id: entry
        onOpenRequested: screenComponent.createObject(button.Window.window ? button.Window.window.contentItem : button,
                                                      { chat: button.chat }).open()
    }

    Component {
        id: screenComponent
        VoiceModeScreen {
            onFinished: (errorText) => entry.ended(errorText)
        }
    }
}
