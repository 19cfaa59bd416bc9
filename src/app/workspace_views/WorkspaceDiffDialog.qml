import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.Core
import Tavro.WorkspaceViews

// Where the diff pane opens: from 900 wide a dialog 1000 wide and 84 % of
// the window's height, else a full-window page. Destroys itself once closed.
Popup {
    id: dialog
    objectName: "comparaison-fenetre"
    Overlay.modal: Scrim {}

    property WorkspaceLinks links: null
    /// The account is a guest's: no change is offered.
    property bool guest: false
    property MessageListModel messages: null
    property string messageKey
    property string proposalId
    property string changeId
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool asDialog: windowWidth >= 900
    signal unsupported()

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    width: asDialog ? Math.min(1000, windowWidth - 64) : windowWidth
    height: asDialog ? Math.min(windowHeight * 0.84, windowHeight - 64) : windowHeight
    x: (windowWidth - width) / 2
    y: (windowHeight - height) / 2
    closePolicy: Popup.CloseOnEscape | (asDialog ? Popup.CloseOnPressOutside : Popup.NoAutoClose)
    onClosed: dialog.destroy()

    background: Rectangle {
        color: Theme.surface
        radius: dialog.asDialog ? 18 : 0
        border.width: dialog.asDialog ? 1 : 0
        border.color: Theme.line
    }

    contentItem: WorkspaceDiffPane {
        links: dialog.links
        messages: dialog.messages
        guest: dialog.guest
        messageKey: dialog.messageKey
        proposalId: dialog.proposalId
        changeId: dialog.changeId
        asDialog: dialog.asDialog
        color: "transparent"
        clip: true
        onCloseRequested: dialog.close()
        onUnsupported: dialog.unsupported()
    }
}
