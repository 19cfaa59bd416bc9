import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation

// How to run a project that has no preview inside the program: where it
// runs, the download, and the commands to copy (shown, never run here).
// Open at first unless a server preview is offered; then the person decides.
Rectangle {
    id: card
    objectName: "instructions-lancement"

    property CreationPreviewController workspace
    property bool open: workspace ? !workspace.serverPreviewAvailable : true
    signal downloadClicked(Item anchor)

    Component.onCompleted: open = open  // decided once, at the first build
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TavroIcon { name: "terminal"; size: 18; color: Theme.accent }
            Label {
                Layout.fillWidth: true
                text: card.workspace ? card.workspace.runTitle : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(14, 600)
                color: Theme.ink
            }
            WorkspaceIconButton {
                objectName: "instructions-replier"
                glyph: card.open ? "up" : "chevronDown"
                tip: card.open ? L10n.l10n.stackRunHide : L10n.l10n.stackRunShow
                onClicked: card.open = !card.open
            }
        }

        Label {
            visible: card.open
            Layout.fillWidth: true
            text: card.workspace ? card.workspace.runIntro : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(13)
            color: Theme.inkMuted
        }

        Button {
            id: download
            objectName: "instructions-telecharger"
            highlighted: true
            enabled: card.workspace && !card.workspace.downloading
            text: L10n.l10n.downloadZip
            Accessible.name: text
            icon.width: 0
            leftPadding: 14
            rightPadding: 14
            onClicked: card.downloadClicked(download)
            contentItem: RowLayout {
                spacing: 8
                BusyIndicator {
                    visible: card.workspace && card.workspace.downloading
                    running: visible
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                }
                TavroIcon {
                    visible: !(card.workspace && card.workspace.downloading)
                    name: "download"
                    size: 16
                    color: Theme.onAccent
                }
                Label {
                    text: download.text
                    textFormat: Text.PlainText
                    font: Theme.uiFont(13, 600)
                    color: Theme.onAccent
                }
            }
            FocusRing { }
        }

        Repeater {
            model: card.open && card.workspace ? card.workspace.runCommands : []
            Rectangle {
                id: command
                required property string modelData
                objectName: "commande-" + modelData
                Layout.fillWidth: true
                implicitHeight: 38
                radius: 8
                color: Theme.surfaceMuted
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                Flickable {
                    anchors.left: parent.left
                    anchors.right: copy.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    height: commandText.implicitHeight
                    contentWidth: commandText.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    TextEdit {
                        id: commandText
                        text: command.modelData
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        font: Theme.monoFont(12.5)
                        color: Theme.ink
                    }
                }
                WorkspaceIconButton {
                    id: copy
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "copy"
                    iconSize: 16
                    tip: L10n.l10n.stackCopyCommand
                    onClicked: CreationViews.copyCommand(command.modelData)
                }
            }
        }

        RowLayout {
            visible: card.open && card.workspace && card.workspace.runStoreHint
            Layout.fillWidth: true
            spacing: 8
            TavroIcon { name: "rocket"; size: 16; color: Theme.accent }
            Label {
                Layout.fillWidth: true
                text: L10n.l10n.stackRunTavroBuild
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(12.5)
                color: Theme.inkMuted
            }
        }
    }
}
