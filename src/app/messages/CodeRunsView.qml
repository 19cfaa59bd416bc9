import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.Core
import Tavro.Messages

// The code the assistant ran on the service's side: one folded line that
// opens into each run's code and output.
Column {
    id: root
    objectName: "code-execute"

    property MessageRow row

    spacing: 6

    CodeRunsController {
        id: runsState
        row: root.row
    }

    ItemDelegate {
        objectName: "code-execute-entete"
        width: Math.min(root.width, implicitWidth)
        padding: 2
        background: null
        Accessible.role: Accessible.Button
        Accessible.name: runsState.title
        Accessible.checkable: true
        Accessible.checked: runsState.expanded
        onClicked: runsState.toggle()

        contentItem: Row {
            spacing: 8
            Item {
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: runsState.running
                    width: 12
                    height: 12
                    running: visible
                }
                TavroIcon {
                    objectName: "code-execute-icone"
                    anchors.centerIn: parent
                    visible: !runsState.running
                    name: "code"
                    size: 16
                    color: runsState.lastFailed ? Theme.danger : Theme.inkMuted
                }
            }
            Text {
                width: Math.min(implicitWidth, Math.max(0, root.width - 48))
                text: runsState.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.uiFont(13)
                color: Theme.inkMuted
                anchors.verticalCenter: parent.verticalCenter
            }
            TavroIcon {
                name: "chevronRight"
                size: 13
                color: Theme.inkMuted
                rotation: runsState.expanded ? 90 : 0
                anchors.verticalCenter: parent.verticalCenter
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
        }
        FocusRing { }
    }

    Item {
        width: root.width
        height: runsState.expanded ? detail.implicitHeight : 0
        clip: true
        visible: runsState.expanded || height > 0
        Behavior on height { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

        Rectangle {
            width: 1.5
            height: parent.height
            color: Theme.line
        }
        Loader {
            id: detail
            x: 12
            width: parent.width - 12
            active: runsState.expanded
            sourceComponent: Column {
                objectName: "code-execute-detail"
                spacing: 14
                Repeater {
                    model: runsState.runs
                    delegate: CodeRunDetail {
                        width: detail.width
                        onCopy: (runId) => runsState.copy(runId)
                    }
                }
            }
        }
    }
}
