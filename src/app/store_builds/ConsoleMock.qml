import QtQuick
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// A miniature of the console page a step talks about: a window bar, the
// trail of page names, placeholder lines, the button to press and the
// choice to make. Decoration: screen readers skip it.
Rectangle {
    id: mock
    property var trail: []
    property string actionLabel
    property int lines: 0
    property string selection

    width: parent ? parent.width : implicitWidth
    implicitHeight: column.implicitHeight + bar.height + 16
    radius: 12
    color: Theme.surface
    border.color: Theme.line
    border.width: 1
    clip: true
    Accessible.ignored: true

    Rectangle {
        id: bar
        x: 1; y: 1
        width: parent.width - 2
        height: 22
        radius: 11
        color: Theme.surfaceMuted
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            Repeater {
                model: ["#FF5F57", "#FEBC2E", "#28C840"]
                Rectangle { required property string modelData; width: 8; height: 8; radius: 4; color: modelData }
            }
        }
    }
    ColumnLayout {
        id: column
        x: 12
        y: bar.height + 8
        width: mock.width - 24
        spacing: 8
        Flow {
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: mock.trail
                Row {
                    required property string modelData
                    required property int index
                    spacing: 4
                    TavroIcon {
                        visible: index > 0
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevronRight"
                        size: 12
                        color: Theme.inkMuted
                    }
                    Text {
                        text: modelData
                        textFormat: Text.PlainText
                        font: Theme.uiFont(12, index === mock.trail.length - 1 ? 700 : 500)
                        color: index === mock.trail.length - 1 ? Theme.accentInk : Theme.inkMuted
                    }
                }
            }
        }
        Repeater {
            model: mock.lines
            Rectangle {
                required property int index
                width: index % 2 === 0 ? 180 : 120
                Layout.maximumWidth: column.width
                height: 6
                radius: 3
                color: Theme.line
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 10
            visible: mock.actionLabel !== "" || mock.selection !== ""
            Rectangle {
                visible: mock.actionLabel !== ""
                width: actionText.implicitWidth + 20
                height: 26
                radius: 8
                color: Theme.accent
                border.color: Qt.rgba(Theme.warm.r, Theme.warm.g, Theme.warm.b, 0.55)
                border.width: 3
                Text {
                    id: actionText
                    anchors.centerIn: parent
                    text: mock.actionLabel
                    textFormat: Text.PlainText
                    font: Theme.uiFont(12, 600)
                    color: Theme.onAccent
                }
            }
            Rectangle {
                visible: mock.selection !== ""
                width: selectionRow.implicitWidth + 16
                height: 26
                radius: 8
                color: "transparent"
                border.color: Theme.line
                Row {
                    id: selectionRow
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        text: mock.selection
                        textFormat: Text.PlainText
                        font: Theme.uiFont(12)
                        color: Theme.accentInk
                    }
                    TavroIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevronDown"; size: 12; color: Theme.inkMuted }
                }
            }
        }
    }
}
