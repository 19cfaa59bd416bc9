import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Core
import Tavro.Settings

// The account page: the e-mail and creation date, the password change (only
// with a password), the e-mail preferences and devices cards, and deleting
// the account. A guest sees the upsell.
ColumnLayout {
    id: page
    objectName: "section-compte"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool guest: host && host.session && host.session.isGuest

    spacing: 12

    AccountSectionController {
        id: account
        session: page.host ? page.host.session : null
        onSessionsRevoked: devices.reload()
    }

    function askRevoke() { revokeConfirm.ask() }

    SettingsGuestUpsell {
        visible: page.guest
        message: page.l10n.guestUpsellAccount
        onAccountRequested: page.host.accountRequested()
    }

    ColumnLayout {
        visible: !page.guest
        Layout.fillWidth: true
        spacing: 12

        SettingsCard {
            SettingsRow {
                objectName: "compte-courriel"
                glyph: "person"
                title: page.l10n.fieldEmail
                subtitle: account.email
                tappable: false
            }
        }
        Text {
            objectName: "compte-membre-depuis"
            Layout.fillWidth: true
            Layout.leftMargin: 4
            visible: text !== ""
            text: account.memberSince
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
        SettingsCard {
            visible: account.hasPassword
            SettingsRow {
                objectName: "changer-mot-de-passe"
                glyph: "lock"
                title: page.l10n.changePassword
                chevron: true
                onClicked: changePasswordDialog.openDialog()
            }
        }

        EmailPreferencesCard { session: page.host && !page.guest ? page.host.session : null }
        SettingsGroupLabel { text: page.l10n.devicesTitle }
        DevicesCard {
            id: devices
            session: page.host && !page.guest ? page.host.session : null
            revokeSessions: page.askRevoke
        }

        SettingsCard {
            Layout.topMargin: 6
            SettingsRow {
                objectName: "supprimer-compte"
                glyph: "trash"
                title: page.l10n.deleteAccount
                subtitle: page.l10n.deleteAccountDetail
                chevron: true
                danger: true
                onClicked: deleteAccountDialog.openDialog()
            }
        }
    }

    SettingsConfirmation {
        id: revokeConfirm
        title: page.l10n.revokeSessionsDialogTitle
        body: page.l10n.revokeSessionsBody
        confirmLabel: page.l10n.signOut
        danger: false
        onConfirmed: account.revokeSessions()
    }

    SettingsDialogLoader {
        id: changePasswordDialog
        session: page.host ? page.host.session : null
        sourceComponent: ChangePasswordDialog {}
    }
    SettingsDialogLoader {
        id: deleteAccountDialog
        session: page.host ? page.host.session : null
        sourceComponent: DeleteAccountDialog {}
    }
}
