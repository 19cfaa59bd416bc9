import QtQuick
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Core

// The account page's optional e-mails: tips and news, and reminders.
ColumnLayout {
    id: card
    objectName: "carte-courriels"

    property SessionController session
    readonly property AppLocalizations l10n: L10n.l10n

    Layout.fillWidth: true
    spacing: 8

    EmailPreferencesCardController {
        id: emails
        session: card.session
    }

    SettingsGroupLabel { text: card.l10n.settingsEmailsTitle }
    SettingsCard {
        SwitchRow {
            objectName: "courriels-astuces"
            glyph: "bulb"
            title: card.l10n.settingsEmailsMarketing
            description: card.l10n.settingsEmailsMarketingDetail
            switchedOn: emails.marketing
            onToggled: (value) => emails.setMarketing(value)
        }
        SwitchRow {
            objectName: "courriels-rappels"
            divider: true
            glyph: "clock"
            title: card.l10n.settingsEmailsReminders
            description: card.l10n.settingsEmailsRemindersDetail
            switchedOn: emails.reminders
            onToggled: (value) => emails.setReminders(value)
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        text: card.l10n.settingsEmailsNote
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(12.5)
        color: Theme.inkMuted
    }
}
