import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Sidebar

// One search result: its title and its collapsed snippet, every occurrence
// of the query highlighted (the spans are built in C++ and drawn without
// markup). A tap opens the conversation.
ItemDelegate {
    id: tile

    required property SidebarController sidebarState
    required property string conversationId
    required property string title
    required property string snippet

    readonly property bool selected: sidebarState.chat !== null && sidebarState.chat.currentId === conversationId
    readonly property string shownTitle: sidebarState.titleOf(title)
    readonly property string shownSnippet: SearchHighlight.collapse(snippet)

    objectName: "resultat-" + conversationId
    width: parent ? parent.width : implicitWidth
    leftPadding: 10
    rightPadding: 10
    topPadding: 8
    bottomPadding: 10
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: shownTitle
    Accessible.description: shownSnippet
    Accessible.selected: selected

    background: Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 2
        radius: 10
        color: tile.selected ? Theme.accentSoft : (tile.hovered ? Qt.rgba(Theme.ink.r, Theme.ink.g, Theme.ink.b, 0.04) : "transparent")
    }

    onClicked: sidebarState.open(conversationId)
    Keys.onReturnPressed: sidebarState.open(conversationId)
    Keys.onEnterPressed: sidebarState.open(conversationId)

    FocusRing { }

    contentItem: ColumnLayout {
        spacing: 2

        SidebarHighlightText {
            objectName: "titreResultat"
            Layout.fillWidth: true
            content: SearchHighlight.highlight(tile.shownTitle, tile.sidebarState.searchQuery)
            size: 14
            weight: 500
            lineHeight: 1.35
            lines: 1
            color: Theme.ink
        }

        SidebarHighlightText {
            objectName: "extraitResultat"
            visible: tile.shownSnippet !== ""
            Layout.fillWidth: true
            content: SearchHighlight.highlight(tile.shownSnippet, tile.sidebarState.searchQuery)
            size: 12.5
            weight: 400
            lineHeight: 1.4
            lines: 2
            color: Theme.inkMuted
        }
    }
}
