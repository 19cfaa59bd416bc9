import QtQuick
import QtQuick.Controls
import Tavro

// The open conversation's messages, newest at the bottom: one MessageView
// per message, keyed by its local key, so a streaming reply is updated in
// place. The list follows the bottom while it is there, and each
// conversation comes back where the person left it.
ListView {
    id: list
    objectName: "fil-" + (conversationKey !== "" ? conversationKey : "nouveau")

    required property Item screen
    property bool wide: true

    readonly property ChatPaneController pane: screen.pane
    readonly property string conversationKey: model && model.conversationKey !== undefined ? model.conversationKey : ""
    /// The view is at its end: new rows and growing replies keep it there.
    property bool atEnd: true

    model: screen.chat ? screen.chat.messages : null
    clip: true
    cacheBuffer: 1200
    boundsBehavior: Flickable.StopAtBounds
    topMargin: 16
    bottomMargin: 16
    reuseItems: false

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
    onContentHeightChanged: if (atEnd) Qt.callLater(positionViewAtEnd)
    onCountChanged: if (atEnd) Qt.callLater(positionViewAtEnd)
    onModelChanged: { atEnd = true; Qt.callLater(positionViewAtEnd) }
    onConversationKeyChanged: Qt.callLater(restore)

    ScrollBar.vertical: ScrollBar {
        onPressedChanged: if (!pressed) { list.atEnd = list.atYEnd; list.remember() }
    }

    delegate: Item {
        id: row

        required property int index
        required property string key
        required property var message

        width: ListView.view.width
        height: view.implicitHeight + gap
        readonly property real gap: index === 0 ? 0 : (list.wide ? 32 : 26)

        MessageView {
            id: view
            objectName: "message-" + row.key
            y: row.gap
            width: Math.min(720, row.width - (list.wide ? 56 : 24))
            x: (row.width - width) / 2
            chat: list.screen.chat
            message: row.message
            wide: list.wide
            viewport: list
            hasCreation: list.pane.creationTitles[row.key] !== undefined
            creationTitle: list.pane.creationTitles[row.key] || ""
            projectHasFiles: list.pane.projectHasFiles
            panelShows: list.screen.state.panelShown && list.screen.state.panelKey === row.key
            suggestions: list.pane.suggestionsKey === row.key ? list.pane.suggestions : []
            onOpenCreation: (file) => list.screen.state.openCreation(row.key, file)
            onPicked: (prompt) => list.pane.pick(prompt)
        }
    }
}
