import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// Confirms deleting a project; closing it any other way answers no.
Dialog {
    id: dialog
    objectName: "projet-supprimer-dialogue"
    Overlay.modal: Scrim {}

    property string projectName
    signal confirmed()
    readonly property AppLocalizations l10n: L10n.l10n

    modal: true
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 32, 420) : 420
    title: l10n.projectDeleteTitle(projectName)

    contentItem: Text {
        text: dialog.l10n.projectDeleteBody
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(14)
        color: Theme.inkMuted
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "projet-supprimer-annuler"
            text: dialog.l10n.cancel
            onClicked: dialog.close()
        }
        ProjectFilledButton {
            objectName: "projet-supprimer-confirmer"
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            danger: true
            text: dialog.l10n.deleteLabel
            onClicked: { dialog.close(); dialog.confirmed() }
        }
    }
}
