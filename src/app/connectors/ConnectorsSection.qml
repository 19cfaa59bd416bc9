import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Connectors
import Tavro.Core

// The connectors page: outside services and remote tool servers. A guest
// sees the notice and nothing is requested.
ColumnLayout {
    id: page
    objectName: "section-connecteurs"

    property Item host
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property alias controller: connectorsState

    spacing: 0

    ConnectorsSectionController {
        id: connectorsState
        session: page.host ? page.host.session : null
        conversations: page.host && page.host.chat ? page.host.chat.conversations : null
        Component.onCompleted: load()
    }

    SettingsGuestUpsell {
        objectName: "connecteurs-invite"
        visible: connectorsState.guest
        message: page.l10n.connectorsGuest
        onAccountRequested: page.host.accountRequested()
    }

    BusyIndicator {
        objectName: "connecteurs-chargement"
        visible: !connectorsState.guest && !connectorsState.hasCatalog && connectorsState.loadError === ""
        running: visible
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 24
    }

    ColumnLayout {
        visible: !connectorsState.guest && !connectorsState.hasCatalog && connectorsState.loadError !== ""
        Layout.fillWidth: true
        spacing: 8
        Text {
            objectName: "connecteurs-erreur"
            Layout.fillWidth: true
            text: connectorsState.loadError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            color: Theme.danger
        }
        TextButton {
            objectName: "connecteurs-reessayer"
            text: page.l10n.retry
            onClicked: connectorsState.load()
        }
    }

    ColumnLayout {
        visible: !connectorsState.guest && connectorsState.hasCatalog
        Layout.fillWidth: true
        spacing: 0

        Text {
            Layout.fillWidth: true
            text: page.l10n.connectorsIntro
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            color: Theme.inkMuted
        }
        Text {
            objectName: "connecteurs-aucun"
            visible: connectorsState.empty
            Layout.fillWidth: true
            Layout.topMargin: 12
            text: page.l10n.connectorsNoneAvailable
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(14)
            color: Theme.ink
        }

        SettingsCard {
            visible: connectorsRepeater.count > 0
            Layout.topMargin: 16
            padding: 4
            PageListView {
                id: connectorsRepeater
                objectName: "connecteurs-liste"
                Layout.fillWidth: true
                model: connectorsState.connectors
                cutNote: connectorsState.connectorsCutNote
                delegate: ConnectorRow {
                    width: connectorsRepeater.width
                    controller: connectorsState
                    onDisconnectRequested: (id, title) => {
                        confirm.pending = () => connectorsState.disconnectConnector(id)
                        confirm.title = title
                        confirm.body = page.l10n.connectorsDisconnectBody
                        confirm.ask()
                    }
                }
            }
        }

        ColumnLayout {
            visible: connectorsState.mcpAvailable
            Layout.fillWidth: true
            spacing: 0

            SettingsGroupLabel { Layout.topMargin: 26; text: page.l10n.connectorsMcpTitle }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 6
                text: page.l10n.connectorsMcpIntro
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13.5)
                color: Theme.inkMuted
            }
            SettingsCard {
                visible: serversRepeater.count > 0
                Layout.topMargin: 12
                padding: 4
                PageListView {
                    id: serversRepeater
                    objectName: "mcp-liste"
                    Layout.fillWidth: true
                    model: connectorsState.servers
                    cutNote: connectorsState.serversCutNote
                    delegate: McpServerRow {
                        width: serversRepeater.width
                        controller: connectorsState
                        onRemoveRequested: (id, title) => {
                            confirm.pending = () => connectorsState.removeServer(id)
                            confirm.title = title
                            confirm.body = page.l10n.connectorsMcpRemoveBody
                            confirm.ask()
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 12
                spacing: 12
                PrimaryButton {
                    id: addButton
                    objectName: "mcp-ajouter"
                    implicitHeight: 40
                    leftPadding: 16
                    rightPadding: 16
                    text: page.l10n.connectorsMcpAdd
                    loading: connectorsState.busyKey === "mcp-new"
                    enabled: connectorsState.canAddServer
                    fill: Theme.accentSoft
                    ink: Theme.accentInk
                    onClicked: addDialog.openForm()
                }
                Text {
                    objectName: "mcp-limite"
                    Layout.fillWidth: true
                    text: connectorsState.mcpLimitText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                }
            }
            ConnectorAuthorizingNote {
                Layout.fillWidth: true
                Layout.topMargin: 6
                key: "mcp-new"
                controller: connectorsState
            }
        }
    }

    SettingsConfirmDialog {
        id: confirm
        objectName: "connecteurs-confirmation"
        property var pending: null
        confirmLabel: page.l10n.orgRemove
        onAnswered: confirmed => {
            const run = pending
            pending = null
            if (confirmed && run) run()
        }
        onDismissed: pending = null
    }

    AddMcpServerDialog {
        id: addDialog
        controller: connectorsState
    }
}
