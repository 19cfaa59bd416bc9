import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Sidebar

// The projects button beside "New conversation": a bordered square with the
// folder glyph.
AbstractButton {
    id: button
    objectName: "nav-projets"

    readonly property AppLocalizations l10n: L10n.l10n

    implicitWidth: 44
    implicitHeight: 42
    hoverEnabled: true
    Accessible.name: l10n.projectsTitle
    Accessible.role: Accessible.Button
    PlainToolTip {
        visible: button.hovered
        text: button.l10n.projectsTitle
    }

    background: Rectangle {
        radius: 12
        color: button.hovered ? Theme.accentSoft : Theme.surface
        border.width: 1
        border.color: Theme.line
    }
    contentItem: Item {
        TavroIcon { anchors.centerIn: parent; name: "folder"; size: 18; color: Theme.ink }
    }

    FocusRing { }
}
