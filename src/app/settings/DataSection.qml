import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Settings

// The data page: export the account's data, delete every conversation, and
// the legal documents. A guest sees the upsell.
ColumnLayout {
    id: page
    objectName: "section-donnees"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool guest: host && host.session && host.session.isGuest

    spacing: 0

    DataSectionController {
        id: dataState
        session: page.host ? page.host.session : null
        opener: page.host && page.host.chat ? page.host.chat.opener : null
    }

    SettingsGuestUpsell {
        visible: page.guest
        message: page.l10n.guestUpsellData
        onAccountRequested: page.host.accountRequested()
    }

    ColumnLayout {
        visible: !page.guest
        Layout.fillWidth: true
        spacing: 0

        SettingsCard {
            SettingsRow {
                id: exportRow
                objectName: "exporter-donnees"
                glyph: "download"
                title: page.l10n.exportData
                subtitle: dataState.exporting ? page.l10n.exportPreparing : page.l10n.exportDataDetail
                tappable: !dataState.exporting
                onClicked: dataState.exportData(exportRow)
                SettingsButtonSpinner {
                    visible: dataState.exporting
                    tint: Theme.accent
                }
                TavroIcon {
                    visible: !dataState.exporting
                    name: "download"
                    size: 18
                    color: Theme.inkMuted
                }
            }
        }
        SettingsCard {
            Layout.topMargin: 18
            SettingsRow {
                objectName: "supprimer-conversations"
                glyph: "trash"
                title: page.l10n.deleteAllConversations
                subtitle: page.l10n.deleteAllConversationsDetail
                danger: true
                onClicked: deleteConfirm.ask()
            }
        }

        SettingsGroupLabel { Layout.topMargin: 26; text: page.l10n.legalTitle }
        SettingsCard {
            Layout.topMargin: 8
            Repeater {
                model: [
                    { key: "privacy", text: page.l10n.legalPrivacy, path: "legal/privacy" },
                    { key: "terms", text: page.l10n.legalTerms, path: "legal/terms" },
                    { key: "aup", text: page.l10n.legalAcceptableUse, path: "legal/acceptable-use" }
                ]
                delegate: SettingsRow {
                    required property var modelData
                    required property int index
                    objectName: "legal-" + modelData.key
                    glyph: "info"
                    title: modelData.text
                    divider: index > 0
                    onClicked: dataState.openSitePage(modelData.path)
                    TavroIcon {
                        name: "arrowUpRight"
                        size: 16
                        color: Theme.inkMuted
                    }
                }
            }
        }
    }

    SettingsConfirmation {
        id: deleteConfirm
        title: page.l10n.deleteAllDialogTitle
        body: page.l10n.deleteAllDialogBody
        confirmLabel: page.l10n.deleteAllButton
        danger: true
        onConfirmed: dataState.deleteAll()
    }
}
