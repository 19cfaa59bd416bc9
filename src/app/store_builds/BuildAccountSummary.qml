import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.StoreBuilds

// One store's accounts on the hub: how many, and a pill for their state
// (or a plus when none); a tap opens the accounts screen.
AbstractButton {
    id: summaryCard
    objectName: "resume-compte-" + kind
    property string kind
    /// {count, pill, tone}.
    property var summary: ({})
    signal opened()
    readonly property AppLocalizations l10n: L10n.l10n

    Accessible.name: header.text + ", " + (summary.count || "")
    Accessible.role: Accessible.Button
    implicitHeight: row.implicitHeight + 32
    onClicked: opened()
    background: Rectangle {
        radius: 18
        color: summaryCard.hovered ? Theme.surfaceMuted : Theme.surface
        border.color: Theme.line
        FocusRing { radius: 21 }
    }
    contentItem: Item {}

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        BuildBadgeIcon { icon: summaryCard.kind === "apple" ? "phone" : "app"; size: 36; tone: "muted" }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                id: header
                Layout.fillWidth: true
                text: summaryCard.kind === "apple" ? summaryCard.l10n.storeBuildAppleSection : summaryCard.l10n.storeBuildGoogleSection
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14.5, 600)
                color: Theme.ink
            }
            Text {
                Layout.fillWidth: true
                text: summaryCard.summary.count || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
        }
        BuildPill {
            visible: (summaryCard.summary.pill || "") !== ""
            text: summaryCard.summary.pill || ""
            tone: summaryCard.summary.tone || "muted"
        }
        TavroIcon {
            visible: (summaryCard.summary.pill || "") === ""
            name: "plus"
            size: 20
            color: Theme.accentInk
        }
    }
}
