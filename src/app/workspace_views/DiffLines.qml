import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.WorkspaceViews

// The rows of a diff, always left to right: both line numbers, the sign and
// the line; hidden runs as one centred row.
ListView {
    id: list
    objectName: "comparaison-lignes"

    property var lines
    property real gutterWidth: 17.6

    model: lines
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: false
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List

    delegate: Rectangle {
        id: line
        required property int op
        required property string oldNumber
        required property string newNumber
        required property string sign
        required property string lineText
        width: list.width
        implicitHeight: op === 3 ? gap.implicitHeight + 6 : Math.max(body.implicitHeight, 18)
        color: op === 1 ? Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.12)
             : op === 2 ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.10)
             : op === 3 ? Theme.surfaceMuted : "transparent"

        Text {
            id: gap
            visible: line.op === 3
            anchors.centerIn: parent
            text: line.lineText
            textFormat: Text.PlainText
            font: Theme.monoFont(11.5)
            color: Theme.inkMuted
        }
        Row {
            visible: line.op !== 3
            width: parent.width
            Text {
                width: list.gutterWidth
                text: line.oldNumber
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                font: Theme.monoFont(11.5)
                lineHeight: 1.6
                color: Theme.inkMuted
            }
            Text {
                width: list.gutterWidth
                text: line.newNumber
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                font: Theme.monoFont(11.5)
                lineHeight: 1.6
                color: Theme.inkMuted
            }
            Text {
                width: 22
                text: line.sign
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: Theme.monoFont(12.5)
                lineHeight: 1.5
                color: line.op === 1 ? Theme.success : Theme.danger
            }
            TextEdit {
                id: body
                width: parent.width - 2 * list.gutterWidth - 22
                text: line.lineText
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font: Theme.monoFont(12.5)
                color: Theme.ink
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
