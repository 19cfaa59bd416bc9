import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavro.Core
import Tavro.ServerPreview

// The machine's log: every line, selectable, left to right, kept scrolled to
// its end, with a copy button once there are lines.
Rectangle {
    id: root

    property string text: ""
    property bool hasLines: false
    signal copyRequested()

    objectName: "apercu-serveur-journal"
    radius: 8
    color: Theme.surface
    border.color: Theme.line

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            TavroIcon { name: "file"; size: 16; color: Theme.inkMuted }
            Label {
                Layout.fillWidth: true
                text: L10n.l10n.serverPreviewLogTitle
                textFormat: Text.PlainText
                color: Theme.inkMuted
                font: Theme.uiFont(13, 600)
            }
            ToolButton {
                id: copyButton
                objectName: "apercu-serveur-copier-journal"
                visible: root.hasLines
                Accessible.name: L10n.l10n.serverPreviewCopyLog
                PlainToolTip {
                    visible: copyButton.hovered
                    text: L10n.l10n.serverPreviewCopyLog
                }
                contentItem: TavroIcon { name: "copy"; size: 16; color: Theme.ink }
                onClicked: root.copyRequested()
            }
        }
        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            TextEdit {
                id: body
                width: scroller.availableWidth
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.WrapAnywhere
                horizontalAlignment: TextEdit.AlignLeft
                LayoutMirroring.enabled: false
                text: root.text
                color: Theme.ink
                font: Theme.monoFont(12)
                Accessible.name: L10n.l10n.serverPreviewLogTitle
                onTextChanged: Qt.callLater(() => scroller.ScrollBar.vertical.position = 1.0 - scroller.ScrollBar.vertical.size)
            }
        }
    }
}
