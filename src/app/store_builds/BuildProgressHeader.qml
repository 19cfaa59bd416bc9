import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The build's state: badge or progress ring, headline and chip, the time,
// and while it runs the bar and the cancel button.
Rectangle {
    id: header
    objectName: "suivi-" + (progress ? progress.status : "")
    property BuildProgressScreenController progress: null
    signal cancelRequested()
    readonly property AppLocalizations l10n: L10n.l10n
    readonly property string status: progress ? progress.status : ""

    implicitHeight: column.implicitHeight + 36
    radius: 20
    color: Theme.surface
    border.color: Theme.line

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 18
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Item {
                implicitWidth: 52
                implicitHeight: 52
                Layout.alignment: Qt.AlignTop
                BuildBadgeIcon {
                    anchors.centerIn: parent
                    visible: header.status !== "queued" && header.status !== "running"
                    size: 52
                    icon: header.status === "succeeded" ? "check"
                          : header.status === "cancelled" ? "stop"
                          : header.progress && header.progress.partial ? "info" : "close"
                    tone: header.status === "succeeded" ? "ok"
                          : header.status === "cancelled" ? "muted"
                          : header.progress && header.progress.partial ? "warning" : "danger"
                }
                BusyIndicator {
                    objectName: "anneau-progression"
                    anchors.fill: parent
                    visible: header.status === "queued" || header.status === "running"
                    running: visible
                }
                Text {
                    anchors.centerIn: parent
                    visible: header.status === "running"
                    text: header.progress ? header.progress.progressText : ""
                    textFormat: Text.PlainText
                    font: Theme.uiFont(11.5, 700)
                    color: Theme.ink
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        id: headline
                        objectName: "titre-suivi"
                        // Measured apart: a wrapping text's own implicit width follows its width.
                        width: Math.min(Math.ceil(titleMetrics.advanceWidth) + 1, parent.width)
                        text: header.progress ? header.progress.headline : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.displayFont(20)
                        color: Theme.ink
                        // By id: inside a metrics object, `parent` is not the text.
                        TextMetrics { id: titleMetrics; font: headline.font; text: headline.text }
                    }
                    BuildStatusChip { status: header.status; partial: header.progress ? header.progress.partial : false }
                }
                Text {
                    Layout.fillWidth: true
                    text: header.progress ? header.progress.headlineBody : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(14)
                    color: Theme.inkMuted
                }
                Text {
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: header.progress ? header.progress.timeText : ""
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Theme.uiFont(13)
                    color: Theme.inkMuted
                }
            }
            AppIconView {
                Layout.alignment: Qt.AlignTop
                visible: header.progress ? header.progress.appKnown : false
                name: header.progress ? header.progress.appName : ""
                address: header.progress ? header.progress.iconUrl : ""
                themeColor: header.progress ? header.progress.themeColor : ""
                backgroundColor: header.progress ? header.progress.backgroundColor : ""
                size: 44
            }
        }
        ProgressBar {
            Layout.fillWidth: true
            visible: header.progress ? header.progress.active : false
            indeterminate: header.status !== "running" || (header.progress && header.progress.progress <= 0)
            value: header.progress ? header.progress.progress / 100 : 0
        }
        TextButton {
            objectName: "annuler-compilation"
            Layout.alignment: Qt.AlignRight
            visible: header.progress ? header.progress.active : false
            enabled: header.progress ? !header.progress.cancelling : false
            loading: header.progress ? header.progress.cancelling : false
            textColor: Theme.danger
            text: header.progress && header.progress.cancelling ? header.l10n.storeBuildCancelling : header.l10n.storeBuildCancel
            onClicked: header.cancelRequested()
        }
    }
}
