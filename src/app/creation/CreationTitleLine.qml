import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Creation

// The creation's title in one line, then its version chip when 48 px more
// than the chip's text remain, then, when asked and there is room too, the
// stack label.
Item {
    id: line

    property CreationPreviewController workspace
    property bool withStack: false
    property real fontSize: 15

    readonly property real versionWidth: Math.ceil(versionMetrics.advanceWidth)
    readonly property bool chipShown: width >= versionWidth + 48
    readonly property bool stackShown: withStack && chipShown && width >= versionWidth + 48 + 6 + stack.measuredWidth

    implicitHeight: Math.max(title.implicitHeight, 24)

    TextMetrics {
        id: versionMetrics
        font: chipText.font
        text: chipText.text
    }

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Label {
            id: title
            width: Math.min(implicitWidth, line.width - (line.chipShown ? chip.width + 8 : 0)
                            - (line.stackShown ? stack.width + 6 : 0))
            text: line.workspace ? line.workspace.title : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font: Theme.uiFont(line.fontSize, 600)
            color: Theme.ink
        }
        Rectangle {
            id: chip
            objectName: "version-creation"
            visible: line.chipShown
            anchors.verticalCenter: parent.verticalCenter
            width: chipText.implicitWidth + 16
            height: chipText.implicitHeight + 4
            radius: height / 2
            color: Theme.surfaceMuted
            Label {
                id: chipText
                anchors.centerIn: parent
                text: line.workspace ? line.workspace.versionText : ""
                textFormat: Text.PlainText
                font: Theme.uiFont(11.5, 600)
                color: Theme.inkMuted
            }
        }
        StackLabel {
            id: stack
            visible: line.stackShown
            anchors.verticalCenter: parent.verticalCenter
            stack: line.workspace ? line.workspace.stack : ""
            dense: true
        }
    }
}
