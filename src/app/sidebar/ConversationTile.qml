import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Sidebar

// One conversation of the sidebar's list: the scheduled-task and channel
// glyphs, the title (bold when open or unread), the unread dot and the
// delete button. A tap opens it; a long press or a right click opens its menu.
ItemDelegate {
    id: tile

    required property SidebarController sidebarState
    required property string conversationId
    required property string title
    required property bool starred
    required property bool unread
    required property string automationId
    required property string channel

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool selected: sidebarState.chat !== null && sidebarState.chat.currentId === conversationId
    readonly property string shownTitle: sidebarState.titleOf(title)

    objectName: "conversation-" + conversationId
    width: parent ? parent.width : implicitWidth
    height: implicitHeight + 2
    implicitHeight: 38
    leftPadding: 10
    rightPadding: 4
    hoverEnabled: true
    // A Tab stop, but a click leaves the focus where it was (the composer).
    focusPolicy: Qt.TabFocus
    Accessible.name: shownTitle
    Accessible.description: l10n.conversationOptions
    Accessible.selected: selected

    background: Rectangle {
        height: tile.implicitHeight
        radius: 10
        color: tile.selected ? Theme.accentSoft : (tile.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.04) : "transparent")
    }

    onClicked: sidebarState.open(conversationId)
    onPressAndHold: menu.popup()
    Keys.onReturnPressed: sidebarState.open(conversationId)
    Keys.onEnterPressed: sidebarState.open(conversationId)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Menu) {
            menu.popup(tile, 0, tile.height)
            event.accepted = true
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }

    ConversationTileMenu {
        id: menu
        sidebarState: tile.sidebarState
        conversationId: tile.conversationId
        shownTitle: tile.shownTitle
        starred: tile.starred
        onRenameRequested: tile.sidebarState.askRename(tile.conversationId, tile.shownTitle)
        onDeleteRequested: tile.sidebarState.askDelete(tile.conversationId, tile.shownTitle)
    }


    contentItem: RowLayout {
        spacing: 6
        height: tile.implicitHeight

        TavroIcon {
            visible: tile.automationId !== ""
            name: "clock"
            size: 14
            color: Theme.inkMuted
            semanticLabel: tile.l10n.automationConversationLabel
        }
        TavroIcon {
            objectName: "canal-" + tile.conversationId
            visible: tile.channel !== ""
            name: tile.sidebarState.channelGlyph(tile.channel)
            size: 14
            color: Theme.inkMuted
            semanticLabel: tile.channel !== "" ? tile.sidebarState.channelLabel(tile.channel) : ""
        }
        Text {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: tile.shownTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14, tile.selected || tile.unread ? 600 : 400)
            color: Theme.ink
        }
        Rectangle {
            objectName: "non-lu-" + tile.conversationId
            visible: tile.unread && !tile.selected
            width: 8
            height: 8
            radius: 4
            color: Theme.accent
            Accessible.role: Accessible.StaticText
            Accessible.name: tile.l10n.automationUnreadLabel
        }
        ToolButton {
            id: deleteButton
            objectName: "supprimer-" + tile.conversationId
            implicitWidth: 28
            implicitHeight: 28
            padding: 0
            Accessible.name: tile.l10n.deleteConversation
            PlainToolTip {
                visible: deleteButton.hovered
                text: tile.l10n.deleteConversation
            }
            onClicked: tile.sidebarState.askDelete(tile.conversationId, tile.shownTitle)
            TavroIcon {
                anchors.centerIn: parent
                name: "trash"
                size: 15
                color: Theme.inkMuted
                opacity: tile.selected ? 1 : 0.7
            }
            FocusRing { radius: 8 }
        }
    }

    FocusRing { }
}
