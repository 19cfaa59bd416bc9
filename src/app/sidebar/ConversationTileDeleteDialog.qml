import QtQuick
import QtQuick.Controls
import Tavro

// Confirming a conversation's deletion.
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

    objectName: "confirmerSuppressionDialogue"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 32 : 420)
    modal: true
    title: l10n.deleteDialogTitle

    contentItem: Label {
        text: dialog.l10n.deleteDialogBody(dialog.shownTitle)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: Theme.ink
    }

    footer: DialogButtonBox {
        Button {
            objectName: "annulerSuppression"
            flat: true
            text: dialog.l10n.cancel
            Accessible.name: text
            onClicked: dialog.close()
        }
        Button {
            objectName: "confirmerSuppression"
            text: dialog.l10n.deleteLabel
            Accessible.name: text
            palette.button: Theme.danger
            palette.buttonText: "white"
            onClicked: {
                dialog.close()
                dialog.sidebarState.remove(dialog.conversationId)
            }
        }
    }
}
