import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavro.Core
import Tavro.Sidebar

// A conversation's options: star or unstar, rename, delete.
Menu {
    id: menu

    required property SidebarController sidebarState
    required property string conversationId
    required property string shownTitle
    required property bool starred

    readonly property AppLocalizations l10n: L10n.l10n

    objectName: "options-" + conversationId
    font: Theme.uiFont(14)
    Material.background: Theme.surface
    Material.foreground: Theme.ink
    Material.accent: Theme.accent

    signal renameRequested()
    signal deleteRequested()

    MenuItem {
        objectName: "option-etoile"
        text: menu.starred ? menu.l10n.unstarConversation : menu.l10n.starConversation
        Accessible.name: text
        onTriggered: menu.sidebarState.toggleStar(menu.conversationId, !menu.starred)
    }
    MenuItem {
        objectName: "option-renommer"
        text: menu.l10n.renameConversation
        Accessible.name: text
        onTriggered: menu.renameRequested()
    }
    MenuItem {
        objectName: "option-supprimer"
        text: menu.l10n.deleteLabel
        Accessible.name: text
        Material.foreground: Theme.danger
        onTriggered: menu.deleteRequested()
    }
}
