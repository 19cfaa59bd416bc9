import QtQuick
import Tavro

// One message of the list: the person's bubble, or the assistant's reply
// with its parts, answer actions and follow-up suggestions. Everything it
// shows comes from its controller, which follows the row's record.
Item {
    id: view

    required property ChatController chat
    /// The message's row.
    required property MessageRow row
    property bool wide: true
    property bool hasCreation: false
    property bool projectHasFiles: false
    /// The side panel shows this reply's creation.
    property bool panelShows: false
    property var suggestions: []
    /// The view that scrolls the messages.
    property Item viewport: null
    readonly property MessageViewController controller: controller
    signal openCreation(string file)
    signal picked(string prompt)
    signal manageMemory()

    implicitHeight: controller.isUser ? bubble.implicitHeight : reply.implicitHeight

    MessageViewController {
        id: controller
        chat: view.chat
        row: view.row
        hasCreation: view.hasCreation
        projectHasFiles: view.projectHasFiles
    }

    UserBubble {
        id: bubble
        visible: controller.isUser
        width: view.width
        controller: controller
        wide: view.wide
    }

    AssistantMessage {
        id: reply
        visible: !controller.isUser
        width: view.width
        controller: controller
        row: view.row
        panelShows: view.panelShows
        suggestions: view.suggestions
        viewport: view.viewport
        onOpenCreation: (file) => view.openCreation(file)
        onPicked: (prompt) => view.picked(prompt)
        onManageMemory: view.manageMemory()
    }
}
