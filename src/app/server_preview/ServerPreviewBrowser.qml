import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.ServerPreview

// A running server preview inside the app: a spinner while the embedded
// browser's readiness is unknown, the page once it is ready, else (or once
// the page failed) a way to open the preview in the system browser.
Item {
    id: root

    /// The preview's address (http or https with a host).
    property url address
    /// Grows each time the person asks for a reload.
    property int reloadCounter: 0

    /// A navigation or a link was refused; the message is for `Notices`.
    signal navigationRefused(string message)
    /// The system browser could not open the preview; the message is for `Notices`.
    signal openFailed(string message)

    readonly property AppLocalizations l10n: L10n.l10n

    ServerPreviewBrowserController {
        id: state
        onOpenFailed: message => root.openFailed(message)
    }

    BusyIndicator {
        objectName: "apercu-serveur-attente"
        anchors.centerIn: parent
        running: visible
        visible: state.readiness === EmbeddedBrowserController.Pending
        Accessible.name: root.l10n.serverPreviewOpenInBrowser
    }

    Loader {
        anchors.fill: parent
        active: state.readiness === EmbeddedBrowserController.Available
        sourceComponent: EmbeddedPage {
            objectName: "apercu-serveur-page"
            address: root.address
            reloadToken: root.reloadCounter
            serverPreview: true
            privateMode: true
            label: root.address.toString()
            onNavigationRefused: (address, message) => root.navigationRefused(message)
            onExternalLinkBlocked: (address, message) => root.navigationRefused(message)
            onFailed: state.pageFailed()
        }
    }

    ColumnLayout {
        objectName: "apercu-serveur-exterieur"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 14
        visible: state.readiness === EmbeddedBrowserController.Unavailable

        TavroIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "arrowUpRight"
            size: 32
            color: Theme.inkMuted
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.inkMuted
            font: Theme.uiFont(14)
            text: root.l10n.serverPreviewBrowserUnavailable
        }

        Button {
            objectName: "apercu-serveur-dehors"
            Layout.alignment: Qt.AlignHCenter
            highlighted: true
            icon.source: ""
            text: root.l10n.serverPreviewOpenInBrowser
            Accessible.name: text
            onClicked: state.openInBrowser(root.address)
            contentItem: RowLayout {
                spacing: 8
                TavroIcon {
                    name: "arrowUpRight"
                    size: 18
                    color: Theme.onAccent
                }
                Label {
                    text: root.l10n.serverPreviewOpenInBrowser
                    textFormat: Text.PlainText
                    color: Theme.onAccent
                    font: Theme.uiFont(14, 600)
                }
            }
        }
    }
}
