import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Publishing

// Hosting elsewhere: download the project, or discover the service's partner.
Rectangle {
    id: card
    objectName: "domaine-propre"

    property string partnerName
    property bool downloading: false
    signal downloadClicked(Item anchor)
    signal partnerClicked()

    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: "transparent"
    border.color: Theme.line

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8
        RowLayout {
            spacing: 8
            TavroIcon { name: "server"; size: 16; color: Theme.inkMuted }
            Text {
                Layout.fillWidth: true
                text: L10n.l10n.publishOwnDomainTitle
                textFormat: Text.PlainText
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
        }
        Text {
            Layout.fillWidth: true
            text: L10n.l10n.publishOwnDomainBody(card.partnerName)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Button {
                id: download
                objectName: "telecharger-zip-publication"
                enabled: !card.downloading
                flat: true
                text: L10n.l10n.publishDownloadZip
                Accessible.name: text
                onClicked: card.downloadClicked(download)
            }
            Button {
                objectName: "decouvrir-hebergeur"
                flat: true
                text: L10n.l10n.publishDiscoverPartner(card.partnerName)
                Accessible.name: text
                onClicked: card.partnerClicked()
            }
        }
    }
}
