import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Connectors
import Tavro.Core

// One outside service of the connectors page: its tile, name, description,
// status and the connect, reconnect or remove button.
Item {
    id: row

    required property int index
    required property string connectorId
    required property string label
    required property string icon
    required property string description
    required property string statusText
    required property int statusTone
    required property bool connected
    required property bool needsReconnect
    required property bool installShown
    property ConnectorsSectionController controller
    signal disconnectRequested(string id, string title)

    readonly property AppLocalizations l10n: L10n.l10n
    readonly property bool busy: controller && controller.busyKey === connectorId
    readonly property bool locked: controller && controller.rowsLocked

    objectName: "connecteur-" + connectorId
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

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 36
            implicitHeight: 36
            radius: 10
            color: Theme.surfaceMuted
            TavroIcon { anchors.centerIn: parent; name: row.icon; size: 18; color: Theme.ink }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5, 600)
                color: Theme.ink
            }
            Text {
                visible: text !== ""
                Layout.fillWidth: true
                text: row.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
            Text {
                objectName: "connecteur-statut-" + row.connectorId
                visible: text !== ""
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
                key: row.connectorId
                controller: row.controller
            }
            ConnectorLinkButton {
                objectName: "connecteur-depots-" + row.connectorId
                visible: row.installShown
                text: row.l10n.connectorsGithubChooseRepos
                textColor: Theme.accentInk
                onClicked: row.controller.openInstall(row.connectorId)
            }
        }
        SettingsButtonSpinner {
            visible: row.busy
            tint: Theme.accent
        }
        TextButton {
            objectName: "connecteur-retirer-" + row.connectorId
            visible: !row.busy && row.connected
            enabled: !row.locked
            text: row.l10n.orgRemove
            onClicked: row.disconnectRequested(row.connectorId, row.controller.disconnectTitle(row.connectorId))
        }
        PrimaryButton {
            objectName: "connecteur-connecter-" + row.connectorId
            visible: !row.busy && !row.connected
            enabled: !row.locked
            implicitHeight: 36
            leftPadding: 14
            rightPadding: 14
            fill: Theme.accentSoft
            ink: Theme.accentInk
            text: row.needsReconnect ? row.l10n.connectorsReconnect : row.l10n.connectorsConnect
            onClicked: row.controller.connectConnector(row.connectorId)
        }
    }
}
