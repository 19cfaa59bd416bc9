import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Connectors
import Tavro.Core

// One remote tool server: name, host, status, Authorize when its own sign-in
// is due, the options menu, and the read-only auto-approval switch when active.
Item {
    id: row

    required property int index
    required property string serverId
    required property string name
    required property string host
    required property string statusText
    required property int statusTone
    required property bool active
    required property bool authorizeShown
    required property bool readOnlyAuto
    property ConnectorsSectionController controller
    signal removeRequested(string id, string title)

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool busy: controller && controller.busyKey === serverId
    readonly property bool locked: controller && controller.rowsLocked

    objectName: "mcp-" + serverId
    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 24

    Rectangle {
        visible: row.index > 0
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 1
        color: Theme.line
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 36
                implicitHeight: 36
                radius: 10
                color: Theme.surfaceMuted
                TavroIcon { anchors.centerIn: parent; name: "hub"; size: 18; color: Theme.ink }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14.5, 600)
                    color: Theme.ink
                }
                Text {
                    Layout.fillWidth: true
                    text: row.host
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                }
                Text {
                    objectName: "mcp-statut-" + row.serverId
                    Layout.fillWidth: true
                    text: row.statusText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: [Theme.inkMuted, Theme.success, Theme.danger, Theme.accentInk, Theme.warm][row.statusTone]
                }
                ConnectorAuthorizingNote {
                    Layout.fillWidth: true
                    key: row.serverId
                    controller: row.controller
                }
            }
            SettingsButtonSpinner {
                visible: row.busy
                tint: Theme.accent
            }
            TextButton {
                objectName: "mcp-autoriser-" + row.serverId
                visible: !row.busy && row.authorizeShown
                enabled: !row.locked
                text: row.l10n.connectorsMcpAuthorize
                textColor: Theme.accentInk
                onClicked: row.controller.authorizeServer(row.serverId)
            }
            ToolButton {
                id: menuButton
                objectName: "mcp-menu-" + row.serverId
                visible: !row.busy
                enabled: !row.locked
                icon.width: 18
                icon.height: 18
                contentItem: TavroIcon { name: "more"; size: 18; color: Theme.ink }
                Accessible.name: row.l10n.connectorsMcpMenu
                PlainToolTip { visible: menuButton.hovered; text: row.l10n.connectorsMcpMenu }
                onClicked: menu.open()
                Menu {
                    id: menu
                    objectName: "mcp-options-" + row.serverId
                    y: menuButton.height
                    MenuItem {
                        objectName: "mcp-rafraichir-" + row.serverId
                        visible: row.active
                        height: visible ? implicitHeight : 0
                        text: row.l10n.connectorsMcpRefresh
                        onTriggered: row.controller.refreshServer(row.serverId)
                    }
                    MenuItem {
                        objectName: "mcp-supprimer-" + row.serverId
                        text: row.l10n.orgRemove
                        onTriggered: row.removeRequested(row.serverId, row.controller.removeServerTitle(row.serverId))
                    }
                }
            }
        }
        RowLayout {
            visible: row.active
            Layout.fillWidth: true
            Layout.leftMargin: 48
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: row.l10n.connectorsMcpReadOnlyAuto
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13.5, 500)
                    color: Theme.ink
                }
                Text {
                    Layout.fillWidth: true
                    text: row.l10n.connectorsMcpReadOnlyAutoHint
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
            }
            Switch {
                objectName: "mcp-lecture-auto-" + row.serverId
                checked: row.readOnlyAuto
                enabled: !row.locked
                Accessible.name: row.l10n.connectorsMcpReadOnlyAuto
                onToggled: row.controller.setReadOnlyAuto(row.serverId, checked)
            }
        }
    }
}
