import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The planned steps: a dot per step with a connector down to the next,
// the title (bold while current) and, for the current step, what it does.
Column {
    id: timeline
    property BuildStepListModel model: null
    spacing: 0
    Repeater {
        model: timeline.model
        delegate: Item {
            id: stepRow
            required property string stepKey
            required property string state
            required property string title
            required property string body
            required property string stateLabel
            required property bool last
            objectName: "etape-" + stepKey + "-" + state
            width: timeline.width
            implicitHeight: Math.max(texts.implicitHeight + (last ? 0 : 14), 34)
            Rectangle {
                id: dot
                width: 22; height: 22; radius: 11
                anchors.left: parent.left
                color: stepRow.state === "done" ? Theme.success
                       : stepRow.state === "current" ? Theme.accent
                       : stepRow.state === "failed" ? Theme.danger : Theme.surfaceMuted
                border.width: stepRow.state === "waiting" ? 2 : 0
                border.color: Theme.line
                Accessible.role: Accessible.StaticText
                Accessible.name: stepRow.stateLabel
                TavroIcon {
                    anchors.centerIn: parent
                    visible: stepRow.state === "done" || stepRow.state === "failed"
                    name: stepRow.state === "done" ? "check" : "close"
                    size: 13
                    color: "white"
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: stepRow.state === "current"
                    running: visible
                    implicitWidth: 16; implicitHeight: 16
                    padding: 0
                }
                Rectangle {
                    anchors.centerIn: parent
                    visible: stepRow.state === "skipped"
                    width: 9; height: 2; radius: 1
                    color: Theme.inkMuted
                }
            }
            Rectangle {
                visible: !stepRow.last
                x: dot.x + dot.width / 2 - 1
                anchors.top: dot.bottom
                anchors.bottom: parent.bottom
                width: 2
                color: stepRow.state === "done" ? Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.45) : Theme.line
            }
            Column {
                id: texts
                anchors.left: dot.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                spacing: 2
                Text {
                    width: parent.width
                    text: stepRow.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14.5, stepRow.state === "current" ? 700 : 500)
                    color: stepRow.state === "failed" ? Theme.danger
                           : (stepRow.state === "waiting" || stepRow.state === "skipped") ? Theme.inkMuted : Theme.ink
                }
                Text {
                    width: parent.width
                    visible: stepRow.body !== ""
                    text: stepRow.body
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                }
            }
        }
    }
}
