import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.WorkspaceViews

// Shown where this platform cannot give the program access to a folder.
Dialog {
    id: dialog
    objectName: "dossier-non-pris-en-charge"
    Overlay.modal: Scrim {}

    readonly property AppLocalizations l10n: L10n.l10n

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 48 : 420)
    modal: true
    title: l10n.workspaceUnsupportedTitle
    onClosed: dialog.destroy()

    Label {
        width: parent.width
        text: dialog.l10n.workspaceUnsupportedDetail
        wrapMode: Text.Wrap
        color: Theme.inkMuted
    }
    footer: DialogButtonBox {
        Button {
            text: dialog.l10n.close
            flat: true
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }
}
