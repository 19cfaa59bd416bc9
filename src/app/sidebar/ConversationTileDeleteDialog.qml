import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Sidebar

// Confirming a conversation's deletion.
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

    objectName: "confirmerSuppressionDialogue"
    title: l10n.deleteDialogTitle
    defaultButton: cancelButton

    contentItem: Label {
        text: dialog.l10n.deleteDialogBody(dialog.shownTitle)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(14)
        color: Theme.inkMuted
    }

    footer: DialogButtons {
        TextButton {
            id: cancelButton
            objectName: "annulerSuppression"
            text: dialog.l10n.cancel
            onClicked: dialog.close()
        }
        PrimaryButton {
            objectName: "confirmerSuppression"
            implicitHeight: 40
            fill: Theme.danger
            text: dialog.l10n.deleteLabel
            onClicked: {
                dialog.close()
                dialog.sidebarState.remove(dialog.conversationId)
            }
        }
    }
}
