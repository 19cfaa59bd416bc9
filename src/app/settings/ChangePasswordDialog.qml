import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// Changing the password: current, new and confirmation; Enter submits from
// the confirmation only. The service's refusals show under their fields.
AppDialog {
    id: dialog
    objectName: "dialogue-mot-de-passe"

    property SessionController session: null
    readonly property AppLocalizations l10n: L10n.l10n

    title: l10n.changePassword
    width: Math.min(380 + 48, parent ? parent.width - 32 : 428)
    closePolicy: form.submitting ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    defaultButton: saveButton
    onOpened: current.takeFocus()

    ChangePasswordController {
        id: form
        session: dialog.session
        onChanged: dialog.close()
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
            SettingsPasswordField {
                id: current
                fieldName: "mot-de-passe-actuel"
                label: dialog.l10n.currentPassword
                error: form.currentError
                onTextChanged: form.current = text
            }
            SettingsPasswordField {
                fieldName: "nouveau-mot-de-passe"
                label: dialog.l10n.newPassword
                error: form.passwordError
                onTextChanged: form.password = text
            }
            SettingsPasswordField {
                fieldName: "confirmation-mot-de-passe"
                label: dialog.l10n.confirmPassword
                error: form.confirmationError
                onTextChanged: form.confirmation = text
                onSubmitted: form.submit()
            }
            Text {
                objectName: "mot-de-passe-erreur"
                Layout.fillWidth: true
                visible: text !== ""
                text: form.generalError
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
            objectName: "mot-de-passe-annuler"
            text: dialog.l10n.cancel
            enabled: !form.submitting
            onClicked: dialog.close()
        }
        PrimaryButton {
            id: saveButton
            objectName: "mot-de-passe-enregistrer"
            implicitHeight: 40
            leftPadding: 18
            rightPadding: 18
            text: dialog.l10n.save
            enabled: !form.submitting
            loading: form.submitting
            onClicked: form.submit()
        }
    }
}
