import QtQuick
import QtQuick.Controls
import Tavro.Chat
import Tavro.Core
import Tavro.WorkspaceViews

// What the reply did in the linked folder: the running call's wording, or
// the count of calls; a tap lists every call.
Column {
    id: root

    /// The message's row.
    property MessageRow row

    spacing: 6

    WorkspaceActivityController {
        id: activity
        row: root.row
    }

    ItemDelegate {
        id: header
        objectName: "activite-dossier-entete"
        width: Math.min(root.width, implicitWidth)
        padding: 2
        background: null
        Accessible.role: Accessible.Button
        Accessible.name: activity.header
        Accessible.checkable: true
        Accessible.checked: activity.expanded
        onClicked: activity.toggle()

        contentItem: Row {
            spacing: 8
            BusyIndicator {
                visible: activity.running
                width: 12
                height: 12
                running: visible
                anchors.verticalCenter: parent.verticalCenter
            }
            TavroIcon {
                visible: !activity.running
                name: "folder"
                size: 13
                color: Theme.inkMuted
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: Math.min(implicitWidth, Math.max(0, root.width - 48))
                text: activity.header
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.uiFont(13)
                color: Theme.inkMuted
                anchors.verticalCenter: parent.verticalCenter
            }
            TavroIcon {
                name: "chevronRight"
                size: 12
                color: Theme.inkMuted
                rotation: activity.expanded ? 90 : 0
                anchors.verticalCenter: parent.verticalCenter
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
        }
    }

    Item {
        width: root.width
        height: activity.expanded ? calls.implicitHeight : 0
        clip: true
        visible: activity.expanded || height > 0
        Behavior on height { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

        Rectangle {
            width: 1.5
            height: parent.height
            color: Theme.line
        }
        Column {
            id: calls
            objectName: "activite-dossier-detail"
            x: 12
            width: parent.width - 12
            spacing: 6
            Accessible.role: Accessible.List

            Repeater {
                model: activity.rows
                delegate: Row {
                    id: call
                    required property string caption
                    required property string glyph
                    required property bool running
                    required property bool error
                    width: calls.width
                    spacing: 8

                    BusyIndicator {
                        visible: call.running
                        width: 10
                        height: 10
                        running: visible
                    }
                    TavroIcon {
                        visible: !call.running
                        name: call.glyph
                        size: 12
                        color: call.error ? Theme.danger : Theme.inkMuted
                    }
                    Text {
                        width: call.width - 20
                        text: call.caption
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: Theme.uiFont(12.5)
                        color: call.error ? Theme.danger : Theme.inkMuted
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }
        }
    }
}
