import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.Creation
import Tavro.ServerPreview

// The Preview tab: the server preview pane for stacks that need a server;
// a waiting note while the code is written; the page in its device frame;
// a spinner while the embedded browser's readiness is unknown; else the way
// out to the system browser.
Item {
    id: area
    objectName: "zone-apercu"

    property CreationPreviewController workspace
    readonly property bool server: workspace && workspace.serverPreviewAvailable

    Loader {
        anchors.fill: parent
        active: area.server
        sourceComponent: ServerPreviewPane {
            controller: area.workspace.serverPreview
            conversationId: area.workspace.conversationId
            messageId: area.workspace.messageId
            writing: area.workspace.writing
        }
    }

    ColumnLayout {
        objectName: "apercu-en-attente"
        visible: !area.server && area.workspace && area.workspace.writing
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: parent.visible; Layout.preferredWidth: 22; Layout.preferredHeight: 22 }
        Label {
            Layout.fillWidth: true
            text: L10n.l10n.workspacePreviewPending
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(14)
            color: Theme.inkMuted
        }
    }

    DeviceFrame {
        objectName: "cadre-apercu"
        anchors.fill: parent
        visible: !area.server && area.workspace && !area.workspace.writing && area.workspace.pageShown
        frameWidth: area.workspace ? CreationViews.frameWidth(area.workspace.device) : 0

        Loader {
            anchors.fill: parent
            // Made once a page can show, then kept: its state survives tab switches.
            active: area.workspace && area.workspace.pageShown
            sourceComponent: EmbeddedPage {
                objectName: "apercu-webview2"
                document: area.workspace.document
                reloadToken: area.workspace.reloadToken
                privateMode: true
                label: area.workspace.title
                onNavigationRefused: area.workspace.linkRefused()
                onExternalLinkBlocked: area.workspace.linkRefused()
                onFailed: area.workspace.pageFailed()
            }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !area.server && area.workspace && !area.workspace.writing && area.workspace.browserPreviewed
                 && area.workspace.readiness === CreationPreviewController.Unknown
        running: visible
    }

    ColumnLayout {
        objectName: "apercu-navigateur"
        visible: !area.server && area.workspace && !area.workspace.writing && area.workspace.browserPreviewed
                 && area.workspace.readiness === CreationPreviewController.Unavailable
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        TavroIcon { Layout.alignment: Qt.AlignHCenter; name: "arrowUpRight"; size: 28; color: Theme.inkMuted }
        Label {
            Layout.fillWidth: true
            text: L10n.l10n.workspaceBrowserPreview
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Theme.uiFont(14)
            color: Theme.ink
        }
        Button {
            objectName: "ouvrir-navigateur"
            Layout.alignment: Qt.AlignHCenter
            highlighted: true
            text: L10n.l10n.previewOpenInBrowser
            Accessible.name: text
            onClicked: area.workspace.openInBrowser()
            FocusRing { }
        }
    }
}
