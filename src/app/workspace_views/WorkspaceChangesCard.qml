import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.WorkspaceViews

// One proposal of file changes: its rows with their states, and while a
// change is pending "Decline" and "Apply all". A row opens its diff.
Rectangle {
    id: card
    objectName: "modifications-" + proposalId

    property WorkspaceLinks links: null
    /// The account is a guest's: no change is offered.
    property bool guest: false
    property MessageRow row
    required property string proposalId
    readonly property alias changes: changes
    readonly property AppLocalizations l10n: L10n.l10n
    /// Asks the window to show the diff of one change.
    signal openDiff(string messageKey, string proposalId, string changeId)
    signal unsupported()

    function mix(from, to, amount) {
        return Qt.rgba(from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
                       from.b + (to.b - from.b) * amount, 1)
    }

    implicitHeight: column.implicitHeight + 2
    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: changes.pending ? mix(Theme.line, Theme.accent, 0.35) : Theme.line

    WorkspaceChangesController {
        id: changes
        links: card.links
        guest: card.guest
        row: card.row
        proposalId: card.proposalId
        onUnsupportedRequested: card.unsupported()
    }

    ColumnLayout {
        id: column
        x: 1
        y: 1
        width: card.width - 2
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 10
            Rectangle {
                implicitWidth: 30
                implicitHeight: 30
                radius: 9
                color: Theme.accentSoft
                TavroIcon { anchors.centerIn: parent; name: "pen"; size: 15; color: Theme.accentInk }
            }
            ColumnLayout {
                spacing: 1
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: changes.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.uiFont(14, 600)
                    color: Theme.ink
                }
                Text {
                    text: changes.countText
                    textFormat: Text.PlainText
                    font: Theme.uiFont(12.5)
                    color: Theme.inkMuted
                }
            }
        }

        Repeater {
            model: changes.rows
            delegate: ColumnLayout {
                id: entry
                required property string changeId
                required property string path
                required property string glyph
                required property int action
                required property string badge
                required property string status
                required property bool canUndo
                required property string viewLabel
                Layout.fillWidth: true
                spacing: 0
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
                ChangeRow {
                    Layout.fillWidth: true
                    changeId: entry.changeId
                    path: entry.path
                    glyph: entry.glyph
                    kind: entry.action
                    badge: entry.badge
                    status: entry.status
                    canUndo: entry.canUndo
                    viewLabel: entry.viewLabel
                    busy: changes.busy
                    offered: changes.offered
                    onOpen: card.openDiff(changes.messageKey, card.proposalId, entry.changeId)
                    onApply: changes.apply(entry.changeId)
                    onUndo: changes.undo(entry.changeId)
                }
            }
        }

        Rectangle {
            visible: footer.visible
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.line
        }
        RowLayout {
            id: footer
            visible: changes.pending && changes.offered
            Layout.fillWidth: true
            Layout.margins: 10
            spacing: 8
            Item { Layout.fillWidth: true }
            BusyIndicator {
                visible: changes.busy
                running: visible
                implicitWidth: 16
                implicitHeight: 16
            }
            TextButton {
                objectName: "refuser-" + card.proposalId
                text: card.l10n.workspaceRejectAll
                enabled: !changes.busy
                onClicked: changes.rejectAll()
            }
            PrimaryButton {
                objectName: "tout-appliquer-" + card.proposalId
                implicitHeight: 36
                leftPadding: 16
                rightPadding: 16
                text: card.l10n.workspaceApplyAll
                enabled: !changes.busy
                onClicked: changes.applyAll()
            }
        }
    }
}
