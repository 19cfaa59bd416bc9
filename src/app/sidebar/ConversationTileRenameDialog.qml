import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Sidebar

// Renaming a conversation: one field of at most 120 characters, filled with
// the shown title; a blank result renames nothing.
AppDialog {
    id: dialog

    required property SidebarController sidebarState
    property string conversationId
    property string shownTitle

    function ask(id, title) {
        conversationId = id
        shownTitle = title
        open()
    }

    readonly property AppLocalizations l10n: L10n.l10n

    objectName: "renommer"
    title: l10n.renameDialogTitle
    defaultButton: saveButton

    function save() {
        dialog.close()
        sidebarState.rename(conversationId, field.text)
    }

    onOpened: {
        field.text = shownTitle
        field.forceActiveFocus()
        field.selectAll()
    }

    contentItem: TextField {
        id: field
        objectName: "titreConversation"
        maximumLength: 120
        placeholderText: dialog.l10n.automationFieldTitle
        Accessible.name: dialog.l10n.automationFieldTitle
        onAccepted: dialog.save()
    }

    footer: DialogButtons {
        TextButton {
            objectName: "annulerRenommer"
            text: dialog.l10n.cancel
            onClicked: dialog.close()
        }
        PrimaryButton {
            id: saveButton
            objectName: "enregistrerRenommer"
            implicitHeight: 40
            text: dialog.l10n.save
            onClicked: dialog.save()
        }
    }
}
