import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Updates

// The program's version and a check on demand, at the foot of the settings
// list. Nothing without the app-wide update controller.
SettingsCard {
    id: card
    objectName: "rechercher-mises-a-jour"

    property UpdateController controller: Updates.controller
    readonly property bool checking: controller !== null && controller.checking

    visible: controller !== null

    SettingsRow {
        objectName: "rechercher-mises-a-jour-ligne"
        glyph: "download"
        title: L10n.l10n.updateCheck
        subtitle: card.checking ? L10n.l10n.updateChecking
                                : card.controller ? card.controller.currentVersionLine : ""
        tappable: !card.checking
        onClicked: if (!card.checking) card.controller.checkFromSettings(card)

        SettingsButtonSpinner {
            objectName: "rechercher-mises-a-jour-spinner"
            tint: Theme.accent
            visible: card.checking
            running: visible
        }
        TavroIcon {
            visible: !card.checking
            name: "retry"
            size: 18
            color: Theme.inkMuted
        }
    }
}
