import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Usage

// The invoices, one row each; a row with an address opens it.
SettingsCard {
    id: card

    property BillingSectionController controller
    readonly property AppLocalizations l10n: L10n.l10n

    Text {
        objectName: "factures-vide"
        Layout.fillWidth: true
        Layout.margins: 18
        visible: invoiceRows.count === 0
        text: card.l10n.invoicesEmpty
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(13.5)
        color: Theme.inkMuted
    }

    // Built as they show.
    PageListView {
        id: invoiceRows
        objectName: "factures-liste"
        Layout.fillWidth: true
        model: card.controller.invoices
        cutNote: card.controller.invoicesCutNote
        delegate: BillingInvoiceRow {
            width: invoiceRows.width
            required property int index
            required property string invoiceId
            required property string title
            required property string subtitle
            required property int tone
            required property string amount
            required property bool hasLink
            objectName: "facture-" + invoiceId
            titleText: title
            subtitleText: subtitle
            subtitleTone: tone
            amountText: amount
            linked: hasLink
            divider: index > 0
            onClicked: card.controller.openInvoice(invoiceId)
        }
    }
}
