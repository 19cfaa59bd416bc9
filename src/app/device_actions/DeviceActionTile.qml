import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.DeviceActions

// A device tool that is not waiting for consent: its state, exit code and,
// unfolded or while it runs, its output.
Rectangle {
    id: tile
    objectName: "action-appareil-" + action.actionId

    required property var action
    property bool expanded: false
    readonly property bool hasOutput: action.output !== ""

    implicitHeight: column.implicitHeight + 2
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: Theme.line
    clip: true

    Column {
        id: column
        x: 1
        y: 1
        width: tile.width - 2

        ItemDelegate {
            objectName: "action-appareil-entete-" + tile.action.actionId
            width: column.width
            padding: 10
            background: null
            hoverEnabled: tile.hasOutput
            Accessible.role: Accessible.Button
            Accessible.name: tile.action.title + ", " + tile.action.stateLabel
            onClicked: if (tile.hasOutput) tile.expanded = !tile.expanded

            contentItem: RowLayout {
                spacing: 10
                Item {
                    implicitWidth: 16
                    implicitHeight: 16
                    BusyIndicator {
                        anchors.centerIn: parent
                        visible: tile.action.running
                        width: 13
                        height: 13
                        running: visible
                    }
                    TavroIcon {
                        anchors.centerIn: parent
                        visible: !tile.action.running
                        name: tile.action.glyph
                        size: 16
                        color: tile.action.stateTone === "danger" ? Theme.danger : Theme.accentInk
                    }
                }
                ColumnLayout {
                    spacing: 1
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: tile.action.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.uiFont(13.5, 600)
                        color: Theme.ink
                    }
                    Text {
                        visible: tile.action.commandLine !== ""
                        Layout.fillWidth: true
                        text: tile.action.commandLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Theme.monoFont(12)
                        color: Theme.inkMuted
                        horizontalAlignment: Text.AlignLeft
                        LayoutMirroring.enabled: false
                    }
                }
                Text {
                    objectName: "etat-appareil-" + tile.action.actionId
                    text: tile.action.stateLabel
                    textFormat: Text.PlainText
                    font: Theme.uiFont(12, 600)
                    color: tile.action.stateTone === "success" ? Theme.success
                         : tile.action.stateTone === "danger" ? Theme.danger : Theme.inkMuted
                }
                Text {
                    visible: tile.action.exitText !== ""
                    text: tile.action.exitText
                    textFormat: Text.PlainText
                    font: Theme.monoFont(11.5)
                    color: tile.action.exitFailed ? Theme.danger : Theme.inkMuted
                }
                TavroIcon {
                    visible: tile.hasOutput
                    name: "chevronRight"
                    size: 16
                    color: Theme.inkMuted
                    rotation: tile.expanded ? 90 : 0
                    Behavior on rotation { NumberAnimation { duration: 150 } }
                }
            }
        }

        Rectangle {
            visible: output.visible
            width: column.width
            height: 1
            color: Theme.line
        }
        Rectangle {
            id: output
            objectName: "sortie-appareil-" + tile.action.actionId
            visible: tile.hasOutput && (tile.expanded || tile.action.running)
            width: column.width
            implicitHeight: Math.min(240, outputText.implicitHeight + 16)
            color: Theme.surfaceMuted
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Flickable {
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                contentHeight: outputText.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                TextEdit {
                    id: outputText
                    width: parent.width
                    text: tile.action.output
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font: Theme.monoFont(12)
                    color: Theme.ink
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
