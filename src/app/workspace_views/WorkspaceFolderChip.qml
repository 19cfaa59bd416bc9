import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.WorkspaceViews

// The folder linked to the open conversation or the draft, above the
// composer's field: its name, "Reopen" while access is lost, and close.
Rectangle {
    id: chip
    objectName: "dossier-de-travail"

    property ChatController chat: null
    readonly property alias folder: folder
    readonly property AppLocalizations l10n: L10n.l10n

    visible: folder.shown
    implicitWidth: row.implicitWidth + 20
    implicitHeight: Math.max(30, row.implicitHeight + 6)
    radius: height / 2
    color: Theme.surface
    border.width: 1
    border.color: folder.hasAccess ? Theme.line : Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.45)
    Accessible.role: Accessible.Grouping
    Accessible.name: folder.label

    FolderChipController {
        id: folder
        chat: chip.chat
        onUnsupportedRequested: unsupportedWindow.createObject(chip).open()
    }
    Component {
        id: unsupportedWindow
        WorkspaceUnsupportedDialog {}
    }

    RowLayout {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        width: chip.width - 20
        spacing: 6
        TavroIcon {
            name: "folder"
            size: 14
            color: folder.hasAccess ? Theme.accentInk : Theme.inkMuted
        }
        Text {
            Layout.fillWidth: true
            Layout.maximumWidth: 260
            text: ShownNames.of(folder.name)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.uiFont(12.5, 500)
            color: folder.hasAccess ? Theme.ink : Theme.inkMuted
            horizontalAlignment: Text.AlignLeft
            LayoutMirroring.enabled: false
        }
        Button {
            id: reopenButton
            objectName: "dossier-rouvrir"
            visible: !folder.hasAccess
            flat: true
            topInset: 0
            bottomInset: 0
            implicitHeight: 26
            padding: 4
            text: chip.l10n.workspaceReopen
            font: Theme.uiFont(12.5, 600)
            Accessible.name: text
            PlainToolTip {
                visible: reopenButton.hovered
                text: chip.l10n.workspaceReopenHint
            }
            onClicked: folder.reopen()
        }
        ToolButton {
            id: closeButton
            objectName: "dossier-fermer"
            implicitWidth: 22
            implicitHeight: 22
            padding: 4
            Accessible.name: chip.l10n.workspaceClose
            PlainToolTip {
                visible: closeButton.hovered
                text: chip.l10n.workspaceClose
            }
            contentItem: TavroIcon { name: "close"; size: 12; color: Theme.inkMuted }
            onClicked: folder.close()
        }
    }
}
