import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// One app on the hub: icon, name and stack, its identifiers, the last
// build's chip and when it was; a tap opens the app's page.
AbstractButton {
    id: card
    objectName: "app-" + appId
    required property string appId
    required property string name
    required property string iconUrl
    required property string stack
    required property string lastBuildStatus
    property StoreBuildHubController hub: null
    // Read again on every change of the hub's state.
    readonly property var view: hub ? (hub.revision, hub.appCard(appId)) : ({})
    signal opened(string appId)

    Accessible.name: name
    Accessible.role: Accessible.Button
    implicitHeight: body.implicitHeight + 32
    onClicked: opened(appId)

    background: Rectangle {
        radius: 18
        color: card.hovered ? Theme.surfaceMuted : Theme.surface
        border.color: Theme.line
        FocusRing { radius: 21 }
    }
    contentItem: Item {}

    RowLayout {
        id: body
        // Top-anchored: the card's height follows the body, never the reverse.
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12
        AppIconView {
            Layout.alignment: Qt.AlignTop
            name: card.name
            address: card.iconUrl
            themeColor: card.view.themeColor || ""
            backgroundColor: card.view.backgroundColor || ""
            size: 52
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: stackBadge.visible ? false : true
                    Layout.maximumWidth: parent.width - (stackBadge.visible ? stackBadge.width + 8 : 0)
                    text: card.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(16, 600)
                    color: Theme.ink
                }
                StackBadge { id: stackBadge; visible: card.stack !== ""; stack: card.stack }
                Item { Layout.fillWidth: true; visible: stackBadge.visible }
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: card.view.identifiers || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: card.LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
                LayoutMirroring.enabled: false
                font: Theme.monoFont(12)
                color: Theme.inkMuted
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                BuildStatusChip {
                    visible: card.lastBuildStatus !== ""
                    status: card.lastBuildStatus
                    partial: card.view.partial || false
                }
                Text {
                    text: card.view.status || ""
                    textFormat: Text.PlainText
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                    height: 24
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
        TavroIcon {
            Layout.alignment: Qt.AlignTop
            name: "chevronRight"
            size: 18
            color: Theme.inkMuted
        }
    }
}
