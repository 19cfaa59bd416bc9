import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Chat
import Tavro.Core
import Tavro.Creation

// The full-screen creation page over the chat screen: a back button (and
// Escape), the title, and once written the download, copy and publish
// actions, over the workspace's body. It follows the same reply's creation
// while it is written.
FocusScope {
    id: page
    objectName: "previewPage"

    property ChatController chat: null
    /// The page is open.
    property bool active: false
    property string messageKey
    property string file
    property int fileRequest: 0
    signal publishRequested(string messageId)

    readonly property CreationPreviewController workspace: body.workspace
    readonly property bool wide: width >= 600
    readonly property bool finished: workspace.hasCreation && !workspace.writing

    function show(key, path) {
        messageKey = key
        file = path
        ++fileRequest
        active = true
        forceActiveFocus()
    }
    function close() {
        active = false
    }

    visible: active
    Keys.onEscapePressed: page.close()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    // Swallows input meant for the chat below.
    MouseArea { anchors.fill: parent }

    RowLayout {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 6
        anchors.rightMargin: 10
        height: 56
        spacing: 8

        WorkspaceIconButton {
            objectName: "previewBack"
            glyph: "back"
            iconSize: 20
            tip: L10n.l10n.previewBack
            onClicked: page.close()
        }

        CreationTitleLine {
            visible: page.wide
            Layout.fillWidth: true
            workspace: page.workspace
            withStack: true
            fontSize: 16
        }
        ColumnLayout {
            visible: !page.wide
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: page.workspace.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                font: Theme.uiFont(15, 600)
                color: Theme.ink
            }
            RowLayout {
                spacing: 6
                Label {
                    text: page.workspace.versionText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    // Layouts round sizes to whole pixels: rounded down, the text would elide.
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                    font: Theme.uiFont(11.5, 600)
                    color: Theme.inkMuted
                }
                StackLabel {
                    stack: page.workspace.stack
                    dense: true
                }
            }
        }

        OutlinedButton {
            objectName: "telecharger"
            visible: page.finished && page.wide
            implicitHeight: 36
            text: L10n.l10n.downloadZip
            Accessible.name: text
            enabled: !page.workspace.downloading
            onClicked: page.workspace.download(this)
        }
        WorkspaceIconButton {
            objectName: "telecharger-icone"
            visible: page.finished && !page.wide
            glyph: "download"
            tip: L10n.l10n.downloadZip
            busy: page.workspace.downloading
            onClicked: page.workspace.download(this)
        }
        OutlinedButton {
            objectName: "copier-page"
            implicitHeight: 36
            visible: page.finished && page.workspace.browserPreviewed && page.wide
            text: L10n.l10n.copyLabel
            Accessible.name: text
            onClicked: page.workspace.copyPage()
        }
        WorkspaceIconButton {
            objectName: "copier-page-icone"
            visible: page.finished && page.workspace.browserPreviewed && !page.wide
            glyph: "copy"
            tip: L10n.l10n.copyLabel
            onClicked: page.workspace.copyPage()
        }
        StoreBuildButton { workspace: page.workspace; size: CreationViews.pagePublishSize(page.width); inAppBar: true }
        PublishButton {
            visible: page.finished && page.workspace.browserPreviewed
            workspace: page.workspace
            size: CreationViews.pagePublishSize(page.width)
            onPublishRequested: page.publishRequested(page.workspace.messageId)
        }
    }

    CreationPreview {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        panel: false
        chat: page.active ? page.chat : null
        messageKey: page.messageKey
        fileToOpen: page.file
        fileRequest: page.fileRequest
    }
}
