import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.WorkspaceViews

// The comparison of one proposed change with the file on disk: header,
// counts and notes, the lines, and Apply or the change's status.
Rectangle {
    id: pane
    objectName: "comparaison"

    property WorkspaceLinks links: null
    /// The account is a guest's: no change is offered.
    property bool guest: false
    property MessageListModel messages: null
    property string messageKey
    property string proposalId
    property string changeId
    /// In a dialog: a header with a close button; else an app bar with back.
    property bool asDialog: true
    readonly property alias diff: diff
    readonly property AppLocalizations l10n: L10n.l10n
    signal closeRequested()
    signal unsupported()

    color: Theme.surface

    WorkspaceDiffController {
        id: diff
        links: pane.links
        messages: pane.messages
        guest: pane.guest
        messageKey: pane.messageKey
        proposalId: pane.proposalId
        changeId: pane.changeId
        onUnsupportedRequested: pane.unsupported()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: diff.found

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 10
            ToolButton {
                visible: !pane.asDialog
                objectName: "comparaison-retour"
                Accessible.name: pane.l10n.close
                contentItem: TavroIcon { name: "back"; size: 18; color: Theme.ink }
                onClicked: pane.closeRequested()
            }
            TavroIcon {
                visible: pane.asDialog
                name: diff.glyph
                size: 18
                color: Theme.accentInk
            }
            Text {
                Layout.fillWidth: true
                text: ShownNames.of(diff.path)
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                maximumLineCount: pane.asDialog ? 2 : 1
                elide: Text.ElideRight
                font.family: Theme.monoFont(13.5).family
                font.pointSize: Theme.monoFont(13.5).pointSize
                font.weight: Font.DemiBold
                color: Theme.ink
                horizontalAlignment: Text.AlignLeft
                LayoutMirroring.enabled: false
            }
            ChangeBadge {
                action: diff.action
                text: diff.badge
            }
            ToolButton {
                id: closeButton
                visible: pane.asDialog
                objectName: "comparaison-fermer"
                Accessible.name: pane.l10n.close
                PlainToolTip {
                    visible: closeButton.hovered
                    text: pane.l10n.close
                }
                contentItem: TavroIcon { name: "close"; size: 16; color: Theme.inkMuted }
                onClicked: pane.closeRequested()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                running: diff.loading
                visible: running
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                visible: !diff.loading

                Flow {
                    Layout.fillWidth: true
                    spacing: 10
                    Row {
                        objectName: "comparaison-stats"
                        spacing: 8
                        LayoutMirroring.enabled: false
                        Accessible.role: Accessible.StaticText
                        Accessible.name: diff.statsLabel
                        Text {
                            text: "+" + diff.added
                            font.family: Theme.monoFont(12.5).family
                            font.pointSize: Theme.monoFont(12.5).pointSize
                            font.weight: Font.DemiBold
                            color: Theme.success
                        }
                        Text {
                            text: "−" + diff.removed
                            font.family: Theme.monoFont(12.5).family
                            font.pointSize: Theme.monoFont(12.5).pointSize
                            font.weight: Font.DemiBold
                            color: Theme.danger
                        }
                    }
                    Repeater {
                        model: diff.notes
                        delegate: Text {
                            required property string modelData
                            text: modelData
                            textFormat: Text.PlainText
                            font: Theme.uiFont(12.5)
                            color: Theme.inkMuted
                        }
                    }
                }
                DiffLines {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    lines: diff.lines
                    gutterWidth: diff.gutterWidth
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 10
            Item { Layout.fillWidth: true }
            ChangeStatus {
                visible: diff.showsStatus
                changeId: pane.changeId
                status: diff.status
                offered: false
                canUndo: false
            }
            Button {
                objectName: "comparaison-annuler"
                visible: diff.showsStatus && diff.status === "applied" && diff.canUndo
                flat: true
                enabled: !diff.busy
                text: pane.l10n.workspaceUndo
                Accessible.name: text
                onClicked: diff.undo()
            }
            Button {
                objectName: "comparaison-appliquer"
                visible: !diff.showsStatus
                highlighted: true
                enabled: !diff.busy
                text: pane.l10n.workspaceApply
                font: Theme.uiFont(13.5, 600)
                Accessible.name: text
                onClicked: diff.apply()
            }
        }
    }
}
