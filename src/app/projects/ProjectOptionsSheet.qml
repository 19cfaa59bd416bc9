import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// The project page's options: edit or delete. The choice runs once the
// sheet has closed.
Drawer {
    id: sheet
    objectName: "projet-options-feuille"
    Overlay.modal: Scrim {}

    signal editChosen()
    signal deleteChosen()
    property string chosen
    readonly property AppLocalizations l10n: L10n.l10n

    edge: Qt.BottomEdge
    width: parent ? Math.min(parent.width, 560) : 560
    x: parent ? (parent.width - width) / 2 : 0
    height: column.implicitHeight + 24
    onOpened: chosen = ""
    onClosed: {
        if (chosen === "edit") editChosen()
        else if (chosen === "delete") deleteChosen()
        chosen = ""
    }
    background: Rectangle { color: Theme.surface; radius: 16 }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 2
        MenuRow {
            objectName: "projet-options-modifier"
            Layout.fillWidth: true
            glyph: "pen"
            label: sheet.l10n.projectEdit
            onTapped: { sheet.chosen = "edit"; sheet.close() }
        }
        MenuRow {
            objectName: "projet-options-supprimer"
            Layout.fillWidth: true
            glyph: "trash"
            label: sheet.l10n.projectDelete
            destructive: true
            onTapped: { sheet.chosen = "delete"; sheet.close() }
        }
    }
}
