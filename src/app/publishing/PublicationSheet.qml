import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Publishing

// The sheet of a site that is online: the address with copy, share and
// open, the QR code, the change of address, the update of an outdated site,
// the hosting partner, and taking the site offline.
AdaptiveSheet {
    id: sheet
    objectName: "fenetre-publication"

    property PublicationsController publications
    property MessageListModel messages
    property string messageKey
    property bool celebrate: false
    property bool updated: false
    readonly property alias sheetState: publication

    maxWidth: 640

    function show(key, celebrating, upToDate) {
        publication.endRename()
        messageKey = key
        celebrate = celebrating
        updated = upToDate
        open()
    }
    onClosed: {
        publication.endRename()
        messageKey = ""
    }

    PublicationSheetController {
        id: publication
        publications: sheet.messageKey !== "" ? sheet.publications : null
        messages: sheet.messageKey !== "" ? sheet.messages : null
        messageKey: sheet.messageKey
        celebrate: sheet.celebrate
        updated: sheet.updated
        onCloseRequested: sheet.close()
    }

    UnpublishDialog {
        id: confirm
        body: publication.unpublishBody
        onConfirmed: if (sheet.opened) publication.unpublish()
    }

    ColumnLayout {
        x: 24
        width: parent.width - 48
        spacing: 16
        visible: publication.hasPublication

        Item { Layout.preferredHeight: sheet.wide ? 12 : 0 }
        PublicationSeal {
            Layout.alignment: Qt.AlignHCenter
            celebrating: publication.celebrate
            generation: publication.sealGeneration
        }
        Text {
            objectName: "publication-titre"
            Layout.fillWidth: true
            text: publication.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.displayFont(sheet.wide ? 24 : 21)
            color: Theme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Flow {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Text {
                text: publication.creationTitle
                textFormat: Text.PlainText
                font: Theme.uiFont(14)
                color: Theme.inkMuted
            }
            Rectangle {
                visible: publication.versionText !== ""
                width: version.implicitWidth + 14
                height: version.implicitHeight + 4
                radius: height / 2
                color: Theme.surfaceMuted
                Text {
                    id: version
                    anchors.centerIn: parent
                    text: publication.versionText
                    textFormat: Text.PlainText
                    font: Theme.uiFont(12, 500)
                    color: Theme.inkMuted
                }
            }
        }
        PublicationNewerBanner {
            visible: publication.outdated
            Layout.fillWidth: true
            busy: publication.republishing
            onUpdateClicked: publication.republish()
        }

        GridLayout {
            Layout.fillWidth: true
            columns: sheet.wide ? 2 : 1
            columnSpacing: 20
            rowSpacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 10

                PublicationLinkPill {
                    visible: publication.names === null
                    Layout.fillWidth: true
                    address: publication.displayUrl
                    copied: publication.copied
                    compact: !sheet.wide
                    onCopyClicked: publication.copy()
                }
                Row {
                    objectName: "note-ancienne-adresse"
                    visible: publication.names === null && publication.oldAddressNote !== ""
                    Layout.fillWidth: true
                    spacing: 6
                    TavroIcon { name: "info"; size: 14; color: Theme.inkMuted }
                    Text {
                        width: parent.width - 20
                        text: publication.oldAddressNote
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.uiFont(12.5)
                        color: Theme.inkMuted
                    }
                }
                TextButton {
                    objectName: "modifier-adresse"
                    visible: publication.names === null && publication.hasNamedAddress
                    text: L10n.l10n.publishNameEdit
                    onClicked: publication.startRename()
                }
                PublicationRenameForm {
                    objectName: "modifier-adresse-champ"
                    visible: publication.names !== null
                    Layout.fillWidth: true
                    sheetState: publication
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Button {
                        objectName: "ouvrir-navigateur"
                        Layout.fillWidth: true
                        highlighted: true
                        text: L10n.l10n.previewOpenInBrowser
                        Accessible.name: text
                        onClicked: publication.open()
                    }
                    Button {
                        objectName: "partager"
                        Layout.fillWidth: true
                        flat: true
                        text: L10n.l10n.publishShare
                        Accessible.name: text
                        onClicked: publication.share()
                    }
                }
            }
            PublicationQrCard {
                visible: sheet.wide || publication.names === null
                Layout.alignment: sheet.wide ? Qt.AlignTop : Qt.AlignHCenter
                address: publication.url
            }
        }

        PublicationOwnDomainCard {
            visible: publication.partnerName !== ""
            Layout.fillWidth: true
            partnerName: publication.partnerName
            downloading: publication.downloading
            onDownloadClicked: (anchor) => publication.download(anchor)
            onPartnerClicked: publication.openPartner()
        }

        RowLayout {
            Layout.fillWidth: true
            TextButton {
                objectName: "depublier"
                enabled: !publication.unpublishing
                loading: publication.unpublishing
                textColor: Theme.danger
                text: L10n.l10n.publishUnpublish
                onClicked: confirm.open()
            }
            Item { Layout.fillWidth: true }
            TextButton {
                objectName: "fermer-publication"
                text: L10n.l10n.close
                onClicked: sheet.close()
            }
        }
        Item { Layout.preferredHeight: 8 }
    }
}
