import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations

// The questions the organization's actions ask first: rename, transfer,
// delete (the name typed), leave, remove a member, cancel an invitation.
Item {
    id: dialogs
    required property OrganizationSectionController section
    required property OrganizationConsoleController console
    readonly property AppLocalizations l10n: L10n.l10n

    // What had the focus when a question opened: it gets it back once the
    // question closes, so that Tab and Escape go on working behind it.
    property Item focusBefore: null
    function keepFocus() { focusBefore = dialogs.Window.activeFocusItem }
    function giveFocusBack() {
        if (focusBefore && focusBefore.visible) focusBefore.forceActiveFocus()
        else dialogs.forceActiveFocus()
        focusBefore = null
    }

    function askRename() { keepFocus(); renameDialog.ask() }
    function askTransfer() { keepFocus(); dialogs.console.askTransfer() }
    function askDelete() { keepFocus(); deleteDialog.ask() }
    function askLeave() {
        keepFocus()
        leaveConfirm.title = l10n.orgLeaveTitle(dialogs.section.organizationName)
        leaveConfirm.ask()
    }
    function askRemove(userId, label) {
        keepFocus()
        removeConfirm.userId = userId
        removeConfirm.title = l10n.orgRemoveTitle(label)
        removeConfirm.body = l10n.orgRemoveBody(label)
        removeConfirm.ask()
    }
    function askRevoke(invitationId, email) {
        keepFocus()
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
        onClosed: dialogs.giveFocusBack()
        body: dialogs.l10n.orgLeaveBody
        confirmLabel: dialogs.l10n.orgLeave
        onAnswered: (confirmed) => { if (confirmed) dialogs.section.leave() }
    }
    SettingsConfirmDialog {
        id: removeConfirm
        objectName: "org-retrait-confirmation"
        onClosed: dialogs.giveFocusBack()
        property string userId
        confirmLabel: dialogs.l10n.orgRemove
        onAnswered: (confirmed) => { if (confirmed) dialogs.console.removeMember(userId) }
    }
    SettingsConfirmDialog {
        id: revokeConfirm
        objectName: "org-annulation-confirmation"
        onClosed: dialogs.giveFocusBack()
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
        defaultButton: renameSave
        function ask() { renameField.text = dialogs.console.editableName; open(); renameField.forceActiveFocus() }
        function finish(answer) { close(); dialogs.console.rename(answer) }
        contentItem: TextField {
            id: renameField
            objectName: "org-nouveau-nom"
            LayoutMirroring.enabled: TavroApp.rightToLeft
            maximumLength: 120
            placeholderText: dialogs.l10n.orgNameLabel
            horizontalAlignment: TextInput.AlignLeft
            inputMethodHints: Qt.ImhNoPredictiveText
            Accessible.name: dialogs.l10n.orgNameLabel
            onAccepted: renameDialog.finish(text)
        }
        footer: DialogButtons {
            TextButton { objectName: "org-renommage-annuler"; text: dialogs.l10n.cancel; onClicked: renameDialog.close() }
            PrimaryButton { id: renameSave; objectName: "org-renommage-enregistrer"; implicitHeight: 40; leftPadding: 18; rightPadding: 18; text: dialogs.l10n.save; onClicked: renameDialog.finish(renameField.text) }
        }
        onClosed: { renameField.focus = false; dialogs.giveFocusBack() }
    }

    AppDialog {
        id: transferDialog
        objectName: "org-transfert"
        title: dialogs.l10n.orgTransfer
        width: Math.min(420 + 48, parent ? parent.width - 32 : 468)
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        property string picked
        defaultButton: transferCancel
        function ask() { picked = ""; open() }
        onClosed: dialogs.giveFocusBack()
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: TavroApp.rightToLeft
            LayoutMirroring.childrenInherit: true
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
                id: transferList
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 280)
                clip: true
                model: dialogs.console.transferCandidates
                delegate: RadioDelegate {
                    id: candidate
                    required property string userId
                    required property string label
                    required property string usageText
                    objectName: "transfert-" + userId
                    width: transferList.width
                    LayoutMirroring.enabled: TavroApp.rightToLeft
                    LayoutMirroring.childrenInherit: true
                    // The label puts the radio at the end (without one it sat in the middle).
                    text: label
                    checked: transferDialog.picked === userId
                    onClicked: transferDialog.picked = userId
                    Accessible.name: label + ", " + usageText
                    // The texts keep clear of the radio.
                    contentItem: ColumnLayout {
                        spacing: 0
                        Text {
                            Layout.fillWidth: true
                            Layout.rightMargin: 32
                            text: candidate.label
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font: Theme.uiFont(14, 600)
                            color: Theme.ink
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.rightMargin: 32
                            text: candidate.usageText
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font: Theme.uiFont(12.5)
                            color: Theme.inkMuted
                        }
                    }
                }
            }
        }
        footer: DialogButtons {
            TextButton { id: transferCancel; text: dialogs.l10n.cancel; onClicked: transferDialog.close() }
            PrimaryButton {
                objectName: "transfert-confirmer"
                implicitHeight: 40
                leftPadding: 18
                rightPadding: 18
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
        defaultButton: deleteCancel
        function ask() { deleteField.text = ""; open(); deleteField.forceActiveFocus() }
        contentItem: ColumnLayout {
            LayoutMirroring.enabled: TavroApp.rightToLeft
            LayoutMirroring.childrenInherit: true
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
        footer: DialogButtons {
            TextButton { id: deleteCancel; text: dialogs.l10n.cancel; onClicked: deleteDialog.close() }
            PrimaryButton {
                objectName: "org-suppression-confirmer"
                implicitHeight: 40
                leftPadding: 18
                rightPadding: 18
                text: dialogs.l10n.orgDelete
                fill: Theme.danger
                ink: "white"
                enabled: dialogs.console.deleteMatches(deleteField.text)
                onClicked: { deleteDialog.close(); dialogs.console.deleteOrganization() }
            }
        }
        onClosed: { deleteField.focus = false; dialogs.giveFocusBack() }
    }
}
