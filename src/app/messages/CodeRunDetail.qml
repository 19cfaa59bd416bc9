import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Messages

// One code run: its title or language, the code with a copy button, then
// its output (or the running line while the reply streams).
Column {
    id: run
    objectName: "code-execute-" + runId

    required property string runId
    required property string heading
    required property string code
    required property bool running
    required property bool failed
    required property string outputLabel
    required property string output
    readonly property AppLocalizations l10n: L10n.l10n
    signal copy(string runId)

    spacing: 0

    // Left to right whatever the interface's direction, like the code.
    Item {
        width: run.width
        implicitHeight: Math.max(headingText.implicitHeight, copyButton.visible ? copyButton.implicitHeight : 0)
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        Text {
            id: headingText
            width: parent.width - (copyButton.visible ? copyButton.width + 4 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: run.heading
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.uiFont(12, 600)
            color: Theme.inkMuted
            horizontalAlignment: Text.AlignLeft
        }
        ToolButton {
            id: copyButton
            objectName: "code-execute-copier-" + run.runId
            visible: run.code !== ""
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            padding: 4
            icon.width: 15
            icon.height: 15
            Accessible.name: run.l10n.codeRunCopy
            PlainToolTip {
                visible: copyButton.hovered
                text: run.l10n.codeRunCopy
            }
            contentItem: TavroIcon { name: "copy"; size: 15; color: Theme.inkMuted }
            onClicked: run.copy(run.runId)
            FocusRing { }
        }
    }
    CodeRunBlock {
        width: run.width
        text: run.code
        textColor: Theme.ink
        maxHeight: 260
    }
    Item { width: 1; height: 8 }
    Text {
        visible: run.running
        text: run.l10n.codeRunsRunning
        font: Theme.uiFont(12)
        color: Theme.inkMuted
    }
    Text {
        visible: !run.running
        text: run.outputLabel
        textFormat: Text.PlainText
        font: Theme.uiFont(12)
        color: run.failed ? Theme.danger : Theme.inkMuted
        bottomPadding: 4
    }
    CodeRunBlock {
        visible: !run.running && run.output !== ""
        width: run.width
        text: run.output
        textColor: run.failed ? Theme.danger : Theme.ink
        maxHeight: 220
    }
    Text {
        visible: !run.running && run.output === ""
        text: run.l10n.codeRunNoOutput
        font: Theme.uiFont(12)
        color: Theme.inkMuted
    }
}
