import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.ServerPreview

// A project that needs a server, run for real on a temporary machine of the
// service: the invitation, the start-up with its log, the running page under
// its toolbar, and the refused, failed and stopped views. Everything it shows
// comes from ServerPreviewPaneController.
Item {
    id: root

    property ServerPreviewController controller
    property string conversationId: ""
    property string messageId: ""
    property bool writing: false
    readonly property alias state: pane
    readonly property AppLocalizations l10n: L10n.l10n

    ServerPreviewPaneController {
        id: pane
        controller: root.controller
        conversationId: root.conversationId
        messageId: root.messageId
        writing: root.writing
        shown: root.visible
        // The window shown and not minimised; keyboard focus does not count.
        foreground: root.Window.window !== null && root.Window.window.visibility !== Window.Minimized
                    && root.Window.window.visibility !== Window.Hidden
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (pane.view) {
            case ServerPreviewPaneController.Pending: return pendingView
            case ServerPreviewPaneController.Invitation: return invitationView
            case ServerPreviewPaneController.Machine: return machineView
            case ServerPreviewPaneController.Starting: return startingView
            case ServerPreviewPaneController.Live: return liveView
            case ServerPreviewPaneController.Failed: return failedView
            case ServerPreviewPaneController.Stopped: return stoppedView
            default: return refusedView
            }
        }
    }

    component Message: Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: Theme.inkMuted
        font: Theme.uiFont(14)
    }

    component Notice: ScrollView {
        id: notice
        property string key
        property string icon
        property string title
        property string message
        default property alias button: buttonSlot.data
        objectName: key
        contentWidth: availableWidth
        ColumnLayout {
            width: notice.availableWidth
            spacing: 12
            Item { Layout.preferredHeight: 40 }
            TavroIcon { Layout.alignment: Qt.AlignHCenter; name: notice.icon; size: 32; color: Theme.inkMuted }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: notice.title
                color: Theme.ink
                font: Theme.uiFont(17, 600)
            }
            Message {
                objectName: "apercu-serveur-message"
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                text: notice.message
            }
            Item { id: buttonSlot; Layout.alignment: Qt.AlignHCenter; implicitWidth: childrenRect.width; implicitHeight: childrenRect.height }
        }
    }

    component Banners: ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        ServerPreviewBanner {
            objectName: "apercu-serveur-ecriture"
            visible: root.writing
            icon: "pen"
            text: root.l10n.serverPreviewWriting
        }
        ServerPreviewBanner {
            objectName: "apercu-serveur-echec-action"
            visible: pane.actionErrorText !== ""
            icon: "info"
            tint: Theme.danger
            text: pane.actionErrorText
            Button {
                flat: true
                text: root.l10n.retry
                enabled: !pane.busy
                Accessible.name: text
                onClicked: pane.retryAction()
            }
            ToolButton {
                id: closeButton
                Accessible.name: root.l10n.close
                PlainToolTip {
                    visible: closeButton.hovered
                    text: root.l10n.close
                }
                contentItem: TavroIcon { name: "close"; size: 16; color: Theme.ink }
                onClicked: pane.dismissError()
            }
        }
    }

    component StopButton: ToolButton {
        id: stopButton
        objectName: "apercu-serveur-arreter"
        Accessible.name: root.l10n.serverPreviewStop
        PlainToolTip {
            visible: stopButton.hovered
            text: root.l10n.serverPreviewStop
        }
        contentItem: TavroIcon { name: "stop"; size: 18; color: Theme.ink }
        onClicked: pane.stop()
    }

    Component {
        id: pendingView
        ColumnLayout {
            objectName: "apercu-serveur-attente"
            Message { Layout.margins: 32; text: root.l10n.serverPreviewPending }
        }
    }

    Component {
        id: invitationView
        Notice {
            key: "apercu-serveur-invitation"
            icon: "sparkle"
            title: root.l10n.serverPreviewIdleTitle
            message: root.l10n.serverPreviewIdleBody
            Button {
                objectName: "apercu-serveur-lancer"
                highlighted: true
                enabled: pane.canLaunch
                text: root.l10n.serverPreviewLaunch
                Accessible.name: text
                onClicked: pane.launch()
            }
        }
    }

    Component {
        id: machineView
        ColumnLayout {
            objectName: "apercu-serveur-machine"
            Item { Layout.fillHeight: true }
            BusyIndicator { Layout.alignment: Qt.AlignHCenter; running: true; Accessible.name: root.l10n.serverPreviewLaunching }
            Message { text: root.l10n.serverPreviewLaunching }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: startingView
        ColumnLayout {
            objectName: "apercu-serveur-demarrage"
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                Layout.bottomMargin: 0
                BusyIndicator { running: true; Layout.preferredWidth: 24; Layout.preferredHeight: 24; Accessible.name: pane.stepText }
                Label {
                    objectName: "apercu-serveur-etape"
                    Layout.fillWidth: true
                    text: pane.stepText
                    textFormat: Text.PlainText
                    color: Theme.ink
                    font: Theme.uiFont(15, 600)
                }
                Button {
                    objectName: "apercu-serveur-arreter"
                    flat: true
                    text: root.l10n.serverPreviewStop
                    Accessible.name: text
                    onClicked: pane.stop()
                }
            }
            Message {
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                horizontalAlignment: Text.AlignLeft
                text: root.l10n.serverPreviewSlowNote
            }
            Banners { Layout.leftMargin: 16; Layout.rightMargin: 16 }
            ServerPreviewLog {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 220
                Layout.margins: 16
                text: pane.logText
                hasLines: pane.hasLog
                onCopyRequested: pane.copyLog()
            }
        }
    }

    Component {
        id: liveView
        ColumnLayout {
            objectName: "apercu-serveur-pret"
            spacing: 0
            Rectangle {
                id: toolbar
                Layout.fillWidth: true
                implicitHeight: 44
                color: Theme.background
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.line }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 4
                    spacing: 6
                    TavroIcon { name: pane.modeKey === "web" ? "globe" : pane.modeKey === "terminal" ? "server" : "app"; size: 18; color: Theme.inkMuted }
                    Label {
                        objectName: "apercu-serveur-mode"
                        text: pane.modeTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.maximumWidth: toolbar.width / 3
                        color: Theme.ink
                        font: Theme.uiFont(13, 600)
                    }
                    Label {
                        objectName: "apercu-serveur-minutes"
                        visible: pane.showsUsage(toolbar.width)
                        text: pane.usageText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.maximumWidth: toolbar.width / 3
                        color: Theme.inkMuted
                        font: Theme.uiFont(12)
                    }
                    Item { Layout.fillWidth: true }
                    ToolButton {
                        id: reloadButton
                        objectName: "apercu-serveur-recharger"
                        Accessible.name: root.l10n.updateReload
                        PlainToolTip {
                            visible: reloadButton.hovered
                            text: root.l10n.updateReload
                        }
                        contentItem: TavroIcon { name: "retry"; size: 18; color: Theme.ink }
                        onClicked: pane.reload()
                    }
                    ToolButton {
                        id: openButton
                        objectName: "apercu-serveur-navigateur"
                        Accessible.name: root.l10n.serverPreviewOpenInBrowser
                        PlainToolTip {
                            visible: openButton.hovered
                            text: root.l10n.serverPreviewOpenInBrowser
                        }
                        contentItem: TavroIcon { name: "arrowUpRight"; size: 18; color: Theme.ink }
                        onClicked: pane.openInBrowser()
                    }
                    ToolButton {
                        id: restartButton
                        objectName: "apercu-serveur-redemarrer"
                        enabled: !pane.busy
                        opacity: enabled ? 1 : 0.4
                        Accessible.name: root.l10n.serverPreviewRestart
                        PlainToolTip {
                            visible: restartButton.hovered
                            text: root.l10n.serverPreviewRestart
                        }
                        contentItem: TavroIcon { name: "settings"; size: 18; color: Theme.ink }
                        onClicked: pane.restart()
                    }
                    StopButton {}
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 8
                spacing: 6
                visible: pane.hintText !== "" || pane.updateText !== "" || root.writing || pane.actionErrorText !== "" || pane.warningTexts.length > 0
                Message { visible: pane.hintText !== ""; horizontalAlignment: Text.AlignLeft; font: Theme.uiFont(12); text: pane.hintText }
                ServerPreviewBanner {
                    objectName: "apercu-serveur-mise-a-jour"
                    visible: pane.updateText !== ""
                    spinning: true
                    text: pane.updateText
                }
                Banners {}
                Repeater {
                    model: pane.warningTexts
                    delegate: ServerPreviewBanner {
                        required property string modelData
                        icon: "info"
                        tint: Theme.warm
                        text: modelData
                    }
                }
            }
            Loader {
                objectName: "apercu-serveur-page-" + pane.url
                Layout.fillWidth: true
                Layout.fillHeight: true
                // Nothing is embedded while the pane is off screen.
                active: root.visible
                sourceComponent: ServerPreviewBrowser {
                    address: pane.url
                    reloadCounter: pane.reloadCount
                    onNavigationRefused: message => Notices.inform(message)
                    onOpenFailed: message => Notices.inform(message)
                }
            }
        }
    }

    Component {
        id: failedView
        ScrollView {
            id: failedScroll
            objectName: "apercu-serveur-echec"
            contentWidth: availableWidth
            ColumnLayout {
                width: failedScroll.availableWidth
                spacing: 12
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 12
                    TavroIcon { Layout.alignment: Qt.AlignTop; name: "info"; size: 24; color: Theme.danger }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label { text: root.l10n.serverPreviewFailedTitle; textFormat: Text.PlainText; color: Theme.ink; font: Theme.uiFont(16, 600); Layout.fillWidth: true; wrapMode: Text.Wrap }
                        Label { objectName: "apercu-serveur-erreur"; text: pane.messageText; textFormat: Text.PlainText; color: Theme.ink; font: Theme.uiFont(14); Layout.fillWidth: true; wrapMode: Text.Wrap }
                        Label {
                            visible: pane.errorDetail !== ""
                            text: pane.errorDetail
                            textFormat: Text.PlainText
                            LayoutMirroring.enabled: false
                            horizontalAlignment: Text.AlignLeft
                            color: Theme.inkMuted
                            font: Theme.monoFont(12)
                        }
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 8
                    Button {
                        objectName: "apercu-serveur-redemarrer"
                        highlighted: true
                        enabled: !pane.restarting
                        text: root.l10n.serverPreviewRestart
                        Accessible.name: text
                        onClicked: pane.restart()
                    }
                    Button {
                        objectName: "apercu-serveur-arreter"
                        text: root.l10n.serverPreviewStop
                        Accessible.name: text
                        onClicked: pane.stop()
                    }
                }
                Message { Layout.leftMargin: 16; Layout.rightMargin: 16; horizontalAlignment: Text.AlignLeft; text: root.l10n.serverPreviewFixHint }
                Banners { Layout.leftMargin: 16; Layout.rightMargin: 16 }
                ServerPreviewLog {
                    visible: pane.hasLog
                    Layout.fillWidth: true
                    Layout.preferredHeight: 220
                    Layout.margins: 16
                    text: pane.logText
                    hasLines: pane.hasLog
                    onCopyRequested: pane.copyLog()
                }
            }
        }
    }

    Component {
        id: stoppedView
        Notice {
            key: "apercu-serveur-arrete"
            icon: "stop"
            title: root.l10n.serverPreviewStoppedTitle
            message: pane.messageText
            Button {
                objectName: "apercu-serveur-relancer"
                highlighted: true
                enabled: pane.canRelaunch
                text: root.l10n.serverPreviewRelaunch
                Accessible.name: text
                onClicked: pane.launch()
            }
        }
    }

    Component {
        id: refusedView
        Notice {
            key: "apercu-serveur-refus"
            icon: "info"
            title: root.l10n.serverPreviewRefusedTitle
            message: pane.messageText
            Button {
                objectName: "apercu-serveur-reessayer"
                visible: pane.canRetryRefusal
                highlighted: true
                enabled: pane.canLaunch
                text: root.l10n.retry
                Accessible.name: text
                onClicked: pane.launch()
            }
        }
    }
}
