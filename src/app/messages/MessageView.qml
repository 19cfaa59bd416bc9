import QtQuick
import Tavro.Chat
import Tavro.Core
import Tavro.Messages

// One message of the list: the person's bubble, or the assistant's reply
// with its parts, answer actions and follow-up suggestions. Everything it
// shows comes from its controller, which follows the row's record. Only the
// form the message takes is built: the list makes views as they scroll in.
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

    implicitHeight: form.item ? form.item.implicitHeight : 0

    MessageViewController {
        id: controller
        chat: view.chat
        row: view.row
        hasCreation: view.hasCreation
        projectHasFiles: view.projectHasFiles
    }

    Loader {
        id: form
        width: view.width
        sourceComponent: controller.isUser ? bubble : reply
    }

    Component {
        id: bubble
        UserBubble {
            width: view.width
            controller: view.controller
            wide: view.wide
        }
    }

    Component {
        id: reply
        AssistantMessage {
            width: view.width
            controller: view.controller
            row: view.row
            panelShows: view.panelShows
            suggestions: view.suggestions
            viewport: view.viewport
            onOpenCreation: (file) => view.openCreation(file)
            onPicked: (prompt) => view.picked(prompt)
            onManageMemory: view.manageMemory()
        }
    }
}
