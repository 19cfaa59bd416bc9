import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.Core
import Tavro.WorkspaceViews

// The changes a reply proposes: one card per proposal; a card's row opens
// the diff of its change over the window.
Column {
    id: root

    property WorkspaceLinks links: null
    /// The account is a guest's: no change is offered.
    property bool guest: false
    /// The open conversation's messages, for the diff.
    property MessageListModel messages: null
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
            links: root.links
            guest: root.guest
            row: root.row
            proposalId: modelData
            onUnsupported: root.showUnsupported()
            onOpenDiff: (messageKey, proposalId, changeId) => {
                const dialog = diffWindow.createObject(root, {links: root.links, messages: root.messages,
                                                              messageKey: messageKey, proposalId: proposalId,
                                                              changeId: changeId})
                dialog.guest = Qt.binding(() => root.guest)
                dialog.unsupported.connect(root.showUnsupported)
                dialog.open()
            }
        }
    }
}
