import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.Usage

// The current plan: its name with the status chip, the subscription's lines
// and the renewal line. No buttons.
SettingsCard {
    id: card
    objectName: "forfait-actuel"

    property BillingSectionController controller
    readonly property AppLocalizations l10n: L10n.l10n

    padding: 18

    function tint(tone) {
        return tone === 3 ? Theme.danger : tone === 2 ? Theme.warm : Theme.success
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            text: card.l10n.planCurrent
            textFormat: Text.PlainText
            font: Theme.uiFont(12, 600)
            color: Theme.inkMuted
        }
        // A row, not a row layout: the layout put the chip at the far end
        // of the card when right to left.
        Row {
            Layout.fillWidth: true
            spacing: 10
            Text {
                objectName: "forfait-nom"
                width: Math.min(Math.ceil(implicitWidth), parent.width - (chip.visible ? chip.width + 10 : 0))
                anchors.verticalCenter: parent.verticalCenter
                text: card.controller.planName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.serifFont(26)
                color: Theme.ink
            }
            SettingsStatusChip {
                id: chip
                objectName: "forfait-statut"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.controller.chip !== ""
                text: card.controller.chip
                tint: card.tint(card.controller.chipTone)
            }
        }
        // One text for every line: a Repeater whose list changes inside a
        // layout can leave the layout holding a deleted item (Qt 6.4).
        Text {
            objectName: "forfait-lignes"
            Layout.fillWidth: true
            text: card.controller.planLines.join("\n")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.25
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        RowLayout {
            objectName: "renouvellement-ligne"
            Layout.fillWidth: true
            visible: card.controller.renewal !== ""
            spacing: 6
            TavroIcon { name: "reload"; size: 16; color: Theme.success }
            Text {
                Layout.fillWidth: true
                text: card.controller.renewal
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
        }
    }
}
