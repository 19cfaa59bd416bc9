import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// One build of an app's history: version, platforms, when and how long,
// its status; a tap follows it.
AbstractButton {
    id: row
    objectName: "historique-" + buildId
    required property string buildId
    required property string title
    required property string subtitle
    required property string status
    required property bool partial
    required property var platforms
    required property int index
    signal opened(string buildId)

    Accessible.name: title
    Accessible.role: Accessible.Button
    implicitHeight: content.implicitHeight + 24
    onClicked: opened(buildId)
    background: Rectangle {
        color: row.hovered ? Theme.surfaceMuted : "transparent"
        radius: 12
        Rectangle {
            visible: row.index > 0
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            height: 1
            color: Theme.line
        }
        FocusRing { radius: 12 }
    }
    contentItem: Item {}
    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 6
                Text {
                    text: row.title
                    textFormat: Text.PlainText
                    font: Theme.uiFont(14.5, 600)
                    color: Theme.ink
                }
                Repeater {
                    model: row.platforms
                    delegate: TavroIcon { required property string modelData; name: modelData === "apple" ? "phone" : "app"; size: 14; color: Theme.inkMuted }
                }
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
        }
        BuildStatusChip { status: row.status; partial: row.partial }
        TavroIcon { name: "chevronRight"; size: 16; color: Theme.inkMuted }
    }
}
