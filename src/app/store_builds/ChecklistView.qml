import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// An app's readiness checklist: one row per item, divided by thin lines;
// "everything is ready" when it is empty. A row is busy while its action runs.
Column {
    id: view
    property ChecklistListModel model: null
    /// The action running now; its row shows a spinner.
    property string runningAction
    signal actionRequested(string itemKey, string action)
    readonly property AppLocalizations l10n: L10n.l10n

    width: parent ? parent.width : implicitWidth
    spacing: 0

    Text {
        objectName: "verifications-pretes"
        width: parent.width
        visible: rows.count === 0
        text: view.l10n.storeBuildChecklistAllGood
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        font: Theme.uiFont(14)
        color: Theme.inkMuted
    }

    Repeater {
        id: rows
        model: view.model
        delegate: Column {
            id: row
            required property int index
            required property string itemKey
            required property string status
            required property string title
            required property string statusText
            required property string hint
            required property string action
            required property string actionLabel
            required property string helpUrl
            readonly property bool busy: view.runningAction !== "" && view.runningAction === action
            readonly property color statusColor: status === "ok" ? Theme.success
                                                 : status === "missing" ? Theme.warm
                                                 : status === "error" ? Theme.danger : Theme.inkMuted

            objectName: "verification-" + itemKey
            width: view.width
            spacing: 6
            Accessible.role: Accessible.ListItem
            Accessible.name: title + ", " + statusText

            Rectangle { width: parent.width; height: row.index > 0 ? 1 : 0; color: Theme.line }
            Item { width: 1; height: 6 }
            RowLayout {
                width: parent.width
                spacing: 10
                TavroIcon {
                    Layout.alignment: Qt.AlignTop
                    name: row.status === "ok" ? "check" : row.status === "error" ? "info" : row.status === "skipped" ? "stop" : "clock"
                    size: 18
                    color: row.statusColor
                }
                Text {
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14, 700)
                    color: row.status === "skipped" ? Theme.inkMuted : Theme.ink
                }
                Text {
                    Layout.alignment: Qt.AlignTop
                    text: row.statusText
                    textFormat: Text.PlainText
                    font: Theme.uiFont(12.5, 600)
                    color: row.statusColor
                }
            }
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 28
                width: Math.max(0, parent.width - 28)
                visible: row.hint !== ""
                text: row.hint
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
            Flow {
                anchors.left: parent.left
                anchors.leftMargin: 28
                width: Math.max(0, parent.width - 28)
                spacing: 8
                visible: row.actionLabel !== "" || row.helpUrl !== ""
                PrimaryButton {
                    objectName: "action-" + row.action
                    visible: row.actionLabel !== ""
                    implicitHeight: 36
                    enabled: !row.busy
                    loading: row.busy
                    text: row.actionLabel
                    onClicked: view.actionRequested(row.itemKey, row.action)
                }
                TextButton {
                    objectName: "aide-" + row.itemKey
                    visible: row.helpUrl !== ""
                    text: view.l10n.storeBuildActionHelp
                    onClicked: BuildViews.openLink(row.helpUrl)
                }
            }
            Item { width: 1; height: 6 }
        }
    }
}
