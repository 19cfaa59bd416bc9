import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// The build's log, folded at first: how many entries, and unfolded the
// lines in the order received, at most 320 px high.
Rectangle {
    id: log
    objectName: "journal"
    property BuildProgressScreenController progress: null
    property bool expanded: false
    readonly property AppLocalizations l10n: L10n.l10n
    implicitHeight: column.implicitHeight + 28
    radius: 20
    color: Theme.surface
    border.color: Theme.line

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10
        AbstractButton {
            objectName: "journal-entete"
            width: parent.width
            implicitHeight: head.implicitHeight + 8
            Accessible.name: log.l10n.storeBuildLog
            Accessible.role: Accessible.Button
            onClicked: log.expanded = !log.expanded
            background: FocusRing { radius: 8 }
            contentItem: Item {}
            // The title block at the start, the chevron at the end edge.
            Item {
                id: head
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: Math.max(titles.implicitHeight, chevron.height)
                ColumnLayout {
                    id: titles
                    anchors.left: parent.left
                    anchors.right: chevron.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text { Layout.fillWidth: true; text: log.l10n.storeBuildLog; textFormat: Text.PlainText; horizontalAlignment: Text.AlignLeft; font: Theme.displayFont(16); color: Theme.ink }
                    Text { objectName: "journal-compte"; Layout.fillWidth: true; text: log.progress ? log.progress.logCount : ""; textFormat: Text.PlainText; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(13); color: Theme.inkMuted }
                }
                TavroIcon {
                    id: chevron
                    objectName: "journal-chevron"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevronDown"; size: 18; color: Theme.inkMuted; rotation: log.expanded ? 180 : 0
                }
            }
        }
        Text {
            objectName: "journal-vide"
            visible: log.expanded && lines.count === 0
            text: log.l10n.storeBuildLogEmpty
            textFormat: Text.PlainText
            font: Theme.uiFont(13.5)
            color: Theme.inkMuted
        }
        Rectangle {
            visible: log.expanded && lines.count > 0
            width: parent.width
            height: Math.min(320, lines.contentHeight + 16)
            radius: 12
            color: Theme.surfaceMuted
            ListView {
                id: lines
                objectName: "journal-lignes"
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                cacheBuffer: 400
                model: log.progress ? log.progress.events : null
                // Time first: a build machine's output left to right in
                // every language, the service's lines in the language's direction.
                delegate: RowLayout {
                    required property string time
                    required property string message
                    required property string level
                    required property bool runner
                    required property bool rightToLeft
                    width: ListView.view.width
                    spacing: 8
                    LayoutMirroring.enabled: rightToLeft
                    LayoutMirroring.childrenInherit: true
                    Text { visible: parent.time !== ""; text: parent.time; textFormat: Text.PlainText; font: Theme.monoFont(12); color: Theme.inkMuted; Layout.alignment: Qt.AlignTop }
                    Text {
                        objectName: "journal-ligne"
                        Layout.fillWidth: true
                        text: parent.message
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        font: parent.runner ? Theme.monoFont(12) : Theme.uiFont(13)
                        color: parent.level === "error" ? Theme.danger : parent.level === "warning" ? Theme.warm : Theme.ink
                    }
                }
            }
        }
    }
}
