import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The build's files and store results, each with its pill, what became of
// it and its download or console button; "Waiting" when there is no row.
Column {
    id: resultsView
    property BuildProgressScreenController progress: null
    readonly property AppLocalizations l10n: L10n.l10n
    spacing: 0
    Text {
        visible: resultRows.count === 0
        text: resultsView.l10n.storeBuildResultPending
        textFormat: Text.PlainText
        font: Theme.uiFont(14)
        color: Theme.inkMuted
    }
    Repeater {
        id: resultRows
        model: resultsView.progress ? resultsView.progress.results : null
        delegate: Item {
            id: resultRow
            required property string resultKey
            required property string icon
            required property string title
            required property string pill
            required property string tone
            required property string subtitle
            required property string detail
            required property string button
            required property string consoleUrl
            required property int index
            readonly property bool busy: resultsView.progress ? resultsView.progress.downloading.indexOf(resultKey) >= 0 : false
            objectName: "resultat-" + resultKey
            width: resultsView.width
            implicitHeight: line.implicitHeight + 20
            Rectangle { visible: resultRow.index > 0; width: parent.width; height: 1; color: Theme.line }
            RowLayout {
                id: line
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                TavroIcon { Layout.alignment: Qt.AlignTop; name: resultRow.icon === "apple" ? "phone" : resultRow.icon === "plane" ? "paperPlane" : "app"; size: 20; color: Theme.ink }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Text { text: resultRow.title; textFormat: Text.PlainText; font: Theme.uiFont(14.5, 600); color: Theme.ink; height: 24; verticalAlignment: Text.AlignVCenter }
                        BuildPill { text: resultRow.pill; tone: resultRow.tone }
                    }
                    Text {
                        objectName: "sous-titre-" + resultRow.resultKey
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: resultRow.subtitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.uiFont(13)
                        color: Theme.inkMuted
                    }
                    Text {
                        objectName: "precision-runner"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: resultRow.detail
                        textFormat: Text.PlainText
                        wrapMode: Text.WrapAnywhere
                        LayoutMirroring.enabled: false
                        horizontalAlignment: Text.AlignLeft
                        font: Theme.monoFont(12)
                        color: Theme.inkMuted
                    }
                }
                OutlinedButton {
                    objectName: "telecharger-" + resultRow.resultKey
                    visible: resultRow.button === "download"
                    enabled: !resultRow.busy
                    text: resultsView.l10n.attachmentDownload
                    onClicked: resultsView.progress.download(resultRow.resultKey)
                }
                TextButton {
                    objectName: "console-" + resultRow.resultKey
                    visible: resultRow.button === "console"
                    text: resultsView.l10n.storeBuildOpenConsole
                    onClicked: resultsView.progress.openConsole(resultRow.consoleUrl)
                }
            }
        }
    }
}
