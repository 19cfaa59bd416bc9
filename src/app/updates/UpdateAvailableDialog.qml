import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Updates

// The offer of an optional update after a check from the settings.
AppDialog {
    id: dialog
    objectName: "fenetre-mise-a-jour"

    property UpdateController controller: null

    width: Math.min(420, parent ? parent.width - 32 : 420)
    title: L10n.l10n.updateAvailableTitle
    defaultButton: updateButton

    contentItem: ColumnLayout {
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 12
        Text {
            objectName: "fenetre-mise-a-jour-texte"
            Layout.fillWidth: true
            text: dialog.controller ? dialog.controller.dialogBody : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            color: Theme.ink
        }
        Text {
            objectName: "fenetre-mise-a-jour-installee"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.controller ? dialog.controller.installedVersionLine : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
        UpdateNotesCard {
            visible: notes !== ""
            notes: dialog.controller ? dialog.controller.notes : ""
            maxHeight: 260
        }
    }

    footer: DialogButtons {
        TextButton {
            objectName: "fenetre-mise-a-jour-plus-tard"
            text: L10n.l10n.inviteLater
            onClicked: {
                dialog.close()
                dialog.controller.postpone()
            }
        }
        PrimaryButton {
            id: updateButton
            objectName: "fenetre-mise-a-jour-bouton"
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            text: dialog.controller ? dialog.controller.mainButtonText : ""
            onClicked: {
                dialog.close()
                dialog.controller.startUpdate()
            }
        }
    }
}
