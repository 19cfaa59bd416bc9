import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Sidebar

// The conversation search field: every change goes to the chat state, which
// waits for a pause in typing. At its end a clear button while it holds
// text, else "Ctrl K" while unfocused. Escape clears a field with text and
// leaves an empty one. Control+K (the chat state's search-focus requests)
// focuses it with its whole text selected.
TextField {
    id: field

    required property SidebarController sidebarState
    /// Takes the focus on Control+K only while shown.
    property bool active: true

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property ChatController chat: sidebarState.chat
    readonly property ConversationListController conversations: chat ? chat.conversations : null

    function clear() {
        text = ""
        if (conversations) conversations.clearSearch()
    }

    // The query survives the field (a drawer closed and opened): start from it.
    // Not bound: the stored query is trimmed, the typed text is not.
    Component.onCompleted: text = conversations ? conversations.searchQuery : ""
    placeholderText: l10n.searchHint
    Accessible.name: l10n.searchHint
    inputMethodHints: Qt.ImhNoPredictiveText
    leftPadding: LayoutMirroring.enabled ? 40 : 36
    rightPadding: LayoutMirroring.enabled ? 36 : 40
    font: Theme.uiFont(14)
    color: Theme.ink
    placeholderTextColor: Theme.inkMuted
    horizontalAlignment: Text.AlignLeft
    implicitHeight: 40

    background: Rectangle {
        radius: 12
        color: Theme.surface
        border.width: 1
        border.color: field.activeFocus ? Theme.accent : Theme.line
    }

    onTextEdited: if (conversations) conversations.setSearchText(text)

    Keys.onEscapePressed: (event) => {
        if (text !== "") clear()
        else field.focus = false
        event.accepted = true
    }

    Connections {
        target: field.conversations
        // The other sidebar's field changed the query.
        function onSearchChanged() {
            if (!field.activeFocus && field.text.trim() !== field.conversations.searchQuery)
                field.text = field.conversations.searchQuery
        }
    }

    Connections {
        target: field.chat
        function onSearchFocusChanged() {
            if (!field.active) return
            field.forceActiveFocus()
            field.selectAll()
        }
    }

    TavroIcon {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 16
        color: Theme.inkMuted
    }

    ToolButton {
        id: clearButton
        objectName: "effacer-recherche"
        visible: field.text !== ""
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        Accessible.name: field.l10n.searchClear
        PlainToolTip {
            visible: clearButton.hovered
            text: field.l10n.searchClear
        }
        onClicked: field.clear()
        TavroIcon { anchors.centerIn: parent; name: "close"; size: 14; color: Theme.inkMuted }
        FocusRing { }
    }

    SidebarKeyHint {
        visible: field.text === "" && !field.activeFocus
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: "Ctrl K"
    }
}
