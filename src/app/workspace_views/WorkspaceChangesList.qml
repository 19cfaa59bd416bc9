import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.Core

// The changes a reply proposes: one card per proposal; a card's row opens
// the diff of its change over the window.
Column {
    id: root

    property ChatController chat: null
    property MessageRow row

    spacing: 10

    WorkspaceChangesController {
        id: proposals
        row: root.row
    }

    Component {
        id: diffWindow
        WorkspaceDiffDialog {}
    }
    Component {
        id: unsupportedWindow
        WorkspaceUnsupportedDialog {}
    }

    function showUnsupported() { unsupportedWindow.createObject(root).open() }

    Repeater {
        model: proposals.proposalIds
        delegate: WorkspaceChangesCard {
            required property string modelData
            width: Math.min(root.width, 640)
            chat: root.chat
            row: root.row
            proposalId: modelData
            onUnsupported: root.showUnsupported()
            onOpenDiff: (messageKey, proposalId, changeId) => {
                const dialog = diffWindow.createObject(root, {chat: root.chat, messageKey: messageKey,
                                                              proposalId: proposalId, changeId: changeId})
                dialog.unsupported.connect(root.showUnsupported)
                dialog.open()
            }
        }
    }
}
