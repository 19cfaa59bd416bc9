import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.ChatScreen
import Tavro.Core
import Tavro.Messages

// The open conversation's messages, newest at the bottom: one MessageView
// per message, keyed by its local key, so a streaming reply is updated in
// place. The list follows the bottom while it is there, and each
// conversation comes back where the person left it. Its texts form one
// selection: a mouse drag over them selects across messages (touch still
// scrolls), with Ctrl+C, Ctrl+A and a context menu.
ListView {
    id: list
    objectName: "fil-" + (conversationKey !== "" ? conversationKey : "nouveau")

    required property Item screen
    property bool wide: true

    readonly property ChatPaneController pane: screen.pane
    readonly property MessageSelectionController selection: selection
    readonly property string conversationKey: model && model.conversationKey !== undefined ? model.conversationKey : ""
    /// The view is at its end: new rows and growing replies keep it there.
    property bool atEnd: true
    // Read once for all the views, as a script array: Qt 6.4's compiled
    // bindings mistake a method called on a string list for one of the
    // object holding it.
    readonly property var creationKeys: pane ? pane.creationKeys : []
    // One empty list for every view without suggestions, not one each.
    readonly property var noSuggestions: []

    model: screen.chat ? screen.chat.messages : null
    clip: true
    cacheBuffer: 1200
    boundsBehavior: Flickable.StopAtBounds
    topMargin: 16
    bottomMargin: 16
    reuseItems: false
    // A list view makes all its views again when its mirroring changes, so
    // the list itself never mirrors (vertical, it has nothing to mirror) and
    // hands the screen's direction to what it holds instead.
    readonly property bool rightToLeft: screen.LayoutMirroring.enabled
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    // Queued, so it asks again: a key may have scrolled away from the end meanwhile.
    function followEnd() {
        if (list.atEnd) list.positionViewAtEnd()
    }
    function remember() {
        list.pane.rememberScroll(list.conversationKey, list.contentY - list.originY, list.atEnd)
    }
    function restore() {
        if (!list.pane.hasScroll(list.conversationKey) || list.pane.scrollAtEnd(list.conversationKey)) {
            list.atEnd = true
            list.positionViewAtEnd()
            return
        }
        list.atEnd = false
        list.contentY = list.originY + Math.min(list.pane.scrollOffset(list.conversationKey),
                                                Math.max(0, list.contentHeight - list.height))
    }

    onMovementEnded: { atEnd = atYEnd; remember() }
    onContentHeightChanged: {
        if (atEnd) Qt.callLater(followEnd)
        // Blocks of a reply made or grown since keep showing their part.
        if (selection.hasSelection) Qt.callLater(selection.refresh)
    }
    onCountChanged: if (atEnd) Qt.callLater(followEnd)
    onModelChanged: { atEnd = true; Qt.callLater(followEnd) }
    onConversationKeyChanged: { selection.clear(); Qt.callLater(restore) }

    MessageSelectionController {
        id: selection
        view: list
    }

    FocusInView {
        flickable: list
        onMoved: { list.atEnd = list.atYEnd; list.remember() }
    }

    // Under the messages (their views stand at z 1), so buttons, links and
    // cards take their own presses; a mouse press anywhere else starts a
    // selection and keeps the list from scrolling with the mouse.
    MouseArea {
        id: selector
        objectName: "selection-zone"
        parent: list.contentItem
        LayoutMirroring.enabled: list.rightToLeft
        LayoutMirroring.childrenInherit: true
        x: 0
        y: list.originY - list.topMargin
        width: list.width
        height: Math.max(list.height, list.contentHeight + list.topMargin + list.bottomMargin)
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        preventStealing: true
        Accessible.ignored: true

        /// The pointer in the list's coordinates.
        property point last
        /// Where the last press was, in the list's content: Tab goes on from there.
        property point pressedAt

        // Tab after a click in the list goes on from the message clicked, in
        // reading order (this area stands before every message in the focus
        // chain): forward to that message's first control, back to the last
        // one before it.
        function focusFromPress(forward) {
            const row = list.indexAt(list.width / 2, selector.pressedAt.y)
            const slot = row >= 0 ? list.itemAtIndex(row) : null
            if (!slot) return false
            const next = slot.nextItemInFocusChain(forward)
            if (!next || next === selector) return false
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            return true
        }
        Keys.onTabPressed: (event) => { event.accepted = selector.focusFromPress(true) }
        Keys.onBacktabPressed: (event) => { event.accepted = selector.focusFromPress(false) }

        function follow(mouse) {
            selector.last = selector.mapToItem(list, mouse.x, mouse.y)
        }

        onPressed: (mouse) => {
            if (mouse.source !== Qt.MouseEventNotSynthesized) {
                mouse.accepted = false
                return
            }
            selector.forceActiveFocus()
            selector.pressedAt = selector.mapToItem(list.contentItem, mouse.x, mouse.y)
            if (mouse.button === Qt.RightButton) {
                selector.openMenu(mouse.x, mouse.y)
                return
            }
            selector.follow(mouse)
            if (mouse.modifiers & Qt.ShiftModifier)
                selection.extend(selector.last.x, selector.last.y)
            else
                selection.press(selector.last.x, selector.last.y)
        }
        onPositionChanged: (mouse) => {
            if (!(selector.pressedButtons & Qt.LeftButton)) return
            selector.follow(mouse)
            selection.extend(selector.last.x, selector.last.y)
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button !== Qt.LeftButton) return
            selector.follow(mouse)
            selection.selectWordAt(selector.last.x, selector.last.y)
        }

        Keys.onPressed: (event) => {
            if (event.matches(StandardKey.Copy)) {
                event.accepted = selection.copy()
            } else if (event.matches(StandardKey.SelectAll)) {
                selection.selectAll()
                event.accepted = true
            }
        }

        // A drag past the top or bottom edge scrolls on.
        Timer {
            interval: 40
            repeat: true
            running: selector.pressed && (selector.last.y < 0 || selector.last.y > list.height)
            onTriggered: {
                const step = selector.last.y < 0 ? Math.max(-40, selector.last.y) : Math.min(40, selector.last.y - list.height)
                list.contentY = Math.max(list.originY - list.topMargin,
                                         Math.min(list.contentY + step,
                                                  list.originY + list.contentHeight + list.bottomMargin - list.height))
                list.atEnd = list.atYEnd
                selection.extend(selector.last.x, selector.last.y)
            }
        }

        /// The context menu, made on the first secondary click: the list
        /// comes with the first message, in that message's frame.
        property AppMenu contextMenu: null
        function openMenu(x, y) {
            if (!selector.contextMenu) selector.contextMenu = menuComponent.createObject(selector)
            selector.contextMenu.openAt(selector, x, y)
        }

        Component {
            id: menuComponent
            AppMenu {
                id: contextMenu
                objectName: "menu-selection"
                MenuRow {
                    objectName: "selection-copier"
                    glyph: "copy"
                    label: L10n.l10n.copyAction
                    enabled: selection.hasSelection
                    onTapped: { contextMenu.close(); selection.copy() }
                }
                MenuRow {
                    objectName: "selection-tout"
                    glyph: "textLines"
                    label: L10n.l10n.selectAll
                    onTapped: { contextMenu.close(); selection.selectAll() }
                }
            }
        }
    }

    ScrollBar.vertical: ScrollBar {
        LayoutMirroring.enabled: list.rightToLeft
        onPressedChanged: if (!pressed) { list.atEnd = list.atYEnd; list.remember() }
    }

    delegate: Item {
        id: slot

        required property int index
        required property string key
        required property MessageRow row

        width: ListView.view.width
        height: view.implicitHeight + gap
        LayoutMirroring.enabled: list.rightToLeft
        LayoutMirroring.childrenInherit: true
        // A view made again (scrolled back) shows its part of the selection
        // once its texts are laid out. It also takes its place among the
        // views by its row, not by when it was made: Tab goes in that order.
        Component.onCompleted: {
            const after = list.itemAtIndex(index + 1)
            if (after) TabOrder.placeBefore(slot, after)
            else TabOrder.placeAfter(slot, list.itemAtIndex(index - 1))
            if (list.selection.hasSelection) Qt.callLater(list.selection.refresh)
        }
        onHeightChanged: if (list.selection.hasSelection) Qt.callLater(list.selection.refresh)
        readonly property real gap: index === 0 ? 0 : (list.wide ? 32 : 26)

        // Clipped, with room for focus rings: the renderer draws what lies
        // under a clip from the clip's own origin, so a view far down a long
        // conversation keeps small coordinates and its pieces are merged into
        // few draws; past a million pixels from the list's origin it would be
        // drawn piece by piece, with shader variants and buffers of its own.
        Item {
            id: frame
            y: -frame.room
            width: slot.width
            height: slot.height + 2 * frame.room
            clip: true
            readonly property real room: 8

            MessageView {
                id: view
                objectName: "message-" + slot.key
                y: slot.gap + frame.room
                width: Math.min(720, slot.width - (list.wide ? 56 : 24))
                x: (slot.width - width) / 2
                chat: list.screen.chat
                row: slot.row
                wide: list.wide
                viewport: list
                hasCreation: list.creationKeys.indexOf(slot.key) >= 0
                projectHasFiles: list.pane.projectHasFiles
                panelShows: list.screen.state.panelShown && list.screen.state.panelKey === slot.key
                suggestions: list.pane.suggestionsKey === slot.key ? list.pane.suggestions : list.noSuggestions
                onOpenCreation: (file) => list.screen.state.openCreation(slot.key, file)
                onPicked: (prompt) => list.pane.pick(prompt)
                onManageMemory: list.screen.openMemory()
            }
        }
    }
}
