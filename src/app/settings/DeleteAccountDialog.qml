import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// Deleting the account: with the password when the account has one, else
// without; the refusal shows under the field (or under the text).
AppDialog {
    id: dialog
    objectName: "dialogue-suppression-compte"

    property SessionController session: null
    readonly property AppLocalizations l10n: L10n.l10n

    title: l10n.deleteAccountDialogTitle
    width: Math.min(400 + 48, parent ? parent.width - 32 : 448)
    closePolicy: form.busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    defaultButton: cancelButton
    onOpened: if (form.withPassword) password.takeFocus()

    DeleteAccountController {
        id: form
        session: dialog.session
    }

    contentItem: Flickable {
        LayoutMirroring.enabled: TavroApp.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: Math.min(fields.implicitHeight, 420)
        contentHeight: fields.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: fields
            width: parent.width
            spacing: 14
            Text {
                Layout.fillWidth: true
                text: form.withPassword ? dialog.l10n.deleteAccountDialogBody : dialog.l10n.deleteAccountDialogBodyNoPassword
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14)
                color: Theme.inkMuted
            }
            SettingsPasswordField {
                id: password
                visible: form.withPassword
                fieldName: "mot-de-passe-suppression"
                label: dialog.l10n.fieldPassword
                error: form.error
                onTextChanged: form.password = text
                onSubmitted: form.submit()
            }
            Text {
                objectName: "suppression-erreur"
                Layout.fillWidth: true
                visible: !form.withPassword && text !== ""
                text: form.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.danger
            }
        }
    }

    footer: DialogButtons {
        TextButton {
            id: cancelButton
            objectName: "suppression-annuler"
            text: dialog.l10n.cancel
            enabled: !form.busy
            onClicked: dialog.close()
        }
        PrimaryButton {
            objectName: "suppression-confirmer"
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            text: dialog.l10n.deleteAccountButton
            fill: Theme.danger
            enabled: !form.busy
            loading: form.busy
            onClicked: form.submit()
        }
    }
}
