import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// Renaming a conversation: one field of at most 120 characters, filled with
// the shown title; a blank result renames nothing.
Dialog {
    id: dialog
    Overlay.modal: Scrim {}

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
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 32 : 420)
    modal: true
    title: l10n.renameDialogTitle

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

    footer: DialogButtonBox {
        Button {
            objectName: "annulerRenommer"
            flat: true
            text: dialog.l10n.cancel
            Accessible.name: text
            onClicked: dialog.close()
        }
        Button {
            objectName: "enregistrerRenommer"
            highlighted: true
            text: dialog.l10n.save
            Accessible.name: text
            onClicked: dialog.save()
        }
    }
}
