import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Projects

// The pill of a project shared with the organization (or another member's).
Rectangle {
    id: badge
    objectName: "projet-partage"

    readonly property AppLocalizations l10n: L10n.l10n

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 22
    radius: 11
    color: Theme.accentSoft
    Accessible.role: Accessible.StaticText
    Accessible.name: l10n.projectShared

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        TavroIcon { name: "person"; size: 12; color: Theme.accentInk }
        Text {
            text: badge.l10n.projectShared
            font: Theme.uiFont(11.5, 600)
            color: Theme.accentInk
        }
    }
}
