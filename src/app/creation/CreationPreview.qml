import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Creation

// The workspace of one creation: the side panel (with a close action) or the
// full-screen page's body; a header, the tabs, and the three areas stacked
// preview, code, files, all kept built so switching keeps the page alive.
Rectangle {
    id: root

    property ChatController chat: null
    /// The local key of the reply whose creation is shown.
    property string messageKey
    property string fileToOpen
    property int fileRequest: 0
    /// The side panel's layout (with its close action); else the page's body.
    property bool panel: true
    /// The panel offers its full-screen button.
    property bool fullScreenAction: true
    readonly property alias workspace: ws

    signal closeClicked()
    signal fullScreenClicked()
    /// The publishing flow's seam: publish this reply's creation.
    signal publishRequested(string messageId)

    color: Theme.background

    CreationPreviewController {
        id: ws
        objectName: "espace-creation"
        chat: root.chat
        messageKey: root.messageKey
        fileToOpen: root.fileToOpen
        fileRequest: root.fileRequest
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CreationPanelHeader {
            visible: root.panel
            Layout.fillWidth: true
            workspace: ws
            fullScreenAction: root.fullScreenAction
            onCloseClicked: root.closeClicked()
            onFullScreenClicked: root.fullScreenClicked()
            onPublishRequested: root.publishRequested(ws.messageId)
        }

        Rectangle {
            visible: root.panel
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.line
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 12
            spacing: 10

            CreationToolbar {
                Layout.fillWidth: true
                workspace: ws
            }

            RunInstructionsCard {
                visible: ws.hasCreation && !ws.writing && !ws.browserPreviewed
                Layout.fillWidth: true
                workspace: ws
                onDownloadClicked: (anchor) => ws.download(anchor)
            }

            // The three areas, each shown by its own tab value.
            Rectangle {
                objectName: "zone"
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: 12
                color: Theme.surface
                border.width: 1
                border.color: Theme.line
                clip: true

                CreationPreviewArea {
                    anchors.fill: parent
                    anchors.margins: 1
                    visible: ws.shownTab === CreationPreviewController.Preview
                    workspace: ws
                }
                CreationCodeArea {
                    anchors.fill: parent
                    anchors.margins: 1
                    visible: ws.shownTab === CreationPreviewController.Code
                    workspace: ws
                }
                CreationFilesArea {
                    anchors.fill: parent
                    anchors.margins: 1
                    visible: ws.shownTab === CreationPreviewController.Files
                    workspace: ws
                }
            }
        }
    }
}
