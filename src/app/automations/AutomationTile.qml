import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Automations
import Tavro.Core

// One task of the tasks screen: title, schedule, status pills, next and last
// run and the last result's beginning. A tap edits; the menu button, a long
// press or a secondary click open its menu.
ItemDelegate {
    id: tile

    property string automationId
    property string title
    property string summary
    property string statusLabel
    property bool statusHighlighted: false
    property bool dimmed: false
    property bool reminder: false
    property string nextRun
    property string lastRun
    property bool lastRunProblem: false
    property string excerpt
    /// Its menu is asked for: at the point (x, y) of `anchor`, or under
    /// `anchor` (the options button) when x is NaN.
    signal menuRequested(Item anchor, real x, real y)

    readonly property AppLocalizations l10n: L10n.l10n

    objectName: "tache-" + automationId
    opacity: dimmed ? 0.7 : 1
    padding: 16
    Accessible.name: title + ", " + statusLabel
    onPressAndHold: tile.menuRequested(optionsButton, NaN, NaN)

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => tile.menuRequested(tile, eventPoint.position.x, eventPoint.position.y)
    }

    background: Rectangle {
        radius: 16
        color: Theme.surface
        border.color: Theme.line
        border.width: 1
        FocusRing { control: tile; anchors.fill: parent }
    }

    contentItem: RowLayout {
        spacing: 8
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(15, 600)
                color: Theme.ink
            }
            Text {
                Layout.fillWidth: true
                text: tile.summary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.inkMuted
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                AutomationPill { objectName: "tache-statut"; label: tile.statusLabel; highlighted: tile.statusHighlighted }
                AutomationPill { visible: tile.reminder; label: tile.l10n.automationReminderBadge; highlighted: false }
            }
            Text {
                Layout.fillWidth: true
                visible: tile.nextRun !== ""
                text: tile.nextRun
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12)
                color: Theme.inkMuted
            }
            Text {
                Layout.fillWidth: true
                visible: tile.lastRun !== ""
                text: tile.lastRun
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12)
                color: tile.lastRunProblem ? Theme.danger : Theme.inkMuted
            }
            Text {
                Layout.fillWidth: true
                visible: tile.excerpt !== ""
                text: tile.excerpt
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(13)
                color: Theme.ink
                opacity: 0.8
            }
        }
        ToolButton {
            id: optionsButton
            objectName: "tache-menu-" + tile.automationId
            Layout.alignment: Qt.AlignTop
            Accessible.name: tile.l10n.messageOptions
            onClicked: tile.menuRequested(optionsButton, NaN, NaN)
            TavroIcon { anchors.centerIn: parent; name: "more"; size: 18; color: Theme.inkMuted }
            PlainToolTip { visible: parent.hovered; text: tile.l10n.messageOptions }
            FocusRing { control: parent }
        }
    }
}
