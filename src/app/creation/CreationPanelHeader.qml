import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation

// The side panel's header: the kind's icon, title and version, the stack
// and summary, then (once written) download, copy, full screen and publish,
// and always the close button last.
Item {
    id: header

    property CreationPreviewController workspace
    property bool fullScreenAction: true
    signal closeClicked()
    signal fullScreenClicked()
    signal publishRequested()

    readonly property bool finished: workspace && workspace.hasCreation && !workspace.writing
    implicitHeight: 56

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        spacing: 10

        Rectangle {
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: 9
            color: Theme.accentSoft
            CreationKindIcon {
                anchors.centerIn: parent
                glyph: header.workspace ? header.workspace.kindGlyph : "globe"
                baseSize: 18
                color: Theme.accent
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            CreationTitleLine {
                Layout.fillWidth: true
                workspace: header.workspace
                fontSize: 14.5
            }
            StackLabeled {
                Layout.fillWidth: true
                stack: header.workspace ? header.workspace.stack : ""
                text: header.workspace ? header.workspace.meta : ""
                font: Theme.uiFont(12.5)
            }
        }

        WorkspaceIconButton {
            objectName: "telecharger"
            visible: header.finished
            glyph: "download"
            tip: L10n.l10n.downloadZip
            busy: header.workspace && header.workspace.downloading
            onClicked: header.workspace.download(this)
        }
        WorkspaceIconButton {
            objectName: "copier-page"
            visible: header.finished && header.workspace.browserPreviewed
            glyph: "copy"
            tip: L10n.l10n.copyLabel
            onClicked: header.workspace.copyPage()
        }
        WorkspaceIconButton {
            objectName: "plein-ecran"
            visible: header.finished && header.fullScreenAction
            glyph: "arrowUpRight"
            tip: L10n.l10n.previewFullScreen
            onClicked: header.fullScreenClicked()
        }
        StoreBuildButton { workspace: header.workspace; size: CreationViews.panelPublishSize(header.width) }
        PublishButton {
            visible: header.finished && header.workspace.browserPreviewed
            workspace: header.workspace
            size: CreationViews.panelPublishSize(header.width)
            onPublishRequested: header.publishRequested()
        }
        WorkspaceIconButton {
            objectName: "fermer-apercu"
            glyph: "close"
            tip: L10n.l10n.previewClose
            onClicked: header.closeClicked()
        }
    }
}
