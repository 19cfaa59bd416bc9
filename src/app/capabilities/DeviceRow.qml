import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Capabilities
import Tavro.Core

// One signed-in device: its icon, name, kind and last activity, and signing
// it out unless it is this one.
Item {
    id: row

    required property int index
    required property string deviceId
    required property string name
    required property bool isWeb
    required property bool current
    required property var lastUsedAt
    required property var createdAt
    property DevicesCardController controller
    readonly property AppLocalizations l10n: L10n.l10n
    signal signOutAsked(string deviceId, string name)

    objectName: "appareil-" + deviceId
    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 24

    Rectangle {
        visible: row.index > 0
        anchors { top: parent.top; left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
        height: 1
        color: Theme.line
    }
    RowLayout {
        id: content
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 14; rightMargin: 14 }
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            radius: 9
            color: Theme.accentSoft
            TavroIcon {
                objectName: "icone"
                anchors.centerIn: parent
                name: row.controller.glyphFor(row.name, row.isWeb)
                size: 18
                color: Theme.accentInk
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    text: (row.l10n, row.controller.displayName(row.name))
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14.5, 500)
                    color: Theme.ink
                }
                SettingsStatusChip { visible: row.current; text: row.l10n.deviceCurrent }
                Item { Layout.fillWidth: true }
            }
            Text {
                objectName: "detail"
                Layout.fillWidth: true
                text: (row.l10n, row.controller.detailLine(row.isWeb, row.lastUsedAt, row.createdAt))
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }
        BusyIndicator {
            visible: !row.current && row.controller.busyDevice === row.deviceId
            running: visible
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
        }
        TextButton {
            objectName: "deconnecter-" + row.deviceId
            visible: !row.current && row.controller.busyDevice !== row.deviceId
            enabled: row.controller.busyDevice === ""
            text: row.l10n.deviceSignOut
            textColor: Theme.danger
            onClicked: row.signOutAsked(row.deviceId, row.name)
        }
    }
}
