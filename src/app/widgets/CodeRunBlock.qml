import QtQuick
import QtQuick.Controls
import Tavro.Core

// Code or output in monospace, selectable, never wrapped: scrolls both ways
// inside at most `maxHeight`.
Rectangle {
    id: block

    property string text
    property color textColor: Theme.ink
    property real maxHeight: 260

    implicitHeight: Math.min(maxHeight, edit.implicitHeight + 16)
    color: Theme.surfaceMuted
    radius: 8
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Flickable {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        clip: true
        contentWidth: edit.implicitWidth
        contentHeight: edit.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}

        TextEdit {
            id: edit
            text: block.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.NoWrap
            font: Theme.monoFont(12.5)
            color: block.textColor
            horizontalAlignment: TextEdit.AlignLeft
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
