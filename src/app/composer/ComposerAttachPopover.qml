import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Composer
import Tavro.Core

// The attach menu on the desktop: a 300-wide popover above the attach button,
// its start edge on the button's, its top kept 8 from the window's top. A
// choice is carried out once the menu has closed.
Popup {
    id: popover
    objectName: "attachPopover"

    required property ComposerController composer
    readonly property var menu: composer.attachMenu
    readonly property AppLocalizations l10n: L10n.l10n
    property int pending: -1

    parent: Overlay.overlay
    width: 300
    padding: 8
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    /// Opens over `button`; nothing when the button or the overlay is not laid out.
    function openAt(button) {
        const overlay = Overlay.overlay
        if (!button || !overlay) return
        const origin = button.mapToItem(overlay, 0, 0)
        const top = composer.popoverTop(origin.y, button.height, overlay.height)
        if (top < 0) return
        const start = TavroApp.rightToLeft ? origin.x + button.width - width : origin.x
        x = Math.max(0, Math.min(start, overlay.width - width))
        y = top
        pending = -1
        open()
    }

    function pick(choice) {
        pending = choice
        close()
    }

    onClosed: {
        const choice = pending
        pending = -1
        if (choice >= 0) composer.choose(choice)
    }

    background: Rectangle {
        radius: 16
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
    }

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 0

        ComposerMenuRow {
            objectName: "menu-fichiers"
            visible: popover.menu.files
            Layout.fillWidth: true
            glyph: "attach"
            title: popover.l10n.attachFiles
            onClicked: popover.pick(ComposerController.Files)
        }
        ComposerMenuRow {
            objectName: "menu-video-audio"
            visible: popover.menu.media
            Layout.fillWidth: true
            glyph: "image"
            title: popover.menu.mediaLabel
            detail: popover.menu.mediaDetail
            onClicked: popover.pick(ComposerController.Media)
        }
        ComposerMenuRow {
            objectName: "menu-lien-youtube"
            visible: popover.menu.youtube
            Layout.fillWidth: true
            glyph: "arrowUpRight"
            title: popover.l10n.attachYoutube
            detail: popover.menu.youtubeDetail
            onClicked: popover.pick(ComposerController.Youtube)
        }
        ComposerMenuRow {
            objectName: "menu-ouvrir-dossier"
            visible: popover.menu.folder
            Layout.fillWidth: true
            glyph: "folder"
            title: popover.l10n.workspaceOpenFolder
            detail: popover.l10n.workspaceOpenFolderDetail
            onClicked: popover.pick(ComposerController.Folder)
        }
        Rectangle {
            visible: popover.menu.webSearch && (popover.menu.files || popover.menu.media
                                                 || popover.menu.youtube || popover.menu.folder)
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            implicitHeight: 1
            color: Theme.line
        }
        ComposerMenuRow {
            id: webSearch
            objectName: "menu-recherche-web"
            visible: popover.menu.webSearch
            Layout.fillWidth: true
            glyph: "globe"
            glyphColor: popover.menu.webSearchOn ? Theme.accentInk : Theme.inkMuted
            title: popover.l10n.capabilityWebSearch
            detail: popover.l10n.attachWebSearchDetail
            Accessible.checkable: true
            Accessible.checked: popover.menu.webSearchOn
            onClicked: popover.pick(ComposerController.WebSearch)

            // Shows the value only: taps go to the row.
            Switch {
                objectName: "recherche-web-active"
                checked: popover.menu.webSearchOn
                Accessible.ignored: true
                focusPolicy: Qt.NoFocus
                MouseArea {
                    anchors.fill: parent
                    onClicked: webSearch.clicked()
                }
            }
        }
    }
}
