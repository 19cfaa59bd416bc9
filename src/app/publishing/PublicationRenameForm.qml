import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavro.Core
import Tavro.Publishing

// The change of address in the publication sheet: the name field on the
// present name, its error line, Cancel and Save.
ColumnLayout {
    id: form

    property PublicationSheetController sheetState
    spacing: 8

    Loader {
        Layout.fillWidth: true
        active: form.sheetState && form.sheetState.names !== null
        sourceComponent: SiteNameField {
            width: parent ? parent.width : 0
            names: form.sheetState.names
            domain: form.sheetState.domain
            focusAtOnce: true
            readOnly: form.sheetState.saving
            onSubmitted: form.sheetState.saveName()
        }
    }
    Text {
        objectName: "erreur-adresse"
        visible: form.sheetState && form.sheetState.renameError !== ""
        Layout.fillWidth: true
        text: form.sheetState ? form.sheetState.renameError : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.uiFont(13)
        color: Theme.danger
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        TextButton {
            objectName: "annuler-adresse"
            enabled: form.sheetState && !form.sheetState.saving
            text: L10n.l10n.cancel
            onClicked: form.sheetState.endRename()
        }
        Button {
            objectName: "enregistrer-adresse"
            highlighted: true
            enabled: form.sheetState && (form.sheetState.saving
                     || (form.sheetState.names !== null && form.sheetState.names.canSubmit))
            text: L10n.l10n.save
            Accessible.name: text
            onClicked: if (!form.sheetState.saving) form.sheetState.saveName()
            BusyIndicator {
                anchors.centerIn: parent
                visible: form.sheetState && form.sheetState.saving
                running: visible
                width: 18; height: 18
                Material.accent: Theme.onAccent
            }
        }
    }
}
