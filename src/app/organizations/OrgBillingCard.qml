import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Organizations
import Tavro.Usage

// The organization's billing: status and payment method, the next payment
// or the end, the notes, and the first invoices.
SettingsCard {
    id: card
    objectName: "org-facturation"
    required property OrganizationConsoleController console
    padding: 16

    function tone(t) {
        return [Theme.inkMuted, Theme.accent, Theme.accentInk, Theme.success, Theme.warm, Theme.danger][t]
    }
    component Line: Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13)
        visible: text !== ""
    }

    RowLayout {
        spacing: 8
        SettingsStatusChip { text: card.console.statusLabel; tint: card.tone(card.console.statusTone) }
        Text {
            objectName: "org-moyen-paiement"
            visible: text !== ""
            text: card.console.paymentMethod
            textFormat: Text.PlainText
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
    }
    Line { objectName: "org-echeance"; text: card.console.periodLine; color: Theme.ink }
    Line { objectName: "org-impaye"; text: card.console.pastDue ? L10n.l10n.orgPastDueBody : ""; color: Theme.danger }
    Line { objectName: "org-annulee"; text: card.console.canceled ? L10n.l10n.orgCanceledBody : ""; color: Theme.inkMuted }
    RowLayout {
        objectName: "org-facturation-geree"
        visible: card.console.managedBilling
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 8
        TavroIcon { name: "help"; size: 16; color: Theme.accentInk; Layout.alignment: Qt.AlignTop }
        Text {
            Layout.fillWidth: true
            text: L10n.l10n.orgManagedBilling
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13)
            color: Theme.ink
        }
    }
    ColumnLayout {
        visible: invoiceRows.count > 0
        Layout.fillWidth: true
        Layout.topMargin: 10
        spacing: 0
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
        Text {
            Layout.topMargin: 10
            text: L10n.l10n.invoicesTitle
            textFormat: Text.PlainText
            font: Theme.uiFont(13, 700)
            color: Theme.ink
        }
        // At most three rows: the console keeps the first three invoices.
        Repeater {
            id: invoiceRows
            model: card.console.invoices
            delegate: BillingInvoiceRow {
                required property string invoiceId
                required property string title
                required property string subtitle
                required property int tone
                required property string amount
                required property bool hasLink
                objectName: "facture-org-" + invoiceId
                leftPadding: 0
                rightPadding: 0
                titleText: title
                subtitleText: subtitle
                subtitleTone: tone
                amountText: amount
                linked: hasLink
                onClicked: card.console.openInvoice(invoiceId)
            }
        }
    }
}
