import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro

// The questions the organization's actions ask first: rename, transfer,
// delete (the name typed), leave, remove a member, cancel an invitation.
Item {
    id: dialogs
    required property OrganizationSectionController section
    required property OrganizationConsoleController console
    readonly property AppLocalizations l10n: L10n.l10n

    function askRename() { renameDialog.ask() }
    function askTransfer() { dialogs.console.askTransfer() }
    function askDelete() { deleteDialog.ask() }
    function askLeave() {
        leaveConfirm.title = l10n.orgLeaveTitle(dialogs.section.organizationName)
        leaveConfirm.ask()
    }
    function askRemove(userId, label) {
        removeConfirm.userId = userId
        removeConfirm.title = l10n.orgRemoveTitle(label)
        removeConfirm.body = l10n.orgRemoveBody(label)
        removeConfirm.ask()
    }
    function askRevoke(invitationId, email) {
        revokeConfirm.invitationId = invitationId
        revokeConfirm.title = l10n.orgRevokeTitle(email)
        revokeConfirm.ask()
    }

    Connections {
        target: dialogs.console
        function onTransferRequested() { transferDialog.ask() }
    }

    SettingsConfirmDialog {
        id: leaveConfirm
        objectName: "org-quitter-confirmation"
        body: dialogs.l10n.orgLeaveBody
        confirmLabel: dialogs.l10n.orgLeave
        onAnswered: (confirmed) => { if (confirmed) dialogs.section.leave() }
    }
    SettingsConfirmDialog {
        id: removeConfirm
        objectName: "org-retrait-confirmation"
        property string userId
        confirmLabel: dialogs.l10n.orgRemove
        onAnswered: (confirmed) => { if (confirmed) dialogs.console.removeMember(userId) }
    }
    SettingsConfirmDialog {
        id: revokeConfirm
        objectName: "org-annulation-confirmation"
        property string invitationId
        body: dialogs.l10n.orgRevokeBody
        confirmLabel: dialogs.l10n.orgRevoke
        onAnswered: (confirmed) => { if (confirmed) dialogs.console.revoke(invitationId) }
    }

    AppDialog {
        id: renameDialog
        objectName: "org-renommage"
        title: dialogs.l10n.orgRenameTitle
        width: Math.min(380 + 48, parent ? parent.width - 32 : 428)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        function ask() { renameField.text = dialogs.console.name; open(); renameField.forceActiveFocus() }
        function finish(answer) { close(); dialogs.console.rename(answer) }
        contentItem: TextField {
            id: renameField
            objectName: "org-nouveau-nom"
            maximumLength: 120
            placeholderText: dialogs.l10n.orgNameLabel
            horizontalAlignment: TextInput.AlignLeft
            inputMethodHints: Qt.ImhNoPredictiveText
            Accessible.name: dialogs.l10n.orgNameLabel
            onAccepted: renameDialog.finish(text)
        }
        footer: DialogButtonBox {
            LayoutMirroring.enabled: TavroApp.rightToLeft
            TextButton { objectName: "org-renommage-annuler"; text: dialogs.l10n.cancel; onClicked: renameDialog.close() }
            PrimaryButton { objectName: "org-renommage-enregistrer"; text: dialogs.l10n.save; onClicked: renameDialog.finish(renameField.text) }
        }
        onClosed: renameField.focus = false
    }

    AppDialog {
        id: transferDialog
        objectName: "org-transfert"
        title: dialogs.l10n.orgTransfer
        width: Math.min(420 + 48, parent ? parent.width - 32 : 468)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        property string picked
        function ask() { picked = ""; open() }
        contentItem: ColumnLayout {
            spacing: 10
            Text {
                Layout.fillWidth: true
                text: dialogs.l10n.orgTransferBody
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14)
                color: Theme.inkMuted
            }
            ListView {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 280)
                clip: true
                model: dialogs.console.transferCandidates
                delegate: RadioDelegate {
                    required property string userId
                    required property string label
                    required property string usageText
                    objectName: "transfert-" + userId
                    width: ListView.view.width
                    checked: transferDialog.picked === userId
                    onClicked: transferDialog.picked = userId
                    Accessible.name: label + ", " + usageText
                    contentItem: Column {
                        leftPadding: 36
                        Text { text: label; textFormat: Text.PlainText; font: Theme.uiFont(14, 600); color: Theme.ink; elide: Text.ElideRight; width: parent.width - 40 }
                        Text { text: usageText; textFormat: Text.PlainText; font: Theme.uiFont(12.5); color: Theme.inkMuted; elide: Text.ElideRight; width: parent.width - 40 }
                    }
                }
            }
        }
        footer: DialogButtonBox {
            LayoutMirroring.enabled: TavroApp.rightToLeft
            TextButton { text: dialogs.l10n.cancel; onClicked: transferDialog.close() }
            PrimaryButton {
                objectName: "transfert-confirmer"
                text: dialogs.l10n.orgTransferConfirm
                enabled: transferDialog.picked !== ""
                onClicked: { const id = transferDialog.picked; transferDialog.close(); dialogs.console.transfer(id) }
            }
        }
    }

    AppDialog {
        id: deleteDialog
        objectName: "org-suppression"
        title: dialogs.l10n.orgDeleteTitle(dialogs.console.name)
        width: Math.min(420 + 48, parent ? parent.width - 32 : 468)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        function ask() { deleteField.text = ""; open(); deleteField.forceActiveFocus() }
        contentItem: ColumnLayout {
            spacing: 14
            Text {
                Layout.fillWidth: true
                text: dialogs.l10n.orgDeleteBody
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14)
                color: Theme.inkMuted
            }
            TextField {
                id: deleteField
                objectName: "org-suppression-nom"
                Layout.fillWidth: true
                placeholderText: dialogs.l10n.orgDeleteConfirmLabel(dialogs.console.name)
                horizontalAlignment: TextInput.AlignLeft
                Accessible.name: placeholderText
            }
        }
        footer: DialogButtonBox {
            LayoutMirroring.enabled: TavroApp.rightToLeft
            TextButton { text: dialogs.l10n.cancel; onClicked: deleteDialog.close() }
            PrimaryButton {
                objectName: "org-suppression-confirmer"
                text: dialogs.l10n.orgDelete
                fill: Theme.danger
                ink: "white"
                enabled: dialogs.console.deleteMatches(deleteField.text)
                onClicked: { deleteDialog.close(); dialogs.console.deleteOrganization() }
            }
        }
        onClosed: deleteField.focus = false
    }
}
