import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Messages

// One agent of the agents card; a finished one unfolds to its result
// (Markdown) and files. Rows are keyed by the agent's index, so the unfolded
// state survives new lists.
ColumnLayout {
    id: row

    required property string rowKey
    required property string caption
    required property string detail
    required property string glyph
    required property bool running
    required property bool error
    required property string result
    required property string files
    required property bool toggleable
    property Item viewport: null
    property bool expanded: false

    objectName: "agent-" + rowKey
    spacing: 6

    ItemDelegate {
        Layout.fillWidth: true
        padding: 0
        background: null
        enabled: row.toggleable
        Accessible.role: Accessible.Button
        Accessible.name: row.caption + ", " + row.detail
        Accessible.description: !row.toggleable ? "" : row.expanded ? L10n.l10n.agentHideResult : L10n.l10n.agentShowResult
        Accessible.checkable: row.toggleable
        Accessible.checked: row.expanded
        onClicked: row.expanded = !row.expanded

        contentItem: RowLayout {
            spacing: 10
            Item {
                implicitWidth: 16
                implicitHeight: 16
                BusyIndicator { anchors.fill: parent; visible: row.running; running: visible }
                TavroIcon {
                    anchors.centerIn: parent
                    visible: !row.running
                    name: row.glyph
                    size: 15
                    color: row.glyph === "check" ? Theme.success : row.glyph === "stop" ? Theme.inkMuted : Theme.danger
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Text {
                    Layout.fillWidth: true
                    text: row.caption
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.uiFont(13.5, 500)
                    color: Theme.ink
                }
                Text {
                    objectName: "agent-etat-" + row.rowKey
                    Layout.fillWidth: true
                    text: row.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    font: Theme.uiFont(12.5)
                    color: row.error ? Theme.danger : Theme.inkMuted
                }
            }
            TavroIcon {
                visible: row.toggleable
                name: "chevronRight"
                size: 12
                color: Theme.inkMuted
                rotation: row.expanded ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
        }
        FocusRing { }
    }

    ColumnLayout {
        objectName: "agent-resultat-" + row.rowKey
        visible: row.expanded
        Layout.fillWidth: true
        Layout.leftMargin: 26
        spacing: 6
        MarkdownView {
            Layout.fillWidth: true
            text: row.expanded ? row.result : ""
            viewport: row.viewport
        }
        Text {
            visible: row.files !== ""
            Layout.fillWidth: true
            text: row.files
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.uiFont(12.5)
            color: Theme.inkMuted
        }
    }
}
