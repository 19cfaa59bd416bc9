import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Attachments
import Tavro.Chat
import Tavro.Composer
import Tavro.Core
import Tavro.WorkspaceViews

// The card at the foot of the chat pane in which the person writes: the
// editing banner, the attachment tray, the text field and the action row.
// What shows and what a key or a tap does is ComposerController's; the text,
// attachments and flags live in the chat state's composer.
Rectangle {
    id: composer
    objectName: "composer"

    property ChatController chat: null
    signal accountRequested()
    property SessionController session: null
    /// Wide layouts: the research toggle shows its label.
    property bool wide: true
    /// A guest's empty conversation: a taller field, a stronger border.
    property bool prominent: false
    /// The account may make creations (the placeholder mentions them).
    property bool creations: true

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias state: composerState
    readonly property bool hasFocus: field.activeFocus

    function mix(from, to, amount) {
        return Qt.rgba(from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
                       from.b + (to.b - from.b) * amount, from.a + (to.a - from.a) * amount)
    }

    /// Files dropped on the chat pane.
    function addDroppedAttachments(files) { composerState.addDropped(files) }

    implicitHeight: column.implicitHeight + 20
    radius: prominent ? 28 : 26
    color: Theme.surface
    border.width: prominent ? 1.4 : 1
    border.color: mix(Theme.line, Theme.accent, prominent ? 0.35 : hasFocus ? 0.45 : 0)
    Behavior on border.color { ColorAnimation { duration: 160 } }

    ComposerController {
        id: composerState
        chat: composer.chat
        session: composer.session
        creations: composer.creations
        document: field.textDocument
        onFocusRequested: Qt.callLater(() => field.forceActiveFocus())
        // Placed once the field has taken the text, unless typing changed it since.
        onCaretRequested: (position) => {
            const text = field.text
            Qt.callLater(() => { if (field.text === text) field.cursorPosition = position })
        }
        onMessageRequested: (message) => Notices.inform(message)
        onFolderUnsupported: unsupportedFolder.createObject(composer).open()
        onAttachMenuRequested: attachPopover.openAt(actions.attachButton)
        onUpsellRequested: pickers.showUpsell()
        onPickerRequested: (choice) => pickers.pick(choice)
        onFilesDropped: (files) => pickers.addFiles(files)
    }

    Component {
        id: unsupportedFolder
        WorkspaceUnsupportedDialog {}
    }

    ComposerAttachmentPickers {
        id: pickers
        chat: composer.chat
        onAccountRequested: composer.accountRequested()
    }

    // A sheet or dialog holding the keys keeps them: the field takes them
    // once the keys leave the popups (it closed).
    property bool focusWhenFree: false
    function keysInAPopup() {
        for (let at = composer.Window.activeFocusItem; at; at = at.parent)
            if (at === composer.Overlay.overlay) return true
        return false
    }
    Connections {
        target: composer.chat
        function onComposerFocusChanged() {
            if (!composer.visible) return
            if (composer.keysInAPopup()) composer.focusWhenFree = true
            else field.forceActiveFocus()
        }
    }
    Connections {
        target: composer.Window.window
        enabled: composer.focusWhenFree
        function onActiveFocusItemChanged() {
            if (composer.keysInAPopup()) return
            composer.focusWhenFree = false
            field.forceActiveFocus()
        }
    }

    // Keys left in a hidden item reach no one (a guest's home, whose composer
    // had them, giving way to the conversation after the first message): a
    // composer shown then takes them.
    function takeLostKeys() {
        const at = composer.Window.activeFocusItem
        if (composer.visible && at && !at.visible) field.forceActiveFocus()
    }
    onVisibleChanged: if (visible) Qt.callLater(takeLostKeys)
    Component.onCompleted: Qt.callLater(takeLostKeys)

    ComposerAttachPopover {
        id: attachPopover
        composer: composerState
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6

        ComposerEditingBanner {
            visible: composerState.editing
            Layout.fillWidth: true
            onCancel: composer.chat.cancelEditing()
        }

        AttachmentTray {
            Layout.fillWidth: true
            attachments: composer.chat ? composer.chat.composer.attachments : null
        }

        WorkspaceFolderChip {
            Layout.maximumWidth: column.width
            chat: composer.chat
        }

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            readonly property real lineHeight: field.font.pixelSize * 1.5
            readonly property real minHeight: (composer.prominent ? 4 : 2) * lineHeight + field.topPadding + field.bottomPadding
            readonly property real maxHeight: 8 * lineHeight + field.topPadding + field.bottomPadding
            Layout.preferredHeight: Math.max(minHeight, Math.min(maxHeight, field.implicitHeight))
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            TextArea {
                id: field
                objectName: "composerField"
                placeholderText: composerState.placeholder
                Accessible.name: composer.l10n.composerLabel
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                font: Theme.uiFont(15.5)
                color: Theme.ink
                placeholderTextColor: Theme.inkMuted
                leftPadding: 6
                rightPadding: 6
                background: null
                horizontalAlignment: TextEdit.AlignLeft
                text: composer.chat ? composer.chat.composer.text : ""
                onTextChanged: if (composer.chat && composer.chat.composer.text !== text) composer.chat.composer.text = text
                // Tab moves on through the screen, as in any field (KeyboardFocus).
                Keys.onPressed: (event) => {
                    event.accepted = composerState.handleKey(event.key, event.modifiers, event.isAutoRepeat)
                }
            }
        }

        ComposerActionRow {
            id: actions
            Layout.fillWidth: true
            composer: composerState
            chat: composer.chat
            session: composer.session
            wide: composer.wide
            onMicClicked: composerState.toggleDictation(field.selectionStart, field.selectionEnd)
        }
    }
}
