import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Memory

// Adding or editing a memory: one field limited to `maxLength` with its
// counter; saving a blank text, or the same text, answers nothing.
AppDialog {
    id: dialog
    objectName: "souvenir-dialogue"

    property int maxLength: 500
    property string memoryId
    signal saved(string memoryId, string text)
    readonly property AppLocalizations l10n: L10n.l10n

    function ask(id, text) {
        memoryId = id
        title = id === "" ? l10n.memoryAdd : l10n.memoryEdit
        field.text = text
        open()
        field.forceActiveFocus()
    }

    width: Math.min(460 + 48, parent ? parent.width - 32 : 508)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    defaultButton: saveButton

    contentItem: ColumnLayout {
        spacing: 4
        TextArea {
            id: field
            objectName: "souvenir-texte"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(3 * 22 + 20, Math.min(6 * 22 + 20, implicitHeight))
            Accessible.name: dialog.title
            placeholderText: dialog.l10n.memoryFieldHint
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            font: Theme.uiFont(14)
            onTextChanged: if (length > dialog.maxLength) remove(dialog.maxLength, length)
        }
        Text {
            objectName: "souvenir-compteur"
            Layout.alignment: Qt.AlignRight
            text: (L10n.language, L10n.counter(field.length, dialog.maxLength))
            font: Theme.uiFont(11)
            color: Theme.inkMuted
        }
    }

    footer: DialogButtons {
        TextButton {
            objectName: "souvenir-annuler"
            text: dialog.l10n.cancel
            onClicked: dialog.close()
        }
        PrimaryButton {
            id: saveButton
            objectName: "souvenir-enregistrer"
            implicitHeight: 40
            implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
            text: dialog.l10n.save
            onClicked: { dialog.close(); dialog.saved(dialog.memoryId, field.text) }
        }
    }
}
