import QtQuick
import QtQuick.Controls
import Tavro.Core
import Tavro.Creation

// A one-line text with the stack's dense label in front of it when at least
// 48 px remain for the text beside the label and its 6 px gap.
Item {
    id: root

    property string stack
    property string text
    property font font: Theme.uiFont(13)
    property color color: Theme.inkMuted
    readonly property bool labelShown: stack !== "" && width >= label.measuredWidth + 6 + 48

    implicitHeight: Math.max(child.implicitHeight, label.implicitHeight)
    implicitWidth: child.implicitWidth + (stack !== "" ? label.measuredWidth + 6 : 0)

    StackLabel {
        id: label
        visible: root.labelShown
        stack: root.stack
        dense: true
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    Label {
        id: child
        anchors.left: root.labelShown ? label.right : parent.left
        anchors.leftMargin: root.labelShown ? 6 : 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
        font: root.font
        color: root.color
    }
}
