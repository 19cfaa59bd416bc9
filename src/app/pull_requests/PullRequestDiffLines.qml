import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.PullRequests

// The rows of one file's diff, built as they scroll into view, left to
// right: the old and new line numbers, the sign and the line; gap rows say
// how many unchanged lines are hidden, or that the final newline is missing.
ListView {
    id: diffList

    property PullRequestDiffLineModel lines
    property real gutterWidth: 15.4

    model: lines
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    ScrollBar.vertical: ScrollBar {}

    delegate: Rectangle {
        id: row
        required property int index
        required property int kind
        required property string text
        required property string oldNumber
        required property string newNumber
        required property string sign
        required property string gapText

        readonly property bool gap: kind === PullRequestDiffLineModel.Gap
        objectName: "ligne-" + index
        width: ListView.view.width
        implicitHeight: gap ? 19 : Math.max(19, lineText.implicitHeight)
        height: implicitHeight
        color: kind === PullRequestDiffLineModel.Added ? Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.12)
             : kind === PullRequestDiffLineModel.Removed ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.10)
             : gap ? Theme.surface : "transparent"
        Accessible.role: Accessible.StaticText
        Accessible.name: gap ? gapText : sign + " " + text

        Text {
            visible: row.gap
            anchors.centerIn: parent
            text: row.gapText
            textFormat: Text.PlainText
            font: Theme.monoFont(11)
            color: Theme.inkMuted
        }
        Row {
            visible: !row.gap
            width: parent.width
            Text {
                width: diffList.gutterWidth
                height: 19
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignRight
                text: row.oldNumber
                textFormat: Text.PlainText
                font: Theme.monoFont(11)
                color: Theme.inkMuted
            }
            Text {
                width: diffList.gutterWidth
                height: 19
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignRight
                text: row.newNumber
                textFormat: Text.PlainText
                font: Theme.monoFont(11)
                color: Theme.inkMuted
            }
            Text {
                width: 18
                height: 19
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignHCenter
                text: row.sign
                textFormat: Text.PlainText
                font: Theme.monoFont(12)
                color: row.kind === PullRequestDiffLineModel.Added ? Theme.success
                     : row.kind === PullRequestDiffLineModel.Removed ? Theme.danger : Theme.inkMuted
            }
            Text {
                id: lineText
                width: parent.width - 2 * diffList.gutterWidth - 18
                topPadding: 2
                bottomPadding: 2
                text: row.text
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                horizontalAlignment: Text.AlignLeft
                font: Theme.monoFont(12)
                color: Theme.ink
            }
        }
    }
}
