import QtQuick
import QtQuick.Controls
import Tavro

// The open conversation's messages, newest at the bottom: one delegate per
// message, keyed by its local key, so a streaming reply is updated in place.
// The list follows the bottom while it is there.
ListView {
    id: list
    objectName: "fil-" + (model && model.conversationKey !== "" ? model.conversationKey : "nouveau")

    required property Item screen
    property bool wide: true

    readonly property ChatPaneController pane: screen.pane
    /// The view is at its end: new rows and growing replies keep it there.
    property bool atEnd: true

    model: screen.chat ? screen.chat.messages : null
    clip: true
    cacheBuffer: 1200
    boundsBehavior: Flickable.StopAtBounds
    topMargin: 16
    bottomMargin: 16
    reuseItems: false

    onMovementEnded: atEnd = atYEnd
    onContentHeightChanged: if (atEnd) Qt.callLater(positionViewAtEnd)
    onCountChanged: if (atEnd) Qt.callLater(positionViewAtEnd)
    onModelChanged: { atEnd = true; Qt.callLater(positionViewAtEnd) }

    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: row

        required property int index
        required property string key
        required property string messageId
        required property bool isUser
        required property string content
        required property string status
        required property bool live
        required property string thinking

        width: ListView.view.width
        height: view.height + gap
        readonly property real gap: index === 0 ? 0 : (list.wide ? 32 : 26)

        MessageViewStandIn {
            id: view
            objectName: "message-" + row.key
            y: row.gap
            width: Math.min(720, row.width - (list.wide ? 56 : 24))
            x: (row.width - width) / 2
            messageKey: row.key
            isUser: row.isUser
            content: row.content
            prose: row.isUser ? "" : list.pane.proseOf(row.key, row.content)
            live: row.live
            status: row.status
            viewport: list
            hasCreation: list.pane.creationTitles[row.key] !== undefined
            creationTitle: list.pane.creationTitles[row.key] || ""
            panelShows: list.screen.state.panelShown && list.screen.state.panelKey === row.key
            suggestions: list.pane.suggestionsKey === row.key ? list.pane.suggestions : []
            onOpenCreation: (file) => list.screen.state.openCreation(row.key, file)
            onPicked: (prompt) => list.pane.pick(prompt)
        }
    }
}
