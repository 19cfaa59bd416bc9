import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Usage

// The plan page: the current plan, the way to the organization, the credit
// balance and the invoices. A guest sees the sign-up card only.
ColumnLayout {
    id: page
    objectName: "section-forfait"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n

    spacing: 12

    BillingSectionController {
        id: billing
        session: page.host ? page.host.session : null
        conversations: page.host && page.host.chat ? page.host.chat.conversations : null
    }
    Component.onCompleted: billing.begin()

    SettingsGuestUpsell {
        visible: billing.showsGuest
        message: page.l10n.guestUpsellBilling
        onAccountRequested: page.host.accountRequested()
    }

    BusyIndicator {
        objectName: "forfait-chargement"
        Layout.alignment: Qt.AlignHCenter
        visible: billing.showsLoading
        running: visible
    }

    SettingsCard {
        objectName: "forfait-erreur"
        visible: billing.showsFailure
        padding: 18
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: billing.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.ink
            }
            TextButton {
                objectName: "forfait-reessayer"
                text: page.l10n.retry
                onClicked: billing.retry()
            }
        }
    }

    ColumnLayout {
        visible: billing.showsPlan
        Layout.fillWidth: true
        spacing: 12

        BillingPlanCard { controller: billing }

        SettingsCard {
            SettingsRow {
                objectName: "vers-organisation"
                glyph: "person"
                title: billing.organizationTitle
                subtitle: billing.organizationSubtitle
                chevron: true
                onClicked: page.host.goToSection("organization")
            }
        }

        SettingsGroupLabel { text: page.l10n.creditsTitle }
        SettingsCard {
            padding: 18
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    spacing: 8
                    Text {
                        objectName: "forfait-solde"
                        Layout.alignment: Qt.AlignBaseline
                        text: billing.creditBalance
                        textFormat: Text.PlainText
                        font: Theme.serifFont(28)
                        color: Theme.ink
                    }
                    Text {
                        Layout.alignment: Qt.AlignBaseline
                        text: page.l10n.creditsBalanceLabel
                        textFormat: Text.PlainText
                        font: Theme.uiFont(12.5)
                        color: Theme.inkMuted
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: page.l10n.creditsDetail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
            }
        }

        SettingsGroupLabel { text: page.l10n.invoicesTitle }
        BillingInvoicesCard { controller: billing }
    }
}
