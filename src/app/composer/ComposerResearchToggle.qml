import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Composer
import Tavro.Core

// The deep-research switch for the next message: a labelled pill in wide
// layouts, a round icon button otherwise; soft accent while on.
AbstractButton {
    id: toggle
    objectName: "recherche-approfondie-bouton"

    required property ComposerController composer
    property bool labelled: true

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool active: composer.researchOn

    implicitHeight: 36
    // From the label's own width, not the inner row's: a layout's implicit
    // width lags until its polish, and the composer's row would place the
    // next chip from the stale one after the label comes back.
    implicitWidth: labelled ? searchIcon.size + content.spacing + label.implicitWidth + 26 : 36
    hoverEnabled: true
    checkable: false
    Accessible.role: Accessible.Button
    Accessible.name: l10n.researchToggle
    Accessible.checkable: true
    Accessible.checked: active
    PlainToolTip {
        visible: toggle.hovered
        text: toggle.composer.researchTooltip
        delay: 500
    }
    onClicked: composer.toggleResearch()

    background: Rectangle {
        radius: height / 2
        color: toggle.active ? Theme.accentSoft : "transparent"
        border.width: 1
        border.color: toggle.active ? Theme.accent : Theme.line
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    contentItem: Item {
        RowLayout {
            id: content
            anchors.centerIn: parent
            spacing: 6
            TavroIcon {
                id: searchIcon
                name: "search"
                size: 16
                color: toggle.active ? Theme.accentInk : Theme.inkMuted
            }
            Label {
                id: label
                objectName: "recherche-approfondie-libelle"
                visible: toggle.labelled
                text: toggle.l10n.researchToggle
                font: Theme.uiFont(13, Font.Medium)
                color: toggle.active ? Theme.accentInk : Theme.inkMuted
            }
        }
    }
    FocusRing { }
}
